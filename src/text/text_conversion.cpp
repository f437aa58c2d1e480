#include "text/text_conversion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "text/text_tables.h"

namespace tvk::text {

namespace {

std::uint8_t byteAt(std::string_view s, std::size_t i) { return static_cast<std::uint8_t>(s[i]); }

bool continuation(char b) { return (static_cast<std::uint8_t>(b) & 0xC0) == 0x80; }

// As glibc's iconv reads UTF-8: a lead byte says how many bytes follow (up to five, as in the
// old 31-bit form), a text that ends while they continue is incomplete, and a whole sequence
// is a character only in its shortest form, short of the surrogates and U+10FFFF.
Decoded decodeUtf8(std::string_view s) {
    std::uint8_t b = byteAt(s, 0);
    if (b < 0x80) return {DecodeStatus::Ok, b, 1};
    if (b < 0xC2 || b > 0xFD) return {};  // a continuation byte, the start of an overlong pair, or none
    std::size_t length = utf8SequenceLength(b);
    bool continued = std::all_of(s.begin() + 1, s.begin() + static_cast<std::ptrdiff_t>(std::min(length, s.size())),
                                 [](char c) { return continuation(c); });
    if (!continued) return {};
    if (s.size() < length) return {DecodeStatus::Incomplete, 0, 1};
    char32_t point = b & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) point = point << 6 | (byteAt(s, i) & 0x3F);
    static constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (length > 4 || point < shortest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return {};
    return {DecodeStatus::Ok, point, length};
}

Decoded decodeUtf16(std::string_view s, bool littleEndian) {
    auto unit = [&](std::size_t i) -> char32_t {
        return littleEndian ? byteAt(s, i) | byteAt(s, i + 1) << 8 : byteAt(s, i) << 8 | byteAt(s, i + 1);
    };
    if (s.size() < 2) return {DecodeStatus::Incomplete, 0, 1};
    char32_t first = unit(0);
    if (first < 0xD800 || first > 0xDFFF) return {DecodeStatus::Ok, first, 2};
    if (first >= 0xDC00) return {};
    if (s.size() < 4) return {DecodeStatus::Incomplete, 0, 1};
    char32_t second = unit(2);
    if (second < 0xDC00 || second > 0xDFFF) return {};
    return {DecodeStatus::Ok, 0x10000 + ((first - 0xD800) << 10 | (second - 0xDC00)), 4};
}

// For each first byte of a two-byte code, the first run that starts at or after its codes: a
// code is looked for among its own first byte's runs and the one before them, not all runs.
using RunIndex = std::array<std::uint16_t, 257>;

RunIndex runIndex(const ByteTable& t) {
    RunIndex index{};
    std::size_t run = 0;
    for (std::uint32_t b = 0; b <= 256; ++b) {
        while (run < t.runs.size() && t.runs[run].first < b << 8) ++run;
        index[b] = static_cast<std::uint16_t>(run);
    }
    return index;
}

const RunIndex& runIndexOf(const ByteTable& t) {
    if (&t == &cp932Table) {
        static const RunIndex cp932 = runIndex(cp932Table);
        return cp932;
    }
    static const RunIndex eucJpMs = runIndex(eucJpMsTable);
    return eucJpMs;
}

char32_t tablePoint(const ByteTable& t, std::uint32_t code) {
    auto from = t.runs.begin(), to = t.runs.end();
    if (code <= 0xFFFF) {
        const RunIndex& index = runIndexOf(t);
        from += std::max(index[code >> 8], std::uint16_t{1}) - 1;
        to = t.runs.begin() + index[(code >> 8) + 1];
    }
    auto run = std::upper_bound(from, to, code, [](std::uint32_t c, const CodeRun& r) { return c < r.first; });
    if (run == from) return 0;
    --run;
    std::uint32_t i = code - run->first;
    if (i >= run->count) return 0;
    return run->linear ? run->base + i : t.points[run->base + i];
}

Decoded decodeTable(const ByteTable& t, std::string_view s) {
    std::uint8_t lead = byteAt(s, 0);
    std::size_t length = t.leadLength[lead];
    if (length == 0) return {};
    if (s.size() < length) {
        bool stillIncomplete = s.size() < 2 || (t.threeByteSecond[byteAt(s, 1) >> 5] >> (byteAt(s, 1) & 31) & 1);
        return {stillIncomplete ? DecodeStatus::Incomplete : DecodeStatus::Invalid, 0, 1};
    }
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < length; ++i) code = code << 8 | byteAt(s, i);
    char32_t point = tablePoint(t, code);
    if (point == 0 && code != 0) return {};
    return {DecodeStatus::Ok, point, length};
}

// The encoder: a code point's code found in place, by its bit and the bits below it, so that
// nothing is built before the first character is converted (a table by code point, filled on
// the first conversion, was most of what ran before main and 256 KB of fresh pages).
std::size_t encodedIndex(const ByteTable& t, char32_t point) {
    std::uint64_t word = t.encodedBits[point >> 6], bit = std::uint64_t{1} << (point & 63);
    return (word & bit) == 0 ? SIZE_MAX : t.encodedBefore[point >> 6] + std::popcount(word & (bit - 1));
}

// A table that keeps no codes has them read back from its decoder on first use, where a
// point's first code is its code unless listed otherwise.
std::vector<std::uint16_t> readBack(const ByteTable& t) {
    std::vector<std::uint16_t> codes(t.encodedBefore[1023] + std::popcount(t.encodedBits[1023]));
    for (auto run = t.runs.rbegin(); run != t.runs.rend(); ++run)
        for (std::uint32_t i = run->count; i-- > 0;) {
            std::uint32_t code = run->first + i;
            char32_t point = run->linear ? run->base + i : t.points[run->base + i];
            if (point == 0 && code != 0) continue;
            codes[encodedIndex(t, point)] = static_cast<std::uint16_t>(code > 0xFFFF ? code & 0x7FFF : code);
        }
    for (CodeException e : t.encodedExceptions) codes[encodedIndex(t, e.point)] = e.code;
    return codes;
}

std::span<const std::uint16_t> encodedCodes(const ByteTable& t) {
    if (!t.encodedCodes.empty()) return t.encodedCodes;
    // EUC-JP-MS's alone: only a terminal in EUC-JP encodes to it
    static const std::vector<std::uint16_t> eucJpMs = readBack(eucJpMsTable);
    return eucJpMs;
}

bool encodeTable(const ByteTable& t, char32_t point, std::string& out) {
    if (point > 0xFFFF) return false;
    std::size_t index = encodedIndex(t, point);
    if (index == SIZE_MAX) return false;
    std::uint16_t code = encodedCodes(t)[index];
    if (code <= 0xFF) {
        out += static_cast<char>(code);
    } else if (code < 0x8000) {
        out += '\x8F';
        out += static_cast<char>(code >> 8 | 0x80);
        out += static_cast<char>(code & 0xFF);
    } else {
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
    return true;
}

void appendUtf16(char32_t point, bool littleEndian, std::string& out) {
    auto unit = [&](char32_t u) {
        char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        out += littleEndian ? low : high;
        out += littleEndian ? high : low;
    };
    if (point < 0x10000) {
        unit(point);
    } else {
        unit(0xD800 + ((point - 0x10000) >> 10));
        unit(0xDC00 + ((point - 0x10000) & 0x3FF));
    }
}

std::string normalised(std::string_view name) {
    std::string s;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::optional<Encoding> encodingNamed(std::string_view name) {
    // clang-format off
    static const std::pair<const char*, Encoding> names[] = {
        {"UTF8", Encoding::Utf8}, {"UTF16LE", Encoding::Utf16Le}, {"UTF16BE", Encoding::Utf16Be},
        {"CP932", Encoding::Cp932}, {"SJIS", Encoding::Cp932}, {"SHIFTJIS", Encoding::Cp932},
        {"WINDOWS31J", Encoding::Cp932}, {"MSKANJI", Encoding::Cp932}, {"SJISWIN", Encoding::Cp932},
        {"SJISOPEN", Encoding::Cp932}, {"CSSHIFTJIS", Encoding::Cp932}, {"IBM943", Encoding::Cp932},
        {"EUCJP", Encoding::EucJpMs}, {"EUCJPMS", Encoding::EucJpMs}, {"EUCJPWIN", Encoding::EucJpMs},
        {"EUCJPOPEN", Encoding::EucJpMs}, {"UJIS", Encoding::EucJpMs}, {"CSEUCPKDFMTJAPANESE", Encoding::EucJpMs},
    };
    // clang-format on
    std::string n = normalised(name);
    for (auto [known, encoding] : names)
        if (n == known) return encoding;
    return std::nullopt;
}

Decoded decodeFirst(std::string_view text, Encoding from) {
    if (text.empty()) return {DecodeStatus::Incomplete, 0, 0};
    // ASCII is itself in every byte codeset here, and most of a drill's bytes are ASCII
    std::uint8_t first = byteAt(text, 0);
    if (first < 0x80 && from != Encoding::Utf16Le && from != Encoding::Utf16Be) return {DecodeStatus::Ok, first, 1};
    switch (from) {
    case Encoding::Cp932: return decodeTable(cp932Table, text);
    case Encoding::EucJpMs: return decodeTable(eucJpMsTable, text);
    case Encoding::Utf8: return decodeUtf8(text);
    case Encoding::Utf16Le: return decodeUtf16(text, true);
    case Encoding::Utf16Be: return decodeUtf16(text, false);
    }
    return {};
}

bool encodeChar(char32_t point, Encoding to, std::string& out) {
    if (point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    // glibc drops the tag characters, which only say what language a text is in, on the way
    // to a codeset that has no such thing
    bool tag = point >= 0xE0000 && point <= 0xE007F;
    switch (to) {
    case Encoding::Cp932: return tag || encodeTable(cp932Table, point, out);
    case Encoding::EucJpMs: return tag || encodeTable(eucJpMsTable, point, out);
    case Encoding::Utf8: appendUtf8(point, out); return true;
    case Encoding::Utf16Le: appendUtf16(point, true, out); return true;
    case Encoding::Utf16Be: appendUtf16(point, false, out); return true;
    }
    return false;
}

Converted convertText(std::string_view text, Encoding from, Encoding to) {
    Converted result;
    result.text.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        Decoded d = decodeFirst(text.substr(at), from);
        if (d.status != DecodeStatus::Ok || !encodeChar(d.point, to, result.text)) {
            result.ok = false;
            result.incomplete = d.status == DecodeStatus::Incomplete;
            result.failedAt = at;
            return result;
        }
        at += d.length;
    }
    result.failedAt = text.size();
    return result;
}

std::string convertLossy(std::string_view text, Encoding from, Encoding to) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        Decoded d = decodeFirst(text.substr(at), from);
        if (d.status == DecodeStatus::Ok && encodeChar(d.point, to, out)) {
            at += d.length;
            continue;
        }
        std::size_t skip = d.status == DecodeStatus::Ok ? d.length : 1;
        if (d.status != DecodeStatus::Ok && from == Encoding::Utf8)
            while (skip < 4 && at + skip < text.size() && continuation(text[at + skip])) ++skip;
        out += '?';
        at += skip;
    }
    return out;
}

void appendUtf8(char32_t cp, std::string& out) {
    auto add = [&out](char32_t v) { out += static_cast<char>(v); };
    if (cp < 0x80) {
        add(cp);
    } else if (cp < 0x800) {
        add(0xC0 | cp >> 6), add(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        add(0xE0 | cp >> 12), add(0x80 | (cp >> 6 & 0x3F)), add(0x80 | (cp & 0x3F));
    } else {
        add(0xF0 | cp >> 18), add(0x80 | (cp >> 12 & 0x3F)), add(0x80 | (cp >> 6 & 0x3F)), add(0x80 | (cp & 0x3F));
    }
}

std::size_t wholeUtf8Prefix(std::string_view text) {
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        auto byte = static_cast<std::uint8_t>(text[text.size() - back]);
        if (byte < 0x80) break;
        if (byte < 0xC0) continue;  // a continuation byte: the lead is further back
        return utf8SequenceLength(byte) > back ? text.size() - back : text.size();
    }
    return text.size();
}

}  // namespace tvk::text
