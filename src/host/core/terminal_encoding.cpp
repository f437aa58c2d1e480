/*
 * Shift-JIS and the terminal's codeset are converted into each other here, with the codeset name
 * first reduced to one of four charsets that picks the conversion. On the way out a cell's bytes
 * pass through UTF-8, where the width is judged, then into the terminal's encoding, and the
 * finished glyph is kept under its key so later frames only look it up. On the way in, typed bytes
 * gather until they complete a character, which is re-encoded as Shift-JIS and has its full-width
 * letters and digits folded to ASCII.
 */
#include "host/core/terminal_encoding.h"

#include <algorithm>
#include <cctype>

#include "platform/sjis_bytes.h"

namespace tvk::host {

namespace {

// Case and punctuation are dropped so that spellings compare equal: "ANSI_X3.4-1968" gives
// "ANSIX341968", "us-ascii" gives "USASCII".
std::string normalised(std::string_view codeset) {
    std::string s;
    for (char c : codeset)
        if (std::isalnum(static_cast<unsigned char>(c)))
            s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string fileNameCodeset(const std::string& codeset) {
    switch (classifyCodeset(codeset)) {
    case TerminalCharset::Utf8: return "UTF-8";
    case TerminalCharset::ShiftJis: return "CP932";
    case TerminalCharset::EucJp: return "EUC-JP-MS";
    case TerminalCharset::Other: break;
    }
    // An unrecognised codeset keeps the caller's own name.
    return codeset;
}

TerminalCharset classifyCodeset(std::string_view codeset) {
    static const char* const asciiNames[] = {"", "ANSIX341968", "ASCII", "USASCII", "646", "C", "POSIX"};
    if (std::find(std::begin(asciiNames), std::end(asciiNames), normalised(codeset)) != std::end(asciiNames))
        return TerminalCharset::Utf8;
    // Utf16Le serves as the mark for an unknown name: it has no case below, so it falls to Other.
    switch (text::encodingNamed(codeset).value_or(text::Encoding::Utf16Le)) {
    case text::Encoding::Utf8: return TerminalCharset::Utf8;
    case text::Encoding::Cp932: return TerminalCharset::ShiftJis;
    case text::Encoding::EucJpMs: return TerminalCharset::EucJp;
    default: return TerminalCharset::Other;
    }
}

char32_t firstCodePoint(std::string_view s) {
    text::Decoded d = text::decodeFirst(s, text::Encoding::Utf8);
    return d.status == text::DecodeStatus::Ok ? d.point : 0;
}

// Both ends of a range count. Half-width katakana such as U+FF71 lie between the FF00-FF60 and
// FFE0-FFE6 ranges, so they are not wide.
bool alwaysWide(char32_t cp) {
    static constexpr std::pair<char32_t, char32_t> wide[] = {
        {0x1100, 0x115F}, {0x2329, 0x232A}, {0x2E80, 0x303E}, {0x3041, 0x33FF},   {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF}, {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
        {0xFE30, 0xFE6F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD},
    };
    return std::any_of(std::begin(wide), std::end(wide), [cp](auto r) { return cp >= r.first && cp <= r.second; });
}

namespace {

bool ascii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// An empty result means the conversion failed; both callers test for it and substitute a question
// mark.
std::string sjisUtf8(std::string_view sjis) {
    text::Converted c = text::convertText(sjis, text::Encoding::Cp932, text::Encoding::Utf8);
    return c.ok ? c.text : std::string();
}

}  // namespace

std::optional<std::string> GlyphEncoder::inTerminal(std::string_view utf8) const {
    auto to = [utf8](text::Encoding e) -> std::optional<std::string> {
        text::Converted c = text::convertText(utf8, text::Encoding::Utf8, e);
        if (!c.ok) return std::nullopt;
        return c.text;
    };
    switch (charset_) {
    case TerminalCharset::Utf8: return std::string(utf8);
    case TerminalCharset::ShiftJis: return to(text::Encoding::Cp932);
    case TerminalCharset::EucJp: return to(text::Encoding::EucJpMs);
    case TerminalCharset::Other: break;
    }
    // With no table for the codeset, a text passes only if all of it is ASCII.
    if (ascii(utf8)) return std::string(utf8);
    return std::nullopt;
}

Glyph GlyphEncoder::fromUtf8(const std::string& utf8, bool twoCells) {
    char32_t cp = firstCodePoint(utf8);
    // A double-byte □ (U+25A1) is outside the wide ranges and gets 0, leaving its width to the
    // terminal; あ (U+3042) gets 2.
    int width = twoCells ? (alwaysWide(cp) ? 2 : 0) : 1;
    if (auto bytes = inTerminal(utf8)) return {std::move(*bytes), width};
    return {twoCells ? "??" : "?", twoCells ? 2 : 1};  // two narrow marks keep the two columns exactly
}

const Glyph& GlyphEncoder::convertSingle(std::uint16_t key) {
    Glyph g;
    // These bytes go out as they are; single() has already turned unprintable ones into a space.
    if (charset_ == TerminalCharset::ShiftJis || key < 0x80) {
        g = {std::string(1, static_cast<char>(key)), 1};
    } else {
        std::string utf8 = sjisUtf8(std::string(1, static_cast<char>(key)));
        g = fromUtf8(utf8.empty() ? std::string("?") : utf8, false);
    }
    return cached(key, std::move(g));
}

const Glyph& GlyphEncoder::convertPair(std::uint8_t lead, std::uint8_t trail) {
    auto key = static_cast<std::uint16_t>(lead << 8 | trail);
    const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    std::string utf8 = sjisUtf8(std::string_view(in, 2));
    bool valid = !utf8.empty();
    Glyph g;
    if (charset_ == TerminalCharset::ShiftJis) {
        // a Shift-JIS terminal draws every double-byte character in two cells
        g = valid ? Glyph{std::string(in, 2), 2} : Glyph{"\x81\x48", 2};
    } else {
        g = fromUtf8(valid ? utf8 : std::string("\xEF\xBC\x9F"), true);
    }
    return cached(key, std::move(g));
}

const Glyph& GlyphEncoder::cached(std::uint16_t key, Glyph g) {
    auto& page = pages_[key >> 8];
    // The new page starts with all its pointers null, which known() reads as not yet converted.
    if (!page) page = std::make_unique<Page>();
    // A deque's push_back leaves existing elements in place, so the pointers held in the pages
    // stay valid; a vector could move them. Key 0x82A0 goes to page 0x82, slot 0xA0.
    glyphs_.push_back(std::move(g));
    return *((*page)[key & 0xFF] = &glyphs_.back());
}

std::string GlyphEncoder::text(std::string_view utf8) { return inTerminal(utf8).value_or(std::string()); }

TextToSjis::TextToSjis(const std::string& codeset) {
    switch (classifyCodeset(codeset)) {
    case TerminalCharset::Utf8: from_ = text::Encoding::Utf8; break;
    case TerminalCharset::ShiftJis: from_ = text::Encoding::Cp932; break;
    case TerminalCharset::EucJp: from_ = text::Encoding::EucJpMs; break;
    // from_ stays empty, which makes feed() pass ASCII and drop the rest.
    case TerminalCharset::Other: break;
    }
}

std::string TextToSjis::feed(std::uint8_t byte) {
    constexpr std::size_t MaxPending = 8;  // longer than any character of any codeset
    pending_ += static_cast<char>(byte);
    std::string out;
    // One byte may settle several characters, since dropping a bad start lets the bytes behind it
    // be decoded afresh.
    while (!pending_.empty()) {
        if (!from_) {
            if (static_cast<std::uint8_t>(pending_[0]) < 0x80) out += pending_[0];
            pending_.erase(0, 1);
            continue;
        }
        text::Decoded d = text::decodeFirst(pending_, *from_);
        if (d.status == text::DecodeStatus::Incomplete) break;  // the start of a character: wait for the rest
        // a byte that cannot start a character is dropped, and so is a character Shift-JIS lacks
        if (d.status == text::DecodeStatus::Ok) text::encodeChar(d.point, text::Encoding::Cp932, out);
        // The loop relies on a nonzero length here for every status but Incomplete.
        pending_.erase(0, d.length);
    }
    if (pending_.size() > MaxPending) pending_.clear();
    return foldFullWidthAlnum(out);
}

// Leaves pending_ alone, so a character half fed as bytes is not disturbed.
std::string TextToSjis::codePoint(char32_t cp) {
    std::string sjis;
    if (!text::encodeChar(cp, text::Encoding::Cp932, sjis)) return {};
    return foldFullWidthAlnum(sjis);
}

std::string foldFullWidthAlnum(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto b = static_cast<std::uint8_t>(s[i]);
        // A lead byte at the very end has no trail and is copied alone.
        if (!platform::isSjisLeadByte(b) || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        auto t = static_cast<std::uint8_t>(s[i + 1]);
        // 0x82 0x50 becomes '0' + 1, that is '1'; likewise 0x82 0x61 becomes 'B' and 0x82 0x83
        // becomes 'c'.
        if (b == 0x82 && t >= 0x4F && t <= 0x58) {
            out += static_cast<char>('0' + (t - 0x4F));
        } else if (b == 0x82 && t >= 0x60 && t <= 0x79) {
            out += static_cast<char>('A' + (t - 0x60));
        } else if (b == 0x82 && t >= 0x81 && t <= 0x9A) {
            out += static_cast<char>('a' + (t - 0x81));
        } else {
            out += s.substr(i, 2);
        }
        // Steps over the trail byte, which could otherwise be mistaken for a lead or an ASCII
        // character.
        ++i;
    }
    return out;
}

}  // namespace tvk::host
