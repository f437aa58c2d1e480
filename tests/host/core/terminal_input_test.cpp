/*
 * Feeds terminal bytes to TerminalInputDecoder and compares the events it appends to a vector:
 * keys as Shift-JIS bytes, mouse and special events, and the terminal's replies to queries. A
 * table covers the sequences, and its single-read cases are replayed one byte at a time, so that
 * the result can't depend on how reads fall. The later tests pass their own microsecond times to
 * feed and expire to pin down how long a lone ESC, an unfinished sequence or an awaited reply is
 * held, and how long a key counts as held down.
 */
#include <gtest/gtest.h>

#include "host/core/terminal_input.h"

namespace tvk::host {
namespace {

using K = InputEvent::Kind;

InputEvent key(int k) { return InputEvent::keyOf(static_cast<std::uint8_t>(k)); }
InputEvent ev(K kind, int value = 0) { return InputEvent::of(kind, value); }
// Rows and columns count from 0, while an SGR report counts from 1 and gives the column first:
// "0;10;5" is row 4, column 9. The buttons are a mask of what is down: 1 left, 2 right, 4 middle,
// so right and then middle gives 2, then 6.
InputEvent mouse(int row, int col, int buttons) {
    return InputEvent::mouse(row, col, static_cast<std::uint16_t>(buttons));
}
TerminalEvent report(int row, int col) { return TerminalReply::cursorAt(row, col); }
TerminalEvent reply(TerminalReply::Kind kind, int value = 0) { return TerminalReply::of(kind, value); }
using R = TerminalReply::Kind;

// One event per byte, not per character: a kanji is two key events, lead byte and then trail byte.
std::vector<TerminalEvent> keys(std::string_view s) {
    std::vector<TerminalEvent> v;
    for (char c : s) v.push_back(key(static_cast<std::uint8_t>(c)));
    return v;
}

// Used for failure messages only, so its layout may change freely. An event that is no reply is
// taken to be an InputEvent; std::get would throw if the variant held a third kind.
std::string describe(const std::vector<TerminalEvent>& v) {
    std::string s;
    for (const auto& event : v) {
        if (const auto* r = std::get_if<TerminalReply>(&event)) {
            s += "{reply " + std::to_string(static_cast<int>(r->kind)) + " " + std::to_string(r->row) + "," +
                 std::to_string(r->col) + " v" + std::to_string(r->value) + "} ";
            continue;
        }
        const auto& e = std::get<InputEvent>(event);
        s += "{" + std::to_string(static_cast<int>(e.kind)) + " k" + std::to_string(e.key) + " " +
             std::to_string(e.row) + "," + std::to_string(e.col) + " b" + std::to_string(e.buttons) + " v" +
             std::to_string(e.value) + "} ";
    }
    return s;
}

struct Case {
    const char* name;
    std::vector<std::string> reads;  // what each read() returned, in order
    std::vector<TerminalEvent> want;
};

// All reads of a case arrive well within the ESC timeout of each other.
std::vector<TerminalEvent> decode(const std::vector<std::string>& reads, const std::string& codeset = "UTF-8") {
    TerminalInputDecoder d{TextToSjis(codeset)};
    std::vector<TerminalEvent> out;
    std::int64_t t = 0;
    // The clock moves 1 ms before each read and expire is not called, so an ESC still pending at
    // the end gives no event. That is why the case with two ESC bytes wants a single tap: the
    // second settles the first and stays undecided itself.
    for (const auto& r : reads) d.feed(r, t += 1000, out);
    return out;
}

// clang-format off
const Case cases[] = {
    {"ascii", {"ab1"}, keys("ab1")},
    {"enter is CR", {"\r"}, {key(13)}},
    {"backspace is 8", {"\x7f"}, {key(8)}},
    {"utf8 to shift-jis", {"あ日"}, keys("\x82\xA0\x93\xFA")},
    {"utf8 split across reads", {"\xE3", "\x81", "\x82x"}, keys("\x82\xA0x")},
    {"full-width digits and letters", {"１Ａｚ"}, keys("1Az")},
    {"other full-width stays", {"！"}, keys("\x81\x49")},
    {"half-width katakana", {"ｶﾅ"}, keys("\xB6\xC5")},
    {"invalid utf8 dropped", {"\xFF\x80" "a"}, keys("a")},
    {"no shift-jis form dropped", {"😀x"}, keys("x")},
    {"arrow", {"\x1b[A"}, {}},
    {"arrow split", {"\x1b", "[", "A"}, {}},
    {"function keys", {"\x1bOP\x1bO2Q\x1b[15~\x1b[1;5C"}, {}},
    {"focus", {"\x1b[I\x1b[O"}, {}},
    {"osc reply with ST", {"\x1b]11;rgb:0000/0000/0000\x1b\\z"}, keys("z")},
    {"osc reply with BEL, split", {"\x1b]10;rgb:ff", "ff/ffff/ffff\x07q"}, keys("q")},
    {"dcs reply", {"\x1bP1$r0m\x1b\\k"}, keys("k")},
    {"cursor position report", {"\x1b[12;5R"}, {report(11, 4)}},
    {"cursor report split among keys", {"a\x1b[3", ";1", "3Rb"}, {key('a'), report(2, 12), key('b')}},
    {"cursor report without numbers", {"\x1b[;R"}, {report(0, 0)}},
    {"one number is no report", {"\x1b[7R"}, {}},
    {"alt and a key", {"\x1bx"}, {}},
    {"overlong sequence", {"\x1b[" + std::string(200, '1') + "mx"}, keys("x")},
    {"control byte cuts a sequence", {"\x1b[1\r"}, {key(13)}},
    {"esc esc: the first is a key", {"\x1b\x1b"}, {ev(K::EscTap)}},
    {"sgr press and release", {"\x1b[<0;10;5M\x1b[<0;10;5m"}, {mouse(4, 9, 1), mouse(4, 9, 0)}},
    {"sgr right and middle", {"\x1b[<2;1;1M\x1b[<1;1;1M\x1b[<2;1;1m"}, {mouse(0, 0, 2), mouse(0, 0, 6), mouse(0, 0, 4)}},
    {"sgr motion and drag", {"\x1b[<35;20;3M\x1b[<0;20;3M\x1b[<32;21;3M"}, {mouse(2, 19, 0), mouse(2, 19, 1), mouse(2, 20, 1)}},
    {"sgr modifiers ignored", {"\x1b[<16;2;2M"}, {mouse(1, 1, 1)}},
    {"sgr wheel dropped", {"\x1b[<64;5;5M\x1b[<65;5;5M"}, {}},
    {"sgr split across reads", {"\x1b[<0;1", "0;5", "M"}, {mouse(4, 9, 1)}},
    {"sgr far out", {"\x1b[<35;300;99999999M"}, {mouse(999'999, 299, 0)}},
    {"x10 press and release", {"\x1b[M !!\x1b[M#\"#"}, {mouse(0, 0, 1), mouse(2, 1, 0)}},
    {"kitty esc press repeat release", {"\x1b[27u\x1b[27;1:2u\x1b[27;1:3u"}, {ev(K::EscPress), ev(K::EscRepeat), ev(K::EscRelease)}},
    {"kitty ctrl-c", {"\x1b[99;5u"}, {ev(K::Interrupt, 0x03)}},
    {"kitty ctrl-c with caps lock", {"\x1b[99;69u"}, {ev(K::Interrupt, 0x03)}},
    {"kitty ctrl-z and ctrl-backslash", {"\x1b[122;5u\x1b[92;5u"}, {ev(K::Interrupt, 0x1A), ev(K::Interrupt, 0x1C)}},
    {"kitty ctrl-c release is nothing", {"\x1b[99;5:3u"}, {}},
    {"kitty other ctrl letter", {"\x1b[97;5u"}, {key(1)}},
    {"kitty releases of text keys", {"a\x1b[97;1:3u"}, keys("a")},
    {"kitty keypad", {"\x1b[57400u\x1b[57414u\x1b[57409u"}, keys("1\r.")},
    {"kitty alt combination", {"\x1b[97;3u"}, {}},
    {"kitty enter tab backspace", {"\x1b[13u\x1b[9u\x1b[127u"}, keys("\r\t\x08")},
    {"kitty shifted letter", {"\x1b[97;2u"}, keys("A")},
    {"kitty functional key", {"\x1b[57376u"}, {}},
    // flags 1|2|4|8|16: every key a report, text inside
    {"kitty enter press, repeat, release", {"\x1b[13u\x1b[13;1:2u\x1b[13;1:3u"}, keys("\r\r")},
    {"kitty text keys", {"\x1b[97;;97u\x1b[97;1:2;97u\x1b[97;1:3u"}, keys("aa")},
    {"kitty shifted with text", {"\x1b[57441;2u\x1b[97:65;2;65u\x1b[57441;2:3u\x1b[97;1:3u"}, keys("A")},
    {"kitty shifted digit", {"\x1b[49;2;33u\x1b[49:33;2u"}, keys("!!")},
    {"kitty keypad with num lock", {"\x1b[57360u\x1b[57400;129;49u\x1b[57400;129:3u"}, keys("1")},
    {"kitty ctrl-c after ctrl", {"\x1b[57442u\x1b[99;5u\x1b[57442;5:3u\x1b[99;1:3u"}, {ev(K::Interrupt, 0x03)}},
    {"kitty key of another layout", {"\x1b[12354;u"}, keys("\x82\xA0")},
    {"kitty full-width and half-width keys", {"\x1b[65313;u\x1b[65398;1:2u"}, keys("A\xB6")},
    {"kitty text without a key", {"\x1b[0;;26085:26412u"}, keys("\x93\xFA\x96\x7B")},
    {"kitty text of controls", {"\x1b[0;;13:7:57441u"}, {}},
    {"kitty text beyond unicode", {"\x1b[0;;9999999u"}, {}},
    {"kitty flags reply", {"\x1b[?1u"}, {reply(R::Kitty, 1)}},
    {"device attributes reply", {"\x1b[?62;22c"}, {reply(R::Attributes)}},
    {"synchronized output supported", {"\x1b[?2026;2$y"}, {reply(R::Sync, 1)}},
    {"synchronized output unknown", {"\x1b[?2026;0$y"}, {reply(R::Sync, 0)}},
    {"other mode report", {"\x1b[?1004;1$y"}, {}},
};
// clang-format on

TEST(TerminalInputDecoder, DecodesStreams) {
    // In the kitty rows the modifier field is 1 plus a mask, so 5 is Ctrl (1 + 4), 69 is Ctrl with
    // Caps Lock (1 + 4 + 64) and 129 is Num Lock (1 + 128). After the colon, 2 is a repeat and 3 a
    // release.
    for (const auto& c : cases) {
        auto got = decode(c.reads);
        EXPECT_EQ(got, c.want) << c.name << ": got " << describe(got);
        if (c.reads.size() == 1 && c.reads[0].size() > 1) {
            // one byte per read decodes the same
            std::vector<std::string> bytes;
            for (char b : c.reads[0]) bytes.emplace_back(1, b);
            EXPECT_EQ(decode(bytes), c.want) << c.name << " byte by byte";
        }
    }
}

TEST(TerminalInputDecoder, LoneEscIsAKeyAfterTheTimeout) {
    TerminalInputDecoder d{TextToSjis("UTF-8")};
    std::vector<TerminalEvent> out;
    d.feed("\x1b", 1'000'000, out);
    // ESC may be a key or the start of a sequence, so feed holds it and gives the time at which
    // the caller has to run expire. The bound is inclusive: a microsecond earlier nothing is
    // decided, at the deadline itself the tap comes out.
    EXPECT_EQ(d.escDeadline(), 1'000'000 + TerminalInputDecoder::EscTimeoutMicros);
    d.expire(1'000'000 + TerminalInputDecoder::EscTimeoutMicros - 1, out);
    EXPECT_TRUE(out.empty());
    d.expire(1'000'000 + TerminalInputDecoder::EscTimeoutMicros, out);
    EXPECT_EQ(out, std::vector<TerminalEvent>{ev(K::EscTap)});
    EXPECT_EQ(d.escDeadline(), std::nullopt);
    out.clear();
    d.feed("[A", 2'000'000, out);  // what follows a decided ESC is text again
    EXPECT_EQ(out, keys("[A"));
}

TEST(TerminalInputDecoder, SequenceInTwoReadsWithinTheTimeoutIsNoEsc) {
    TerminalInputDecoder d{TextToSjis("UTF-8")};
    std::vector<TerminalEvent> out;
    d.feed("\x1b", 0, out);
    // At half the timeout the ESC must stay pending, or the tail would arrive as eight typed
    // characters. Once the tail has joined it, even a much later expire has nothing left to turn
    // into a tap.
    d.expire(TerminalInputDecoder::EscTimeoutMicros / 2, out);
    d.feed("[<0;3;4M", TerminalInputDecoder::EscTimeoutMicros / 2, out);
    d.expire(10 * TerminalInputDecoder::EscTimeoutMicros, out);
    EXPECT_EQ(out, std::vector<TerminalEvent>{mouse(3, 2, 1)});
}

TEST(TerminalInputDecoder, SequenceLeftUnfinishedIsDroppedAndKeysComeThroughAgain) {
    // Alt+] or Alt+P typed opens a string that no terminal reply would leave open
    constexpr auto T = TerminalInputDecoder::SequenceTimeoutMicros;
    for (auto [opener, inside] : {std::pair{"\x1b]", "x"}, {"\x1bP", "x"}, {"\x1b[12", "3"}}) {
        TerminalInputDecoder d{TextToSjis("UTF-8")};
        std::vector<TerminalEvent> out;
        d.feed(opener, 0, out);
        d.feed(inside, T / 2, out);  // still inside the sequence
        // Bytes inside a sequence restart its timeout: the one at T/2 moves the deadline from T to
        // 3T/2.
        EXPECT_EQ(d.escDeadline(), T / 2 + T) << opener;
        d.expire(T / 2 + T - 1, out);
        d.feed(";", T / 2 + T - 1, out);
        // The semicolon came at 3T/2 - 1 and moved the deadline to 5T/2 - 1, so this expire at
        // 5T/2 drops the sequence without an event. Were it still open, it would swallow the "12"
        // that follows.
        d.expire(T / 2 + 2 * T, out);
        EXPECT_EQ(d.escDeadline(), std::nullopt) << opener;
        d.feed("12", 3 * T, out);
        EXPECT_EQ(out, keys("12")) << opener;
    }
}

TEST(TerminalInputDecoder, ReplyPartedBySlowLinkWhileAwaitedIsNoKeys) {
    // a cursor report parted at each place, its tail 400 ms later, while a reply is awaited
    // until 1 s; a split after the hold still comes through as keys, as a typed sequence must
    constexpr std::int64_t Until = 1'000'000, Late = 400'000;
    const std::string reply = "\x1b[12;40R";
    for (std::size_t cut = 1; cut < reply.size(); ++cut) {
        TerminalInputDecoder d{TextToSjis("UTF-8")};
        // While a reply is awaited, pending input is held until the wait ends instead of for the
        // usual timeouts. That covers a cut of 1 too, where just the ESC has arrived and would
        // otherwise become a tap before the tail comes.
        d.awaitReply(Until);
        std::vector<TerminalEvent> out;
        d.feed(reply.substr(0, cut), 0, out);
        EXPECT_EQ(d.escDeadline(), Until) << cut;
        d.expire(Late, out);
        d.feed(reply.substr(cut), Late, out);
        // A key right behind the report shows that the decoder is back to plain text before the
        // wait has run out.
        d.feed("1", Late, out);
        d.expire(Until, out);
        EXPECT_EQ(out, (std::vector<TerminalEvent>{report(11, 39), key('1')}))
            << "cut after " << cut << ": " << describe(out);
    }
    TerminalInputDecoder d{TextToSjis("UTF-8")};
    d.awaitReply(Until);
    std::vector<TerminalEvent> out;
    d.feed("\x1b", Until + 10, out);  // once the hold is over, ESC is timed as always
    d.expire(Until + 10 + TerminalInputDecoder::EscTimeoutMicros, out);
    // The same report parted after the wait: the usual sequence timeout drops "ESC [12", so the
    // tail 3 is too late to complete it and its four characters are typed keys.
    d.feed("\x1b[12", 2 * Until, out);
    d.expire(2 * Until + TerminalInputDecoder::SequenceTimeoutMicros, out);
    d.feed(";40R", 3 * Until, out);
    EXPECT_EQ(out, (std::vector<TerminalEvent>{ev(K::EscTap), key(';'), key('4'), key('0'), key('R')}));
}

TEST(TerminalInputDecoder, AutoRepeatedEscGivesOneTapEach) {
    TerminalInputDecoder d{TextToSjis("UTF-8")};
    std::vector<TerminalEvent> out;
    for (int i = 0; i < 3; ++i) d.feed("\x1b", i * 33'000, out);
    // An ESC that follows another must not merge with it, and the last has no successor to settle
    // it. It came at 66 ms, so the test needs an ESC timeout of at most 134 ms.
    d.expire(200'000, out);
    EXPECT_EQ(out, std::vector<TerminalEvent>(3, ev(K::EscTap)));
}

// The first read ends on the lead byte 0x83, which has to be carried over to the next: on its own,
// 0x41 would be the letter A. The pair 0x82 0x60 is a full-width A and is folded to ASCII.
TEST(TerminalInputDecoder, ShiftJisTerminalTypesItsBytes) {
    // a trail byte in the ASCII range belongs to its lead
    EXPECT_EQ(decode({"\x83",
                      "\x41"
                      "a\x82\x60"},
                     "SHIFT_JIS"),
              keys("\x83\x41"
                   "aA"));
    EXPECT_EQ(decode({"\xB6"}, "SJIS"), keys("\xB6"));
}

TEST(TerminalInputDecoder, EucJpTerminalIsConverted) {
    // The second pair is a full-width 1, folded to ASCII whatever codeset it came in.
    EXPECT_EQ(decode({"\xC6\xFC", "\xA3\xB1"}, "EUC-JP"), keys("\x93\xFA"
                                                               "1"));
    EXPECT_EQ(decode({"\x1b[26085u"}, "EUC-JP"), keys("\x93\xFA")) << "kitty reports Unicode whatever the locale";
}

TEST(TerminalInputDecoder, KeysHeldUntilReleased) {
    constexpr auto Lost = LostReleaseMicros;
    struct HeldCase {
        const char* name;
        const char* bytes;
        bool held;
    };
    // A key is held only on the word of reports that can also tell its release. Plain bytes and a
    // bare arrow have none to come, so "legacy bytes" holds nothing, while an arrow reported as
    // repeating does.
    const HeldCase heldCases[] = {
        {"press", "\x1b[97;;97u", true},
        {"press and release", "\x1b[97;;97u\x1b[97;1:3u", false},
        {"repeating", "\x1b[27u\x1b[27;1:2u", true},
        {"released after repeats", "\x1b[27u\x1b[27;1:2u\x1b[27;1:3u", false},
        {"one of two released", "\x1b[97u\x1b[98u\x1b[97;1:3u", true},
        {"modifiers and locks type nothing", "\x1b[57441;2u\x1b[57442;5u\x1b[57358u", false},
        {"arrow repeating", "\x1b[A\x1b[1;1:2A", true},
        {"arrow released", "\x1b[1;1:2A\x1b[1;1:3A", false},
        {"a position report is no key", "\x1b[12;5R\x1b[3;7~", false},
        {"legacy bytes", "a\r\x1b[A", false},
    };
    for (const auto& c : heldCases) {
        TerminalInputDecoder d{TextToSjis("UTF-8")};
        std::vector<TerminalEvent> out;
        d.feed(c.bytes, 0, out);
        EXPECT_EQ(d.keysHeld(0), c.held) << c.name;
        // A key whose release never arrives must not stay down for good: exactly Lost after its
        // last report it no longer counts.
        EXPECT_FALSE(d.keysHeld(Lost)) << c.name << ": a release lost on the way";
    }
    TerminalInputDecoder d{TextToSjis("UTF-8")};
    std::vector<TerminalEvent> out;
    d.feed("\x1b[27u", 0, out);
    // The press alone would end at Lost; the repeat at Lost - 1 moves that to 2 * Lost - 1, beyond
    // the time asked about.
    d.feed("\x1b[27;1:2u", Lost - 1, out);
    EXPECT_TRUE(d.keysHeld(Lost + Lost / 2)) << "each repeat renews the hold";
    // Keys 1000 to 1099 go down without a release, then the last of them comes up: taking that one
    // away must not leave the decoder with nothing held.
    for (int k = 0; k < 100; ++k) d.feed("\x1b[" + std::to_string(1000 + k) + "u", Lost, out);
    d.feed("\x1b[1099;1:3u", Lost, out);
    EXPECT_TRUE(d.keysHeld(Lost)) << "a flood keeps the latest keys";
}

}  // namespace
}  // namespace tvk::host
