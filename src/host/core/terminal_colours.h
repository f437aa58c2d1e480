#pragma once
// The colours a cell is drawn in: by default the DOS screen's own (black behind everything,
// the DOS palette as fixed 256-colour entries, which terminal themes leave alone), or with
// TVK_COLORS=terminal the terminal's own background and eight colours.
#include <cstdint>
#include <string>

namespace tvk::host {

enum class ColourMode { Dos, Terminal };

// The select-graphic-rendition sequence for a cell, from a reset: `colour` 0 or 30-37 as the
// console set it, `box` -1 or a BGI colour 0-15 behind the character, `inverse` for the
// mouse pointer. The PC-98 draws its eight colours at full strength, the PC/AT at VGA's.
std::string cellSgr(ColourMode mode, bool pc98, std::uint8_t colour, std::int8_t box, bool inverse);

}  // namespace tvk::host
