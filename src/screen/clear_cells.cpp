#include "screen/clear_cells.h"

#include "machine/bgi.h"
#include "machine/console_output.h"
#include "machine/kit.h"
#include "machine/machine_mode.h"
#include "screen/screen_layout.h"

namespace tvk::screen {

using namespace machine;

void clearCells(int left, int top, int right, int bottom) {
    if (MachineMode & PcAtBit) {
        // One black rectangle over the cells' pixels.
        constexpr int W = platform::CellWidth, H = PcAtRowPixels;
        setfillstyle(SOLID_FILL, 0);
        bar(W * left, H * top, W * right + W - 1, H * bottom + H - 1);
        return;
    }
    int width = right - left + 1;
    int height = bottom - top + 1;
    for (int row = top; row < top + height; ++row) {
        pc98::locate(row, left);
        // Six cells per pair of console calls while the row is long.
        int remaining = width;
        while (remaining >= 7) {
            putString("     ");
            putChar(' ');
            remaining -= 6;
        }
        for (; remaining > 0; --remaining) putChar(' ');
    }
}

}  // namespace tvk::screen
