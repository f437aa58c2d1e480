#pragma once
// The emulated 80 x 25 character screen.
#include <array>
#include <cstdint>

#include "platform/display.h"

namespace tvk::platform {

enum class CellPart : std::uint8_t { Single, Lead, Trail };

struct Cell {
    std::uint8_t ch = ' ';  // a byte of Shift-JIS; Lead/Trail cells hold one half each
    CellPart part = CellPart::Single;
    std::uint8_t colour = 0;  // 0, or 30..37
    bool blink = false;
    std::int8_t box = -1;  // graphics colour painted behind the cell, -1 for none
    bool operator==(const Cell&) const = default;
};

struct TextScreen {
    static constexpr int Cols = ScreenCols;
    static constexpr int Rows = ScreenRows;

    std::array<Cell, std::size_t{Cols} * Rows> cells{};
    int cursorRow = 0;
    int cursorCol = 0;
    bool cursorVisible = true;
    bool functionKeyLine = true;  // PC-98 row 24 key labels, ESC[>1h hides

    // Every frame compares the whole screen: the cells as bytes, not field by field.
    bool operator==(const TextScreen& o) const;

    Cell& at(int row, int col) { return cells[row * Cols + col]; }
    const Cell& at(int row, int col) const { return cells[row * Cols + col]; }

    void clear();
    // Writes one single-byte glyph or a double-byte pair at (row, col) with the given
    // attribute, breaking any double-byte character it overlaps.
    void putSingle(int row, int col, std::uint8_t ch, std::uint8_t colour, bool blink);
    void putDouble(int row, int col, std::uint8_t lead, std::uint8_t trail, std::uint8_t colour, bool blink);
    // Blanks a cell (space, normal colour, no box), breaking a double-byte character it overlaps.
    void blank(int row, int col);

private:
    void breakPair(int row, int col);
};

}  // namespace tvk::platform
