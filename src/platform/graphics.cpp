#include "platform/graphics.h"

#include <algorithm>

namespace tvk::platform {

void Graphics::init(int& driver, int& mode) {
    if (driver == Detect) detect(driver, mode);
    open_ = registered_ && driver == Driver && mode == Mode;
    if (!open_) driver = NotDetected;
}

void Graphics::bar(int left, int top, int right, int bottom) {
    if (!open_) return;
    lastBar_ = {left, top, right, bottom, pattern_, colour_};
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    int c0 = std::max(left, 0) / CellWidth;
    int c1 = std::min(right, TextScreen::Cols * CellWidth - 1) / CellWidth;
    int r0 = std::max(top, 0) / CellHeight;
    int r1 = std::min(bottom, TextScreen::Rows * CellHeight - 1) / CellHeight;
    if (right < 0 || bottom < 0 || c0 > c1) return;
    bool erases = colour_ == 0 || pattern_ == 0;
    for (int r = r0; r <= r1; ++r) {
        if (!erases) {
            for (int c = c0; c <= c1; ++c) screen_.at(r, c).box = static_cast<std::int8_t>(colour_ & 15);
            continue;
        }
        // Only the edges can cut a double-byte character that reaches out of the bar; the
        // cells between are blanked whole (the screen is cleared so, cell by cell, each frame).
        screen_.blank(r, c0);
        if (c1 - c0 >= 2) std::fill(&screen_.at(r, c0 + 1), &screen_.at(r, c1 - 1) + 1, Cell{});
        if (c1 > c0) screen_.blank(r, c1);
    }
}

}  // namespace tvk::platform
