#pragma once
// The colours a cell is drawn in: by default the DOS screen's own (black behind everything,
// the DOS palette as fixed 256-colour entries, which terminal themes leave alone), or with
// TVK_COLORS=terminal the terminal's own background and eight colours; in either case no more
// colours than the terminal has.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tvk::host {

// Dos: the DOS hues with the dark ones lifted to 4.5:1 on black; DosExact: the DOS levels.
enum class ColourMode { Dos, DosExact, Terminal };

// How many colours the terminal draws: 256-colour entries, the sixteen or eight of ECMA-48
// (eight brightened by bold, as the Linux console shows it), or none (reverse video only).
enum class ColourDepth { Full, Sixteen, Eight, None };

// The depth for terminfo's `colors`: nothing when the terminal is not in the database, which
// gets the benefit of the doubt, as everywhere else. COLORTERM=truecolor or 24bit, which
// terminals set to say more than their TERM does, promises every colour.
ColourDepth colourDepthFor(std::optional<int> terminfoColours, std::string_view colorterm = {});

// The select-graphic-rendition sequence for a cell, from a reset: `colour` 0 or 30-37 as the
// console set it, `box` -1 or a BGI colour 0-15 behind the character, `inverse` for the
// mouse pointer. The PC-98 draws its eight colours at full strength, the PC/AT at VGA's.
std::string cellSgr(ColourMode mode, bool pc98, std::uint8_t colour, std::int8_t box, bool inverse,
                    ColourDepth depth = ColourDepth::Full);

// Whether every cell gets a background of its own (the DOS black), so that a cell the
// terminal shows blank is not yet drawn.
bool paintsBackground(ColourMode mode, ColourDepth depth);

// The 256-colour entry that text colour `colour` (0 or 30-37) is drawn in, and the entry of
// the screen's background and of BGI box colour `box` (0-15, else the background); for the
// hosts that draw the palette themselves and for the palette's own checks.
int textEntry(ColourMode mode, bool pc98, std::uint8_t colour);
int boxEntry(std::int8_t box);

}  // namespace tvk::host
