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
#include <vector>

#include "host/core/terminal_encoding.h"

namespace tvk::host {

struct InputEvent {
    enum class Kind {
        Key,         // `key` typed
        EscTap,      // a lone ESC byte: no release will follow
        EscPress,    // kitty keyboard protocol: ESC pressed, repeated, released
        EscRepeat,
        EscRelease,
        Mouse,       // the pointer at (row, col) with `buttons` held
        Interrupt,   // Ctrl-C, Ctrl-Z or Ctrl-\ reported as a key: `value` its control byte
        KittyReply,  // the terminal speaks the kitty keyboard protocol; `value` its flags
        SyncReply,   // synchronized output: `value` 1 supported, 0 not
        AttributesReply,  // primary device attributes: every query before it is answered
        CursorReport,     // the cursor at (row, col); also what F3 with modifiers looks like
    };
    Kind kind = Kind::Key;
    std::uint8_t key = 0;
    int row = 0, col = 0;       // 0-based cell
    std::uint16_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
    int value = 0;
    bool operator==(const InputEvent&) const = default;

    static InputEvent keyOf(std::uint8_t k) { return {Kind::Key, k}; }
    static InputEvent of(Kind k, int value = 0) {
        InputEvent e;
        e.kind = k;
        e.value = value;
        return e;
    }
    static InputEvent mouse(int row, int col, std::uint16_t buttons) {
        InputEvent e;
        e.kind = Kind::Mouse;
        e.row = row;
        e.col = col;
        e.buttons = buttons;
        return e;
    }
};

class TerminalInputDecoder {
public:
    // A lone ESC becomes a key when nothing follows it for this long.
    static constexpr std::int64_t EscTimeoutMicros = 50'000;
    // A sequence left unfinished this long was typed (Alt+] opens a string), not sent by the
    // terminal, whose replies arrive whole: it is dropped so that later keys are keys again.
    static constexpr std::int64_t SequenceTimeoutMicros = 150'000;

    explicit TerminalInputDecoder(TextToSjis text) : text_(std::move(text)) {}

    void feed(std::string_view bytes, std::int64_t nowMicros, std::vector<InputEvent>& out);
    // Until `untilMicros` a reply to our queries is on its way: an ESC or a sequence left
    // unfinished is kept until then, since a slow link may part a reply and its tail must not
    // be read as keys. 0 when no reply is awaited.
    void awaitReply(std::int64_t untilMicros) { replyUntil_ = untilMicros; }
    // Call when everything the terminal has sent was fed: a pending ESC old enough is a key.
    void expire(std::int64_t nowMicros, std::vector<InputEvent>& out);
    // When a pending ESC or unfinished sequence will be old enough; nullopt when none waits.
    std::optional<std::int64_t> escDeadline() const;
    // A key the kitty protocol reported down and not yet up, seen (pressed or repeating)
    // within LostReleaseMicros: its auto-repeat would go on once the flags are popped.
    // Modifier and lock keys type nothing and do not count.
    bool keysHeld(std::int64_t nowMicros) const;
    // A held key repeats well within this; a release lost on the way (a focus change, a
    // multiplexer) must not keep it held for good.
    static constexpr std::int64_t LostReleaseMicros = 1'000'000;

private:
    enum class State { Ground, Escape, Csi, Ss3, String, StringEscape, LegacyMouse };
    void put(std::uint8_t b, std::int64_t now, std::vector<InputEvent>& out);
    void ground(std::uint8_t b, std::int64_t now, std::vector<InputEvent>& out);
    void escape(std::uint8_t b, std::int64_t now, std::vector<InputEvent>& out);
    void csiFinal(std::uint8_t final, std::vector<InputEvent>& out);
    void cursorReport(const std::vector<std::vector<int>>& fields, std::vector<InputEvent>& out);
    void reply(char lead, std::uint8_t final, const std::vector<std::vector<int>>& fields, bool dollar,
               std::vector<InputEvent>& out);
    void kittyKey(const std::vector<std::vector<int>>& fields, std::vector<InputEvent>& out);
    void typed(int codePoint, std::vector<InputEvent>& out);
    void noteHeld(int id, int event);
    void sgrMouse(const std::vector<std::vector<int>>& fields, bool release, std::vector<InputEvent>& out);
    void legacyMouse(std::vector<InputEvent>& out);
    void key(std::uint8_t b, std::vector<InputEvent>& out);

    TextToSjis text_;
    State state_ = State::Ground;
    std::int64_t escAt_ = 0;
    std::int64_t lastByteAt_ = 0;
    std::int64_t replyUntil_ = 0;
    std::string seq_;  // parameter and intermediate bytes of the sequence being read
    bool overflow_ = false;
    std::uint16_t buttons_ = 0;
    struct HeldKey {
        int id;
        std::int64_t seen;
    };
    std::vector<HeldKey> held_;
};

}  // namespace tvk::host
