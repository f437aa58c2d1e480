#pragma once
// One fuzz case of the terminal input decoder. The input is a small header and the bytes the
// terminal sent: byte 0 picks the terminal's codeset, byte 1 the number of reads the bytes
// arrive in (0..7 cuts), then one byte per cut: where it falls and how long after the read
// before it (always less than the shortest timeout). The events must be those of the bytes fed
// at once, keys must arrive as whole Shift-JIS characters, and no ESC may stay pending.
// Shared by the fuzz target and the test that replays its finds.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/terminal_input.h"

namespace tvk::test {

namespace fuzz_terminal_input_detail {

inline const char* codesetOf(unsigned char b) {
    static const char* const sets[] = {"UTF-8", "SHIFT_JIS", "CP932", "EUC-JP", "ANSI_X3.4-1968", "ISO-8859-1"};
    return sets[b % (sizeof sets / sizeof sets[0])];
}

inline std::string describe(const host::TerminalEvent& event) {
    if (const auto* r = std::get_if<host::TerminalReply>(&event))
        return "reply " + std::to_string(static_cast<int>(r->kind)) + " row " + std::to_string(r->row) + " col " +
               std::to_string(r->col) + " value " + std::to_string(r->value);
    const auto& e = std::get<host::InputEvent>(event);
    return "kind " + std::to_string(static_cast<int>(e.kind)) + " key " + std::to_string(e.key) + " row " +
           std::to_string(e.row) + " col " + std::to_string(e.col) + " buttons " + std::to_string(e.buttons) +
           " value " + std::to_string(e.value);
}

inline bool isLead(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool isTrail(std::uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

}  // namespace fuzz_terminal_input_detail

inline std::string runTerminalInputCase(std::string_view input) {
    using namespace fuzz_terminal_input_detail;
    using host::InputEvent;
    using host::TerminalInputDecoder;
    if (input.size() < 2) return "";
    const char* codeset = codesetOf(static_cast<unsigned char>(input[0]));
    std::size_t cuts = static_cast<unsigned char>(input[1]) % 8;
    if (input.size() < 2 + cuts) return "";
    std::string_view header = input.substr(2, cuts);
    std::string_view bytes = input.substr(2 + cuts);

    // Read from the decoder, so that the check follows its timeouts: the shortest bounds the
    // gaps between reads, the longest is when nothing may be left pending.
    constexpr std::int64_t Timeout = TerminalInputDecoder::EscTimeoutMicros;
    constexpr std::int64_t Settle = std::max(Timeout, TerminalInputDecoder::SequenceTimeoutMicros);
    std::vector<host::TerminalEvent> whole;
    {
        TerminalInputDecoder d{host::TextToSjis(codeset)};
        d.feed(bytes, 0, whole);
        d.expire(Timeout - 1, whole);  // too early: nothing may come of it
        d.expire(Settle, whole);
        if (d.escDeadline()) return "an ESC or a sequence still pending after its timeout";
    }

    std::vector<host::TerminalEvent> pieces;
    {
        std::vector<std::pair<std::size_t, std::int64_t>> reads;  // cut offset, gap before it
        for (char c : header) {
            auto b = static_cast<unsigned char>(c);
            reads.push_back({bytes.empty() ? 0 : b * bytes.size() / 255, b % 64 * (Timeout - 1) / 63});
        }
        std::stable_sort(reads.begin(), reads.end(), [](auto& a, auto& b) { return a.first < b.first; });
        TerminalInputDecoder d{host::TextToSjis(codeset)};
        std::size_t from = 0;
        std::int64_t now = 0;
        for (auto [at, gap] : reads) {
            d.feed(bytes.substr(from, at - from), now, pieces);
            d.expire(now, pieces);
            // the next read comes before a pending ESC could time out
            if (auto deadline = d.escDeadline(); deadline && now + gap >= *deadline) gap = *deadline - now - 1;
            now += gap;
            d.expire(now, pieces);
            from = at;
        }
        d.feed(bytes.substr(from), now, pieces);
        d.expire(now + Settle, pieces);
        if (d.escDeadline()) return "an ESC or a sequence still pending after its timeout";
    }

    if (pieces != whole) {
        std::size_t i = 0;
        while (i < pieces.size() && i < whole.size() && pieces[i] == whole[i]) ++i;
        return "events differ when the bytes arrive in pieces, at event " + std::to_string(i) + ": " +
               (i < whole.size() ? describe(whole[i]) : "none") + " against " +
               (i < pieces.size() ? describe(pieces[i]) : "none");
    }

    for (std::size_t i = 0; i < whole.size(); ++i) {
        const auto* e = std::get_if<InputEvent>(&whole[i]);
        if (!e) continue;
        if (e->kind == InputEvent::Kind::Mouse && (e->row < 0 || e->col < 0 || e->buttons > 7))
            return "mouse event out of range: " + describe(*e);
        if (e->kind == InputEvent::Kind::Key && isLead(e->key)) {
            const auto* next = i + 1 < whole.size() ? std::get_if<InputEvent>(&whole[i + 1]) : nullptr;
            if (!next || next->kind != InputEvent::Kind::Key || !isTrail(next->key))
                return "half a double-byte character typed: " + describe(*e);
            ++i;
        }
    }
    return "";
}

}  // namespace tvk::test
