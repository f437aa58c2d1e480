#pragma once
// Input records from the Windows console to input events: keys as the DOS program reads
// them (a character per key press and per repeat, nothing on release), ESC's press, repeat
// and release, the pointer in cells with its buttons. The console tells every release, so ESC
// is held exactly as long as the key is down.
#include <windows.h>

#include <vector>

#include "host/core/input_event.h"
#include "host/core/terminal_encoding.h"

namespace tvk::host {

class ConsoleInputTranslator {
public:
    explicit ConsoleInputTranslator(TextToSjis text) : text_(std::move(text)) {}

    // The buffer row the window starts at: mouse records count rows from the buffer's top.
    void setWindowTop(int row) { windowTop_ = row; }
    // Appends the events of one record. True when the record says the window changed size.
    bool translate(const INPUT_RECORD& record, std::vector<InputEvent>& out);
    bool escHeld() const { return escDown_; }

private:
    void key(const KEY_EVENT_RECORD& k, std::vector<InputEvent>& out);
    void character(char32_t cp, int times, std::vector<InputEvent>& out);

    TextToSjis text_;
    int windowTop_ = 0;
    bool escDown_ = false;
    char16_t highSurrogate_ = 0;
};

}  // namespace tvk::host
