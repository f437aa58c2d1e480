#pragma once
// Shift-JIS (CP932) glyphs of the emulated screen as UTF-8, for snapshots and terminals.
#include <cstdint>
#include <string>

#include "platform/text_screen.h"

namespace tvk::host {

// One cell's glyph: a single-byte character, or the double-byte character whose lead half
// the cell holds. Control bytes and bytes with no glyph become spaces; an undecodable
// double-byte pair becomes a full-width question mark, keeping its two columns.
std::string cellGlyphUtf8(const platform::TextScreen& screen, int row, int col);

// Converts a whole Shift-JIS string; characters that have no Unicode form become '?'.
std::string sjisToUtf8(const std::string& sjis);

}  // namespace tvk::host
