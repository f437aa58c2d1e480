#include "host/terminal/glyph_width_probe.h"

namespace tvk::host {

namespace {
constexpr const char* CursorQuery = "\x1b[6n";
}  // namespace

std::string GlyphWidthProbe::start(GlyphEncoder& glyphs, int cols) {
    reports_ = -1;
    ambiguous_ = 0;
    wideIsTwo_ = false;
    if (cols > 0 && cols < StartCol + 5) return {};  // the glyphs would wrap
    std::string out = "\r\x1b[" + std::to_string(StartCol + 1) + "G";
    out += glyphs.pair(0x81, 0xA0).bytes;  // □
    out += CursorQuery;
    out += glyphs.pair(0x93, 0xFA).bytes;  // 日
    out += CursorQuery;
    out += "\x1b[" + std::to_string(StartCol + 1) + "G\x1b[0m\x1b[K\r";
    reports_ = 0;
    return out;
}

void GlyphWidthProbe::report(int row, int col) {
    if (!waiting()) return;
    if (reports_ == 0) {
        row_ = row;
        afterAmbiguous_ = col;
        reports_ = 1;
        return;
    }
    // Anything else than the glyphs' own steps (a window resized meanwhile, a key that looks
    // like a report, nonsense) leaves both unknown.
    int ambiguous = afterAmbiguous_ - StartCol;
    if (row == row_ && (ambiguous == 1 || ambiguous == 2)) {
        ambiguous_ = ambiguous;
        wideIsTwo_ = col - afterAmbiguous_ == 2;
    }
    reports_ = -1;
}

void GlyphWidthProbe::close() { reports_ = -1; }

}  // namespace tvk::host
