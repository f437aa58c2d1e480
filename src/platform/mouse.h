#pragma once
// The two pointing devices: the INT 33h mouse driver of PC/AT (640 x 480) and the PC-98
// bus mouse (640 x 400). Both keep their pointer inside their limits, as the drivers do.
#include <cstdint>

#include "platform/display.h"

namespace tvk::platform {

struct Regs {
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

// Pointer position, buttons and limits shared by both devices. Limits lie on the screen,
// so the pointer never leaves it.
//
// A program that polls the device sees the buttons as they are when it reads them. So that
// a click shorter than a frame still counts, a press made while the program polls is kept for
// its next read (with where it was made), even when the button is up again by then; a press
// made while the program looks elsewhere is not. Waits are counted by the caller.
class Pointer {
public:
    Pointer(int width, int height, int cellHeight);

    void moveTo(int x, int y);  // clamped to the limits
    // The program places the pointer: a kept press is read where the pointer now is.
    void place(int x, int y);
    void moveToCell(int row, int col);  // to the cell's centre pixel, clamped
    void setButtons(std::uint16_t mask) { buttons_ = mask; }
    // A press in the program's wait `wait`, with the program polling.
    void notePress(std::uint16_t buttons, std::int64_t wait);
    // A read in wait `wait`. A kept press shows to the reads of one wait: the one it was made
    // in or the next; later it is forgotten.
    void noteRead(std::int64_t wait);
    void forgetStale(std::int64_t wait);
    void forgetPress() { unseen_ = {}; }
    // Reversed limits are swapped. With moveInside the pointer is brought inside at once;
    // otherwise the limits bound the moves that follow.
    void setLimitsX(int a, int b, bool moveInside = true);
    void setLimitsY(int a, int b, bool moveInside = true);
    void resetLimits();

    int x() const { return x_; }
    int y() const { return y_; }
    std::uint16_t buttons() const { return buttons_; }
    // What a read of the device returns.
    std::uint16_t readButtons() const { return static_cast<std::uint16_t>(buttons_ | unseen_.buttons); }
    int readX() const { return unseen_.buttons ? unseen_.x : x_; }
    int readY() const { return unseen_.buttons ? unseen_.y : y_; }
    int cellHeight() const { return cellHeight_; }
    int cellRow() const;  // the text cell under the pointer, always on the screen
    int cellCol() const;
    int minX() const { return minX_; }
    int maxX() const { return maxX_; }
    int minY() const { return minY_; }
    int maxY() const { return maxY_; }

private:
    int width_, height_, cellHeight_;
    int x_, y_;
    std::uint16_t buttons_ = 0;
    struct Press {
        std::uint16_t buttons = 0;  // 0: none kept
        int x = 0, y = 0;
        std::int64_t wait = 0;
        std::int64_t readIn = -1;  // the wait whose reads have seen it
    } unseen_;
    int minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
};

// INT 33h functions 0, 1, 2, 3, 4, 7 and 8. With no driver installed the registers come
// back as they went in, as from an empty interrupt vector.
class MouseDriver {
public:
    MouseDriver() : pointer_(ScreenWidth, PcAtScreenHeight, PcAtCellHeight) {}

    void setInstalled(bool installed) { installed_ = installed; }
    bool installed() const { return installed_; }
    void call(Regs& r);

    Pointer& pointer() { return pointer_; }
    const Pointer& pointer() const { return pointer_; }
    bool shown() const { return installed_ && showCount_ == 0; }

private:
    Pointer pointer_;
    bool installed_ = true;
    int showCount_ = -1;  // the driver's cursor counter: shown at 0, hidden below
};

// The PC-98 bus mouse as the kit drives it.
class Pc98Mouse {
public:
    Pc98Mouse() : pointer_(ScreenWidth, Pc98ScreenHeight, Pc98CellHeight) {}

    void start() {
        started_ = true;
        shown_ = false;
    }
    void end() {
        started_ = false;
        shown_ = false;
    }
    void show() { shown_ = started_; }
    bool started() const { return started_; }
    bool shown() const { return shown_; }
    void setCursor(int hotX, int hotY, int outline, int body) {
        hotX_ = hotX;
        hotY_ = hotY;
        outline_ = outline;
        body_ = body;
    }
    int outlineColour() const { return outline_; }
    int bodyColour() const { return body_; }

    Pointer& pointer() { return pointer_; }
    const Pointer& pointer() const { return pointer_; }

private:
    Pointer pointer_;
    bool started_ = false;
    bool shown_ = false;
    int hotX_ = 0, hotY_ = 0, outline_ = 7, body_ = 0;
};

}  // namespace tvk::platform
