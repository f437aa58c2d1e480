#pragma once
// Bytes from the terminal to input events: keys as the DOS program reads them, ESC presses
// and releases, mouse reports, and the terminal's replies to our queries. Every other
// sequence is consumed and dropped. A sequence split across reads decodes the same.
// Keys come as bytes, or as kitty keyboard protocol reports (press, repeat and release of
// every key, with the text typed); only presses and repeats type a key.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/core/escape_tokenizer.h"
#include "host/core/input_event.h"
#include "host/core/terminal_encoding.h"

namespace tvk::host {

// A reply of the terminal to our queries: the terminal host's own business, never the PC's.
struct TerminalReply {
    enum class Kind {
        Kitty,  // the terminal speaks the kitty keyboard protocol; `value` its flags
        Sync,  // synchronized output: `value` 1 supported, 0 not
        Attributes,  // primary device attributes: every query before it is answered
        CursorReport,  // the cursor at (row, col); also what F3 with modifiers looks like
    };
    Kind kind = Kind::Attributes;
    int value = 0;
    int row = 0, col = 0;  // 0-based cell
    bool operator==(const TerminalReply&) const = default;

    static TerminalReply of(Kind k, int value = 0) { return {k, value}; }
    static TerminalReply cursorAt(int row, int col) { return {Kind::CursorReport, 0, row, col}; }
};

// What the terminal sent, in order: input for the PC, or a reply.
using TerminalEvent = std::variant<InputEvent, TerminalReply>;

// What the tokens of terminal input mean. Where each CSI sequence goes is read in one table
// (csiRoutes in terminal_input.cpp).
class TerminalInputDecoder {
public:
    static constexpr std::int64_t EscTimeoutMicros = EscapeTokenizer::EscTimeoutMicros;
    static constexpr std::int64_t SequenceTimeoutMicros = EscapeTokenizer::SequenceTimeoutMicros;

    explicit TerminalInputDecoder(TextToSjis text) : text_(std::move(text)) {}

    void feed(std::string_view bytes, std::int64_t nowMicros, std::vector<TerminalEvent>& out);
    // Until `untilMicros` a reply to our queries is on its way: an ESC or a sequence left
    // unfinished is kept until then, since a slow link may part a reply and its tail must not
    // be read as keys. 0 when no reply is awaited.
    void awaitReply(std::int64_t untilMicros) { tokens_.awaitReply(untilMicros); }
    // Call when everything the terminal has sent was fed: a pending ESC old enough is a key.
    void expire(std::int64_t nowMicros, std::vector<TerminalEvent>& out);
    // When a pending ESC or unfinished sequence will be old enough; nullopt when none waits.
    std::optional<std::int64_t> escDeadline() const { return tokens_.deadline(); }
    // A key the kitty protocol reported down and not yet up, seen (pressed or repeating)
    // within LostReleaseMicros: its auto-repeat would go on once the flags are popped.
    // Modifier and lock keys type nothing and do not count.
    bool keysHeld(std::int64_t nowMicros) const;

private:
    using Fields = std::vector<std::vector<int>>;  // "1:2;3" -> {{1, 2}, {3}}; an empty number is -1
    struct Csi {
        char lead;  // a private lead byte (< = > ?), 0 for none
        std::uint8_t final;
        bool dollar;  // an intermediate '$'
        const Fields& fields;
    };

    void take(const EscapeToken& t, std::int64_t now, std::vector<TerminalEvent>& out);
    void byte(std::uint8_t b, std::vector<TerminalEvent>& out);
    void csi(std::string_view params, std::uint8_t final, std::int64_t now, std::vector<TerminalEvent>& out);
    // The routes of CSI sequences
    void sgrMouse(const Csi& c, std::int64_t now, std::vector<TerminalEvent>& out);
    void kittyFlags(const Csi& c, std::int64_t now, std::vector<TerminalEvent>& out);
    void attributes(const Csi& c, std::int64_t now, std::vector<TerminalEvent>& out);
    void modeReport(const Csi& c, std::int64_t now, std::vector<TerminalEvent>& out);
    void kittyKey(const Csi& c, std::int64_t now, std::vector<TerminalEvent>& out);
    void cursorReport(const Csi& c, std::int64_t now, std::vector<TerminalEvent>& out);
    void functionalKey(const Csi& c, std::int64_t now, std::vector<TerminalEvent>& out);

    void typed(int codePoint, std::vector<TerminalEvent>& out);
    void noteHeld(int id, int event, std::int64_t now);
    void legacyMouse(std::string_view report, std::vector<TerminalEvent>& out);
    void key(std::uint8_t b, std::vector<TerminalEvent>& out);

    struct CsiRoute {
        char lead;
        std::uint8_t first, last;  // the final bytes it takes
        void (TerminalInputDecoder::*to)(const Csi&, std::int64_t, std::vector<TerminalEvent>&);
    };
    static const CsiRoute csiRoutes[];

    EscapeTokenizer tokens_;
    TextToSjis text_;
    std::uint16_t buttons_ = 0;
    struct HeldKey {
        int id;
        std::int64_t seen;
    };
    std::vector<HeldKey> held_;
};

}  // namespace tvk::host
