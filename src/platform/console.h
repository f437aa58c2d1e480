#pragma once
// The DOS console: interprets the bytes written to standard output onto the text screen,
// with the ANSI sequences of the DOS console driver and Shift-JIS double-byte characters.
// Nothing scrolls: past the last row the cursor row is Rows (below the screen) and output
// is dropped until the cursor is placed again.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/text_screen.h"

namespace tvk::platform {

class Console {
public:
    explicit Console(TextScreen& screen) : screen_(screen) {}

    void write(std::string_view bytes);
    void put(std::uint8_t byte);
    void reset();  // parser state and attribute back to power-on
    // The BIOS cursor services place the cursor the console writes at; a wrap that was
    // pending at the old place does not follow it.
    void moveCursor(int row, int col);

    std::uint8_t colour() const { return colour_; }
    bool blink() const { return blink_; }
    void setBell(std::function<void()> bell) { bell_ = std::move(bell); }

private:
    enum class State { Text, Lead, Escape, Csi };
    void glyph(std::uint8_t b);
    void doubleGlyph(std::uint8_t lead, std::uint8_t trail);
    void advanceWrap();
    void tab();
    void control(std::uint8_t b);
    void csi(std::uint8_t final);
    void sgr(int code);
    bool onScreen() const { return screen_.cursorRow < TextScreen::Rows; }

    TextScreen& screen_;
    State state_ = State::Text;
    std::uint8_t lead_ = 0;
    std::string params_;
    bool pendingWrap_ = false;
    std::uint8_t colour_ = 0;
    bool blink_ = false;
    std::function<void()> bell_;
};

}  // namespace tvk::platform
