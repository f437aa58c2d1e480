#include "platform/text_screen.h"

#include <cstring>

namespace tvk::platform {

static_assert(sizeof(Cell) == 5, "a cell has no padding: equal bytes are equal cells");

bool TextScreen::operator==(const TextScreen& o) const {
    return cursorRow == o.cursorRow && cursorCol == o.cursorCol && cursorVisible == o.cursorVisible &&
           functionKeyLine == o.functionKeyLine && std::memcmp(cells.data(), o.cells.data(), sizeof cells) == 0;
}

void TextScreen::clear() { cells.fill(Cell{}); }

// A half left alone would render as garbage, so the other half becomes a space.
void TextScreen::breakPair(int row, int col) {
    Cell& c = at(row, col);
    if (c.part == CellPart::Lead && col + 1 < Cols) {
        Cell& t = at(row, col + 1);
        t.ch = ' ';
        t.part = CellPart::Single;
    } else if (c.part == CellPart::Trail && col > 0) {
        Cell& l = at(row, col - 1);
        l.ch = ' ';
        l.part = CellPart::Single;
    }
    c.part = CellPart::Single;
}

// Every byte the drill prints lands here, mostly on a cell of one byte already.
void TextScreen::putSingle(int row, int col, std::uint8_t ch, std::uint8_t colour, bool blink) {
    Cell& c = at(row, col);
    if (c.part != CellPart::Single) breakPair(row, col);
    c = Cell{ch, CellPart::Single, colour, blink, -1};
}

void TextScreen::putDouble(int row, int col, std::uint8_t lead, std::uint8_t trail, std::uint8_t colour, bool blink) {
    breakPair(row, col);
    // The second cell may be the lead of another pair, whose trail at col + 2 would be orphaned.
    breakPair(row, col + 1);
    at(row, col) = Cell{lead, CellPart::Lead, colour, blink, -1};
    at(row, col + 1) = Cell{trail, CellPart::Trail, colour, blink, -1};
}

void TextScreen::blank(int row, int col) {
    breakPair(row, col);
    at(row, col) = Cell{};
}

}  // namespace tvk::platform
