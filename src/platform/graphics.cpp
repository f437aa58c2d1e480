/*
 * Bars are drawn as whole cells of the shared text screen, once registerDriver and then a
 * successful init have opened it; until then they do nothing.
 */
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
    // Kept as asked for, before the corners are swapped or clipped.
    lastBar_ = {left, top, right, bottom, pattern_, colour_};
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    int c0 = std::max(left, 0) / CellWidth;
    int c1 = std::min(right, TextScreen::Cols * CellWidth - 1) / CellWidth;
    int r0 = std::max(top, 0) / CellHeight;
    int r1 = std::min(bottom, TextScreen::Rows * CellHeight - 1) / CellHeight;
    // Division truncates toward zero, so right = -5 gives column 0; without this check a bar
    // wholly off the screen would mark edge cells.
    if (right < 0 || bottom < 0) return;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            if (colour_ == 0 || pattern_ == 0) {
                screen_.blank(r, c);
            } else {
                screen_.at(r, c).box = static_cast<std::int8_t>(colour_ & 15);
            }
        }
    }
}

}  // namespace tvk::platform
