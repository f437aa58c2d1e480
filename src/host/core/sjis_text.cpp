/*
 * Turns CP932 bytes into UTF-8, for one screen cell or for a whole string; both paths use
 * pairGlyph for double-byte characters and singleGlyph for single bytes.
 */
#include "host/core/sjis_text.h"

#include "platform/sjis_bytes.h"
#include "text/text_conversion.h"

namespace tvk::host {

namespace {

std::string pairGlyph(std::uint8_t lead, std::uint8_t trail) {
    const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    text::Decoded d = text::decodeFirst(std::string_view(in, 2), text::Encoding::Cp932);
    std::string out;
    // A decode that used only one byte is refused too, since the callers count the trail byte as
    // spent.
    text::appendUtf8(d.status == text::DecodeStatus::Ok && d.length == 2 ? d.point : U'\uFF1F', out);
    return out;
}

std::string singleGlyph(std::uint8_t b) {
    if (b >= 0x20 && b < 0x7F) return std::string(1, static_cast<char>(b));
    std::string out;
    // For example, 0xB1 gives 0xFF61 + 0x10 = U+FF71.
    if (b >= 0xA1 && b <= 0xDF) text::appendUtf8(0xFF61 + (b - 0xA1), out);  // half-width katakana
    return out.empty() ? " " : out;
}

}  // namespace

std::string cellGlyphUtf8(const platform::TextScreen& screen, int row, int col) {
    const auto& c = screen.at(row, col);
    // A lead half in the last column has no neighbour to read; singleGlyph then gives a space.
    if (c.part == platform::CellPart::Lead && col + 1 < platform::TextScreen::Cols)
        return pairGlyph(c.ch, screen.at(row, col + 1).ch);
    if (c.part == platform::CellPart::Trail) return "";
    return singleGlyph(c.ch);
}

std::string sjisToUtf8(const std::string& sjis) {
    std::string out;
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        auto b = static_cast<std::uint8_t>(sjis[i]);
        if (platform::isSjisLeadByte(b) && i + 1 < sjis.size()) {
            out += pairGlyph(b, static_cast<std::uint8_t>(sjis[i + 1]));
            ++i;
        } else if (b < 0x80) {
            // ASCII is copied unchanged, so line breaks survive; singleGlyph would make them
            // spaces.
            out += static_cast<char>(b);
        } else {
            out += singleGlyph(b);
        }
    }
    return out;
}

}  // namespace tvk::host
