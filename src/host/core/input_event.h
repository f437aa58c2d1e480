#pragma once
// The input every host hands the emulated PC, whatever it came from: keys as the DOS program
// reads them, ESC down, repeated and up, the pointer, and the control keys that end the
// program. A terminal's replies to our queries are the terminal host's own (terminal_input.h).
#include <cstdint>

namespace tvk::host {

// A held key repeats well within this; a release lost on the way (a focus change, a
// multiplexer) must not keep it held for good.
constexpr std::int64_t LostReleaseMicros = 1'000'000;

struct InputEvent {
    enum class Kind {
        Key,  // `key` typed
        EscTap,  // a lone ESC byte: no release will follow
        EscPress,  // ESC pressed, repeated, released, where the host reports releases
        EscRepeat,
        EscRelease,
        Mouse,  // the pointer at (row, col) with `buttons` held
        Interrupt,  // Ctrl-C, Ctrl-Z or Ctrl-\ reported as a key: `value` its control byte
    };
    Kind kind = Kind::Key;
    std::uint8_t key = 0;
    int row = 0, col = 0;  // 0-based cell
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

}  // namespace tvk::host
