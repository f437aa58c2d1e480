#pragma once
// The emulated display's fixed facts, for the drill, the hosts and the page alike: the text
// screen's cells, a cell's pixels on each machine (the graphics and the mouse count in
// pixels), and the half-period of the blink attribute.
#include <cstdint>

namespace tvk::platform {

inline constexpr int ScreenCols = 80;
inline constexpr int ScreenRows = 25;

// A cell is 8 pixels wide; DOS/V's VGA text rows are 19 pixels (640 x 480 for 25 rows and a
// partial band), the PC-98's 16 (640 x 400).
inline constexpr int CellWidth = 8;
inline constexpr int PcAtCellHeight = 19;
inline constexpr int Pc98CellHeight = 16;
inline constexpr int ScreenWidth = ScreenCols * CellWidth;
inline constexpr int PcAtScreenHeight = 480;
inline constexpr int Pc98ScreenHeight = Pc98CellHeight * ScreenRows;

// Blinking text is shown for one half-period and hidden for the next: a blink a second, as
// the PC-98's text blink did.
inline constexpr std::int64_t BlinkHalfMicros = 500'000;

}  // namespace tvk::platform
