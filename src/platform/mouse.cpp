/*
 * Keeps a pointer inside its limits and answers INT 33h register calls from it. Positions pass
 * through moveTo, which clamps them; place also moves a kept press to the result. notePress stores
 * a press, noteRead ties it to a wait and forgetStale drops it, so noteRead belongs before
 * function 3's read.
 */
#include "platform/mouse.h"

#include <algorithm>
#include <utility>

#include "platform/text_screen.h"

namespace tvk::platform {

Pointer::Pointer(int width, int height, int cellHeight)
    : width_(width), height_(height), cellHeight_(cellHeight), x_(width / 2), y_(height / 2) {
    resetLimits();
}

void Pointer::resetLimits() {
    minX_ = 0;
    maxX_ = width_ - 1;
    minY_ = 0;
    maxY_ = height_ - 1;
}

void Pointer::moveTo(int x, int y) {
    x_ = std::clamp(x, minX_, maxX_);
    y_ = std::clamp(y, minY_, maxY_);
}

void Pointer::place(int x, int y) {
    moveTo(x, y);
    unseen_.x = x_;
    unseen_.y = y_;
}

void Pointer::moveToCell(int row, int col) {
    // in 64-bit, so that an absurd report cannot overflow before it is clamped
    auto centre = [](long long cell, long long size) {
        // Row 2 of 19-pixel cells gives 2 * 19 + 9 = 47; both bounds fit an int.
        return static_cast<int>(std::clamp(cell * size + size / 2, -1LL, 1LL << 20));
    };
    moveTo(centre(col, CellWidth), centre(row, cellHeight_));
}

// 480 / 19 leaves a partial 26th band of pixels; it belongs to the last row.
int Pointer::cellRow() const { return std::clamp(y_ / cellHeight_, 0, TextScreen::Rows - 1); }
int Pointer::cellCol() const { return std::clamp(x_ / CellWidth, 0, TextScreen::Cols - 1); }

void Pointer::notePress(std::uint16_t buttons, std::int64_t wait) {
    // Later presses only add their buttons: position and wait stay the first one's.
    if (!unseen_.buttons) unseen_ = {0, x_, y_, wait, -1};
    unseen_.buttons = static_cast<std::uint16_t>(unseen_.buttons | buttons);
}

void Pointer::forgetStale(std::int64_t wait) {
    if (!unseen_.buttons) return;
    // Unread, a press from wait 5 survives wait 6 and goes at 7; read in 5, it goes at 6.
    if ((unseen_.readIn >= 0 && unseen_.readIn != wait) || wait - unseen_.wait > 1) unseen_ = {};
}

void Pointer::noteRead(std::int64_t wait) {
    forgetStale(wait);
    if (unseen_.buttons) unseen_.readIn = wait;
}

void Pointer::setLimitsX(int a, int b, bool moveInside) {
    if (a > b) std::swap(a, b);
    // Swapped first, then clamped to one range, the limits stay ordered, as std::clamp in moveTo
    // requires.
    minX_ = std::clamp(a, 0, width_ - 1);
    maxX_ = std::clamp(b, 0, width_ - 1);
    if (moveInside) place(x_, y_);
}

void Pointer::setLimitsY(int a, int b, bool moveInside) {
    if (a > b) std::swap(a, b);
    minY_ = std::clamp(a, 0, height_ - 1);
    maxY_ = std::clamp(b, 0, height_ - 1);
    if (moveInside) place(x_, y_);
}

void MouseDriver::call(Regs& r) {
    if (!installed_) return;
    // Signed, so 0xFFFF is -1 and clamps to the low end, not the high one.
    auto s16 = [](std::uint16_t v) { return static_cast<int>(static_cast<std::int16_t>(v)); };
    switch (r.ax) {
    case 0:
        r.ax = 0xFFFF;
        r.bx = 2;
        showCount_ = -1;
        pointer_.resetLimits();
        pointer_.forgetPress();
        pointer_.moveTo(320, 240);
        break;
    case 1:
        // Shows stop at 0 but hides add up: two hides from 0 need two shows.
        if (showCount_ < 0) ++showCount_;
        break;
    case 2: --showCount_; break;
    case 3:
        r.bx = pointer_.readButtons();
        r.cx = static_cast<std::uint16_t>(pointer_.readX());
        r.dx = static_cast<std::uint16_t>(pointer_.readY());
        break;
    case 4: pointer_.place(s16(r.cx), s16(r.dx)); break;
    case 7: pointer_.setLimitsX(s16(r.cx), s16(r.dx)); break;
    case 8: pointer_.setLimitsY(s16(r.cx), s16(r.dx)); break;
    default: break;
    }
}

}  // namespace tvk::platform
