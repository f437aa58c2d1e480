#pragma once
// The terminal's character encoding: Shift-JIS cells out to it, its typed text back to
// Shift-JIS keys.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_conversion.h"

namespace tvk::host {

// Other: a codeset we have no table for, spoken as ASCII; what it cannot show is a '?'.
enum class TerminalCharset { Utf8, ShiftJis, EucJp, Other };

// ASCII-only codesets (the C locale) count as UTF-8: the terminal behind them nearly always is.
TerminalCharset classifyCodeset(std::string_view codeset);
// The codeset file names are in, ASCII-only ones taken as UTF-8 as above.
std::string fileNameCodeset(const std::string& codeset);

// How a glyph lands in the terminal.
struct Glyph {
    std::string bytes;
    // 1 narrow, 2 wide in every terminal, 0 two cells or one depending on the terminal
    // (East Asian Ambiguous: □ ○ ① Greek, box drawing...).
    int width = 1;
};

class GlyphEncoder {
public:
    explicit GlyphEncoder(const std::string& codeset) : charset_(classifyCodeset(codeset)) {}

    // ASCII and half-width katakana; every other single byte is drawn as a space.
    static bool printable(std::uint8_t b) { return (b >= 0x20 && b < 0x7F) || (b >= 0xA1 && b <= 0xDF); }
    // Looked up for every cell of a frame: the conversion is apart, done once a glyph.
    const Glyph& single(std::uint8_t b) {
        std::uint16_t key = printable(b) ? b : ' ';
        const Glyph* g = known(key);
        return g ? *g : convertSingle(key);
    }
    // A double-byte character; one with no glyph shows as a full-width question mark.
    const Glyph& pair(std::uint8_t lead, std::uint8_t trail) {
        const Glyph* g = known(static_cast<std::uint16_t>(lead << 8 | trail));
        return g ? *g : convertPair(lead, trail);
    }
    // A UTF-8 text of our own in the terminal's encoding; empty when it cannot be shown.
    std::string text(std::string_view utf8);

private:
    Glyph fromUtf8(const std::string& utf8, bool twoCells);
    std::optional<std::string> inTerminal(std::string_view utf8) const;

    const Glyph* known(std::uint16_t key) const {
        const auto& page = pages_[key >> 8];
        return page ? (*page)[key & 0xFF] : nullptr;
    }
    const Glyph& convertSingle(std::uint16_t key);
    const Glyph& convertPair(std::uint8_t lead, std::uint8_t trail);
    const Glyph& cached(std::uint16_t key, Glyph g);

    TerminalCharset charset_;
    // Every cell of a frame looks its glyph up by the cell's bytes (single bytes under 0x100,
    // pairs lead << 8 | trail), in glyphs that stay where they are. A page of 256 keys is made
    // when one of them is first drawn: a screen uses a few lead bytes, and filling a flat index
    // of every key was the largest piece of tvk's own work before the first frame.
    using Page = std::array<const Glyph*, 256>;
    std::array<std::unique_ptr<Page>, 256> pages_;
    std::deque<Glyph> glyphs_;
};

// Text typed in the terminal, byte by byte, to the Shift-JIS bytes the program reads as keys.
// Full-width digits and letters, as a Japanese input method types them, become ASCII.
class TextToSjis {
public:
    explicit TextToSjis(const std::string& codeset);

    // The bytes of the characters this byte completes; invalid or unconvertible ones are dropped.
    std::string feed(std::uint8_t byte);
    bool pending() const { return !pending_.empty(); }
    void reset() { pending_.clear(); }
    // A character the terminal reported by its Unicode code point, whatever the codeset;
    // empty when Shift-JIS has no form of it.
    std::string codePoint(char32_t cp);

private:
    std::optional<text::Encoding> from_;  // none: ASCII only
    std::string pending_;
};

// Full-width ０-９ Ａ-Ｚ ａ-ｚ in a Shift-JIS string become their ASCII forms.
std::string foldFullWidthAlnum(std::string_view sjis);

// The Unicode code point a UTF-8 string starts with; 0 when it is empty or invalid.
char32_t firstCodePoint(std::string_view utf8);
// East Asian Wide or Fullwidth: two cells in every terminal.
bool alwaysWide(char32_t cp);

}  // namespace tvk::host
