/*
 * Feeds bytes to EscapeTokenizer one at a time, with times chosen by the test, and compares the
 * tokens as short texts. The first test covers sequences that complete or are cut by another byte;
 * the second covers input that stops halfway and is settled by expire() once the deadline is
 * reached. Both check that no deadline is left, since a sequence still pending would take in the
 * next key.
 */
#include "host/core/escape_tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvk::host {
namespace {

using K = EscapeToken::Kind;

// A token as text, to compare whole lists: "b:61", "csi:1;2:A", "byte*:03" for a cut byte...
std::string shown(const EscapeToken& t) {
    // Indexed by the value of Kind, so the order here must match that enum.
    static const char* const names[] = {"byte", "tap", "alt", "csi", "ss3", "string", "mouse"};
    std::string s = names[static_cast<int>(t.kind)];
    if (t.cut) s += "*";
    if (t.kind == K::Csi || t.kind == K::LegacyMouse) s += ":" + std::string(t.params);
    // These three kinds are shown without a byte. A CSI without parameters gives "csi::B", with
    // nothing between the colons.
    if (t.kind != K::EscTap && t.kind != K::String && t.kind != K::LegacyMouse)
        s += ":" + std::string(1, static_cast<char>(t.byte));
    return s;
}

// The caller passes the tokenizer in so that it can look at the deadline afterwards. A byte that
// completes nothing adds no entry, and as every byte comes at time 0, no timeout plays a part.
std::vector<std::string> tokensOf(const std::string& bytes, EscapeTokenizer& tz) {
    std::vector<std::string> out;
    for (char c : bytes)
        if (auto t = tz.put(static_cast<std::uint8_t>(c), 0)) out.push_back(shown(*t));
    return out;
}

TEST(EscapeTokenizer, CutsBytesIntoTokens) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> tokens;
    } cases[] = {
        {"plain bytes", "a\r", {"byte:a", "byte:\r"}},
        {"csi with parameters", "\x1b[1;5A", {"csi:1;5:A"}},
        {"csi with a private lead and intermediate", "\x1b[?2026;2$y", {"csi:?2026;2$:y"}},
        {"csi cut by a control byte", "\x1b[12\x03x", {"byte*:\x03", "byte:x"}},
        {"csi cut by a new sequence", "\x1b[12\x1b[B", {"csi::B"}},
        {"ss3 with modifiers", "\x1bO5P", {"ss3:P"}},
        {"ss3 cut", "\x1bO\rq", {"byte*:\r", "byte:q"}},
        {"osc ended by BEL", "\x1b]0;title\x07z", {"string", "byte:z"}},
        {"dcs ended by ST", "\x1bPdata\x1b\\z", {"string", "byte:z"}},
        {"a string cut by a new sequence", "\x1b]0;t\x1b[A", {"csi::A"}},
        {"ESC ESC: the first a key", "\x1b\x1b[A", {"tap", "csi::A"}},
        {"Alt with a key", "\x1bx", {"alt:x"}},
        {"ESC before text", "\x1b\xe3", {"byte*:\xe3"}},
        {"X10 mouse report", "\x1b[M !!q", {"mouse: !!", "byte:q"}},
        {"SGR mouse is csi", "\x1b[<0;3;4M", {"csi:<0;3;4:M"}},
        {"too long to keep", "\x1b[" + std::string(100, '1') + "u", {"csi*::u"}},
    };
    for (const auto& c : cases) {
        EscapeTokenizer tz;
        EXPECT_EQ(tokensOf(c.bytes, tz), c.tokens) << c.name;
        EXPECT_EQ(tz.deadline(), std::nullopt) << c.name << ": nothing left pending";
    }
}

// A lone ESC waits for what follows; an unfinished sequence is given up later; both wait
// for a reply on its way.
TEST(EscapeTokenizer, PendingInputTimesOut) {
    constexpr auto EscWait = EscapeTokenizer::EscTimeoutMicros, SeqWait = EscapeTokenizer::SequenceTimeoutMicros;
    const struct {
        const char* name;
        std::string bytes;
        // The time until which a reply is awaited, on the same microsecond clock as put(), or 0
        // for none.
        std::int64_t replyUntil;
        // The waits count from 1000, the time given to each byte, while a reply due at 900'000
        // moves the deadline there.
        std::int64_t due;
        bool tap;
    } cases[] = {
        {"lone ESC", "\x1b", 0, 1000 + EscWait, true},
        {"unfinished csi", "\x1b[1;", 0, 1000 + SeqWait, false},
        {"unfinished string", "\x1b]0;ti", 0, 1000 + SeqWait, false},
        {"lone ESC with a reply due", "\x1b", 900'000, 900'000, true},
        {"unfinished csi with a reply due", "\x1b[?6", 900'000, 900'000, false},
    };
    for (const auto& c : cases) {
        EscapeTokenizer tz;
        tz.awaitReply(c.replyUntil);
        for (char b : c.bytes) EXPECT_FALSE(tz.put(static_cast<std::uint8_t>(b), 1000)) << c.name;
        EXPECT_EQ(tz.deadline(), c.due) << c.name;
        // One microsecond before the deadline nothing may be given up yet.
        EXPECT_FALSE(tz.expire(c.due - 1)) << c.name;
        auto t = tz.expire(c.due);
        // A lone ESC turns out to be a key press, while an unfinished sequence is dropped without
        // a token.
        EXPECT_EQ(t ? shown(*t) : "", c.tap ? "tap" : "") << c.name;
        EXPECT_EQ(tz.deadline(), std::nullopt) << c.name;
        // After the unfinished string this a would be taken as more of its text if the state had
        // outlived the deadline.
        auto after = tz.put('a', c.due + 1);
        ASSERT_TRUE(after) << c.name;
        EXPECT_EQ(shown(*after), "byte:a") << c.name << ": later keys are keys again";
    }
}

}  // namespace
}  // namespace tvk::host
