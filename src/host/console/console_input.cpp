#include "host/console/console_input.h"

namespace tvk::host {

namespace {
constexpr DWORD ButtonBits = FROM_LEFT_1ST_BUTTON_PRESSED | RIGHTMOST_BUTTON_PRESSED | FROM_LEFT_2ND_BUTTON_PRESSED;

// The input event's buttons: bit 0 left, bit 1 right, bit 2 middle.
std::uint16_t buttonsOf(DWORD state) {
    std::uint16_t b = 0;
    if (state & FROM_LEFT_1ST_BUTTON_PRESSED) b |= 1;
    if (state & RIGHTMOST_BUTTON_PRESSED) b |= 2;
    if (state & FROM_LEFT_2ND_BUTTON_PRESSED) b |= 4;
    return b;
}
}  // namespace

bool ConsoleInputTranslator::translate(const INPUT_RECORD& record, std::vector<InputEvent>& out) {
    switch (record.EventType) {
    case KEY_EVENT: key(record.Event.KeyEvent, out); return false;
    case MOUSE_EVENT: {
        const MOUSE_EVENT_RECORD& m = record.Event.MouseEvent;
        if (m.dwEventFlags & (MOUSE_WHEELED | MOUSE_HWHEELED)) return false;
        out.push_back(InputEvent::mouse(m.dwMousePosition.Y - windowTop_, m.dwMousePosition.X,
                                        buttonsOf(m.dwButtonState & ButtonBits)));
        return false;
    }
    case FOCUS_EVENT:
        // the release of a key held while the window loses the focus goes elsewhere
        if (!record.Event.FocusEvent.bSetFocus && escDown_) {
            escDown_ = false;
            out.push_back(InputEvent::of(InputEvent::Kind::EscRelease));
        }
        return false;
    case WINDOW_BUFFER_SIZE_EVENT: return true;
    default: return false;
    }
}

void ConsoleInputTranslator::key(const KEY_EVENT_RECORD& k, std::vector<InputEvent>& out) {
    using K = InputEvent::Kind;
    int times = k.wRepeatCount > 0 ? k.wRepeatCount : 1;
    if (k.wVirtualKeyCode == VK_ESCAPE) {
        if (!k.bKeyDown) {
            if (escDown_) out.push_back(InputEvent::of(K::EscRelease));
            escDown_ = false;
            return;
        }
        for (int i = 0; i < times; ++i) {
            out.push_back(InputEvent::of(escDown_ ? K::EscRepeat : K::EscPress));
            escDown_ = true;
        }
        return;
    }
    char16_t unit = static_cast<char16_t>(k.uChar.UnicodeChar);
    // A character typed as Alt and its code on the keypad comes with the release of Alt.
    bool altCode = !k.bKeyDown && k.wVirtualKeyCode == VK_MENU;
    if (unit == 0 || (!k.bKeyDown && !altCode)) return;
    if (unit >= 0xD800 && unit < 0xDC00) {  // the input method's characters beyond the BMP
        highSurrogate_ = unit;
        return;
    }
    char32_t cp = unit;
    if (unit >= 0xDC00 && unit < 0xE000) {
        if (!highSurrogate_) return;
        cp = 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) + (unit - 0xDC00);
    }
    highSurrogate_ = 0;
    character(cp, times, out);
}

void ConsoleInputTranslator::character(char32_t cp, int times, std::vector<InputEvent>& out) {
    // ASCII as it is (control characters included, Enter as 13); the rest as Shift-JIS bytes,
    // full-width digits and letters as their ASCII keys
    std::string bytes = cp < 0x80 ? std::string(1, static_cast<char>(cp)) : text_.codePoint(cp);
    for (int i = 0; i < times; ++i)
        for (char b : bytes) out.push_back(InputEvent::keyOf(static_cast<std::uint8_t>(b)));
}

}  // namespace tvk::host
