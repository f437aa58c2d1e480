#include "engine/problem_encoding.h"

#include <algorithm>

#include "machine/text_conversion.h"
#include "platform/sjis_bytes.h"

namespace tvk::engine {

namespace {

// Weights of characters by how often Japanese teaching text holds them.
constexpr double Common = 1.0;      // kana, Japanese punctuation, full-width letters and digits
constexpr double Kanji = 0.9;       // JIS level 1, or any kanji in UTF-8
constexpr double HalfKana = 0.6;    // half-width katakana
constexpr double Uncommon = 0.4;    // Cyrillic, box drawing, circled numbers
constexpr double Rare = 0.3;        // JIS level 2 kanji; a lone accented letter or symbol
constexpr double Stray = 0.2;       // half-width punctuation, IBM extensions, other symbols
constexpr double LatinWord = 0.8;   // an accented or Greek/Cyrillic letter beside another letter
// A UTF-8 character of three bytes or more is itself a sign of UTF-8: Shift-JIS text forms
// one only where a level-2 kanji is followed by a half-width katakana.
constexpr double LongUtf8 = 0.6;

// Another reading must beat Shift-JIS by this much to take the file from it.
constexpr double Margin = 0.1;

bool between(unsigned v, unsigned lo, unsigned hi) { return v >= lo && v <= hi; }

struct Tally {
    double sum = 0;
    int count = 0;
    void add(double w) {
        sum += w;
        ++count;
    }
    double mean() const { return count == 0 ? 0 : sum / count; }
};

double halfWidth(unsigned b) { return b <= 0xA5 ? Stray : HalfKana; }  // 。「」、・ alone are stray

double sjisScore(std::string_view t) {
    Tally tally;
    for (std::size_t i = 0; i < t.size(); ++i) {
        auto b = static_cast<unsigned char>(t[i]);
        if (b < 0x80) continue;
        if (between(b, 0xA1, 0xDF)) {
            tally.add(halfWidth(b));
            continue;
        }
        if (!platform::isSjisLeadByte(b) || i + 1 >= t.size()) return -1;
        auto trail = static_cast<unsigned char>(t[++i]);
        if (!platform::canFollowSjisLead(trail)) return -1;
        double w = between(b, 0x81, 0x83)   ? Common
                   : b == 0x84 || b == 0x87 ? Uncommon
                   : between(b, 0x88, 0x98) ? Kanji
                   : between(b, 0x99, 0xEA) ? Rare
                   : between(b, 0xED, 0xEE) || between(b, 0xFA, 0xFC) ? Stray
                                                                       : 0;
        tally.add(w);
    }
    return tally.mean();
}

double eucScore(std::string_view t) {
    Tally tally;
    int kana = 0, kanji1 = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        auto b = static_cast<unsigned char>(t[i]);
        if (b < 0x80) continue;
        auto next = [&](unsigned lo, unsigned hi) {
            return i + 1 < t.size() && between(static_cast<unsigned char>(t[i + 1]), lo, hi);
        };
        if (b == 0x8E && next(0xA1, 0xDF)) {
            tally.add(halfWidth(static_cast<unsigned char>(t[++i])));
        } else if (b == 0x8F && next(0xA1, 0xFE) && i + 2 < t.size()) {
            i += 2;
            tally.add(Stray);
        } else if (between(b, 0xA1, 0xFE) && next(0xA1, 0xFE)) {
            ++i;
            if (b == 0xA4 || b == 0xA5) ++kana;
            if (between(b, 0xB0, 0xCF)) {
                ++kanji1;  // weighed below
                continue;
            }
            tally.add(b == 0xA1 || b == 0xA3 || b == 0xA4 || b == 0xA5 ? Common
                      : b == 0xA2                                    ? Stray
                      : between(b, 0xA6, 0xAD)                        ? Uncommon
                      : between(b, 0xD0, 0xF4)                        ? Rare
                                                                      : 0);
        } else {
            return -1;
        }
    }
    // Pairs of half-width katakana read as level-1 kanji in EUC-JP: without a kana beside
    // them such kanji are no sign of EUC-JP.
    for (int k = 0; k < kanji1; ++k) tally.add(kana > 0 ? Kanji : Rare);
    return tally.mean();
}

// The code points of strict UTF-8 (no overlong forms, surrogates or values past U+10FFFF);
// false when the text is not that.
bool utf8CodePoints(std::string_view s, std::u32string& out) {
    for (std::size_t i = 0; i < s.size();) {
        machine::Decoded d = machine::decodeFirst(s.substr(i), machine::Encoding::Utf8);
        if (d.status != machine::DecodeStatus::Ok) return false;
        out.push_back(d.point);
        i += d.length;
    }
    return true;
}

bool isForeignLetter(char32_t c) {
    return (between(c, 0xC0, 0x24F) && c != 0xD7 && c != 0xF7) || between(c, 0x370, 0x4FF);
}
bool isLetter(char32_t c) { return between(c, 'A', 'Z') || between(c, 'a', 'z') || isForeignLetter(c); }

double utf8Score(std::string_view t) {
    std::u32string cps;
    if (!utf8CodePoints(t, cps)) return -1;
    Tally tally;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        char32_t c = cps[i];
        if (c < 0x80) continue;
        bool inWord = (i > 0 && isLetter(cps[i - 1])) || (i + 1 < cps.size() && isLetter(cps[i + 1]));
        tally.add(between(c, 0x3000, 0x30FF) || between(c, 0xFF01, 0xFF5E)                        ? Common
                  : between(c, 0x4E00, 0x9FFF) || between(c, 0x3400, 0x4DBF) || between(c, 0xF900, 0xFAFF) ? Kanji
                  : between(c, 0xFF61, 0xFF9F)                                                     ? HalfKana
                  : isForeignLetter(c)                                                             ? (inWord ? LatinWord : Rare)
                  : between(c, 0xA0, 0xBF)                                                         ? Rare
                  : c >= 0x800                                                                     ? LongUtf8
                                                                                                   : Stray);
    }
    return tally.mean();
}

// Valid where every character converts: the tables know which code points are defined.
bool decodes(std::string_view t, machine::Encoding from) {
    return machine::convertText(t, from, machine::Encoding::Utf8).ok;
}

std::size_t firstBadSjisByte(std::string_view t) {
    machine::Converted c = machine::convertText(t, machine::Encoding::Cp932, machine::Encoding::Utf8);
    return c.ok ? t.size() : c.failedAt;
}

}  // namespace

double readingScore(std::string_view text, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::ShiftJis: return decodes(text, machine::Encoding::Cp932) ? sjisScore(text) : -1;
        case TextEncoding::EucJp: return decodes(text, machine::Encoding::EucJpMs) ? eucScore(text) : -1;
        case TextEncoding::Utf8: return utf8Score(text);
        case TextEncoding::None: break;
    }
    return -1;
}

EncodingGuess guessEncoding(std::string_view text) {
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return {TextEncoding::ShiftJis};

    double sjis = readingScore(text, TextEncoding::ShiftJis);
    double utf8 = readingScore(text, TextEncoding::Utf8);
    double euc = readingScore(text, TextEncoding::EucJp);
    TextEncoding other = utf8 >= euc ? TextEncoding::Utf8 : TextEncoding::EucJp;
    double best = std::max(utf8, euc);
    if (sjis >= 0 && best <= sjis + Margin) return {TextEncoding::ShiftJis};
    if (best >= 0) return {other};
    return {TextEncoding::None, firstBadSjisByte(text)};
}

bool looksLikeBomlessUtf16(std::string_view bytes) {
    for (bool littleEndian : {true, false}) {
        machine::Converted c = machine::convertText(
            bytes, littleEndian ? machine::Encoding::Utf16Le : machine::Encoding::Utf16Be, machine::Encoding::Utf8);
        if (!c.ok || c.text.find('\0') != std::string::npos) continue;
        // A drill has a title, a label and a question, and ASCII in every line: line ends,
        // delimiters, answer keys. Other bytes with NULs read so make odd characters instead.
        std::size_t units = bytes.size() / 2, ascii = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            auto high = static_cast<unsigned char>(bytes[littleEndian ? i + 1 : i]);
            auto low = static_cast<unsigned char>(bytes[littleEndian ? i : i + 1]);
            ascii += high == 0 && low < 0x80 ? 1 : 0;
        }
        auto lines = std::count(c.text.begin(), c.text.end(), '\n');
        if (lines >= 3 && ascii * 5 >= units) return true;
    }
    return false;
}

}  // namespace tvk::engine
