#pragma once
namespace tvk::screen {

// Blanks the cells from (top, left) to (bottom, right), 0-based and inclusive.
void clearCells(int left, int top, int right, int bottom);

}  // namespace tvk::screen
