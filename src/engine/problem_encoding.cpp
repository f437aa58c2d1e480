#include "engine/problem_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/reading_weights.h"
#include "machine/sjis.h"
#include "text/text_conversion.h"

namespace tvk::engine {

namespace {

bool between(char32_t v, char32_t lo, char32_t hi) { return v >= lo && v <= hi; }

// ---- the readings: what characters each encoding makes of the bytes

struct Char {
    char32_t cp;
    std::uint8_t bytes;  // how many of the file's bytes it takes
    bool rareKanji;  // a kanji beyond JIS level 1
    std::uint8_t lead;  // Shift-JIS: the first byte of a double-byte character
    std::uint8_t trail;
};

struct Reading {
    bool valid = true;
    std::size_t badAt = 0;  // not valid: the first byte that fails
    std::vector<Char> chars;
};

// The converter's tables decide what is valid and what each character is. Kanji are rare
// past JIS level 1, where Shift-JIS's level 2 starts.
Reading readingOf(std::string_view s, TextEncoding encoding) {
    using text::Encoding;
    Encoding from = encoding == TextEncoding::ShiftJis ? Encoding::Cp932
                    : encoding == TextEncoding::EucJp  ? Encoding::EucJpMs
                                                       : Encoding::Utf8;
    Reading r;
    r.chars.reserve(s.size());
    std::string sjis;
    for (std::size_t i = 0; i < s.size();) {
        text::Decoded d = text::decodeFirst(s.substr(i), from);
        // EUC-JP's table takes the C1 control codes, which no text holds.
        if (d.status != text::DecodeStatus::Ok || (from == Encoding::EucJpMs && between(d.point, 0x80, 0x9F)))
            return {false, i, {}};
        auto lead = static_cast<unsigned char>(s[i]);
        auto trail = d.length > 1 ? static_cast<unsigned char>(s[i + 1]) : 0u;
        if (from != Encoding::Cp932 && d.point >= 0x80) {
            sjis.clear();
            bool has = text::encodeChar(d.point, Encoding::Cp932, sjis) && sjis.size() == 2;
            lead = has ? static_cast<unsigned char>(sjis[0]) : 0xFF;
            trail = has ? static_cast<unsigned char>(sjis[1]) : 0xFF;
        }
        r.chars.push_back({d.point, static_cast<std::uint8_t>(d.length), (lead << 8 | trail) >= 0x989F,
                           static_cast<std::uint8_t>(from == Encoding::Cp932 ? lead : 0),
                           static_cast<std::uint8_t>(from == Encoding::Cp932 ? trail : 0)});
        i += d.length;
    }
    return r;
}

// ---- kana: which runs a Japanese word can make

bool isHalfKana(char32_t c) { return between(c, 0xFF66, 0xFF9F); }  // letters, ｰ and the two marks
bool isHalfPunct(char32_t c) { return between(c, 0xFF61, 0xFF65); }  // ｡｢｣､･
bool isHiragana(char32_t c) { return between(c, 0x3041, 0x3096); }
bool isKatakana(char32_t c) { return between(c, 0x30A1, 0x30FA) || c == 0x30FC; }
bool isKanji(char32_t c) {
    return between(c, 0x4E00, 0x9FFF) || between(c, 0x3400, 0x4DBF) || between(c, 0xF900, 0xFAFF) || c == 0x3005;
}

// ｦ to ﾝ as full-width katakana, so that both widths go by one set of rules.
constexpr std::u32string_view HalfToFull =
    U"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";

char32_t asKatakana(char32_t c) {
    if (between(c, 0xFF66, 0xFF9D)) return HalfToFull[c - 0xFF66];
    if (isHiragana(c)) return c + 0x60;
    return c;
}

bool among(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

constexpr char32_t Voiced = 0xFF9E, SemiVoiced = 0xFF9F;

// The kana that may stand right before a small one, or a voiced mark, as words of real text
// have them (ツァー, モーツァルト, カンツォーネ, フロッピィ). ン, ー and small kana at the start of
// a word: no Japanese word has them.
bool followsWell(char32_t kana, char32_t before) {
    struct Rule {
        std::u32string_view kana, after;
    };
    // clang-format off
    static constexpr Rule Rules[] = {
        {U"ャュョ", U"キシチニヒミリギジヂビピテデフヴ"},
        {U"ァ", U"クグフヴウツジ"},
        {U"ィ", U"ウクグスズツテデフヴピ"},
        {U"ゥ", U"トドフデ"},
        {U"ェ", U"イウキクグシジチツテデニヒビピフミリヴ"},
        {U"ォ", U"ウクグフヴツワ"},
        {U"ヮ", U"クグ"},
        {U"\uFF9E", U"ウカキクケコサシスセソタチツテトハヒフヘホ"},
        {U"\uFF9F", U"ハヒフヘホ"},
    };
    // clang-format on
    for (const Rule& rule : Rules)
        if (among(kana, rule.kana)) return before != 0 && among(before, rule.after);
    if (among(kana, U"ッーン")) return before != 0;
    return true;
}

// The kana a mark makes of the one before it: ｳﾞ is ヴ, ﾋﾟ is ピ, as the rules above spell them.
char32_t marked(char32_t kana, char32_t mark) {
    if (kana == U'ウ') return U'ヴ';
    return kana + (mark == Voiced ? 1 : 2);
}

// Whether every kana of a katakana run (of either width) follows well; `before` of the first is 0.

bool katakanaRunHolds(const std::vector<Char>& t, std::size_t from, std::size_t to) {
    char32_t base = 0;  // the letter before, with its mark
    for (std::size_t i = from; i < to; ++i) {
        char32_t k = t[i].cp == Voiced || t[i].cp == SemiVoiced ? t[i].cp : asKatakana(t[i].cp);
        bool mark = k == Voiced || k == SemiVoiced;
        if (!followsWell(k, mark ? (i > from ? asKatakana(t[i - 1].cp) : 0) : base)) return false;
        base = mark ? marked(base, k) : k;
    }
    return true;
}

bool isAsciiAlnum(char32_t c) { return between(c, '0', '9') || between(c, 'A', 'Z') || between(c, 'a', 'z'); }
bool isLatinLetter(char32_t c) { return between(c, 0xC0, 0x24F) && c != 0xD7 && c != 0xF7; }
bool isGreekOrCyrillic(char32_t c) { return between(c, 0x370, 0x4FF); }
bool isLetter(char32_t c) {
    return between(c, 'A', 'Z') || between(c, 'a', 'z') || isLatinLetter(c) || isGreekOrCyrillic(c);
}
enum class Script { Latin, Greek, Cyrillic };
Script scriptOf(char32_t letter) {
    return between(letter, 0x370, 0x3FF)   ? Script::Greek
           : between(letter, 0x400, 0x4FF) ? Script::Cyrillic
                                           : Script::Latin;
}

// ---- the weights

// clang-format off
constexpr double Kana = 1.0;          // kana, Japanese punctuation, full-width letters and digits
constexpr double Kanji = 0.9;         // JIS level 1
constexpr double RareKanji = 0.3;     // JIS level 2 and beyond
constexpr double KanjiAlone = 0.45;   // kanji in a text of many and no kana
constexpr double KanjiFew = 0.55;     // three to eight, and no kana
constexpr double KanjiTwo = 0.6;      // one or two, and no kana
constexpr double HalfWord = 0.75;     // half-width katakana in a run of three or more a word can make
constexpr double HalfMarked = 0.85;   // ... with a voiced mark or a small kana in its place
constexpr double HalfGlued = 0.6;     // the same run, glued to Latin letters or digits
constexpr double HalfShort = 0.6;     // a run of one or two
constexpr double Sign = 0.8;          // a Latin-1 sign beside digits or letters, a letter in a word
constexpr double LoneSign = 0.6;      // ... standing alone
constexpr double LoneLetter = 0.4;
constexpr double Symbol = 0.8;        // dashes, quotes, arrows, shapes, stars as Japanese text has them
constexpr double Uncommon = 0.5;      // box drawing, enclosed and squared forms, Greek alone
constexpr double LongUtf8 = 0.6;      // at least: three bytes of valid UTF-8 are themselves a sign of it
constexpr double Odd = 0.2;           // IPA, modifier letters, other scripts
constexpr double Wrong = 0.1;         // what only a misreading gives: kana no word has, control codes
constexpr double Private = -1;        // the user-defined area: no drill holds it, it outweighs a word
// clang-format on

// Kanji with no kana around them: short titles have them; text of many such kanji is what
// pairs of half-width katakana make when read as EUC-JP.
double kanjiWeight(int kanji, int kana, int all) {
    double share = all == 0 ? 0 : static_cast<double>(kana) / all;
    constexpr double Japanese = 0.3;  // a share of kana that Japanese text has at least
    if (share >= Japanese) return Kanji;
    double alone = kanji <= 2 ? KanjiTwo : kanji <= 8 ? KanjiFew : KanjiAlone;
    return alone + (Kanji - alone) * share / Japanese;
}

std::optional<double> symbolWeight(char32_t c) {
    // clang-format off
    struct Range { char32_t lo, hi; double weight; };
    static constexpr Range Ranges[] = {
        {0x2010, 0x206F, Symbol},    // dashes, quotes, ‥ … ※
        {0x2100, 0x21FF, Symbol},    // ℃ № Ⅰ, arrows
        {0x2200, 0x22FF, 0.7},       // mathematics
        {0x2300, 0x23FF, Uncommon},
        {0x2460, 0x24FF, 0.7},       // ① ...
        {0x2500, 0x259F, Uncommon},  // box drawing
        {0x25A0, 0x25FF, 0.9},       // ○ ● □ ■ △ ▲
        {0x2600, 0x26FF, Symbol},    // ★ ☆ ♪
        {0x3200, 0x33FF, Uncommon},  // ㈱ ㍉
        {0xFFE0, 0xFFE5, 0.9},       // ￠ ￡ ￢ ￣ ￤ ￥
        {0xE000, 0xF8FF, Private},   // Shift-JIS's and EUC-JP's user-defined characters
    };
    // clang-format on
    for (const Range& r : Ranges)
        if (between(c, r.lo, r.hi)) return r.weight;
    return std::nullopt;
}

double score(const std::vector<Char>& t, TextEncoding encoding) {
    int kanji = 0, kana = 0, all = 0;
    for (const Char& c : t) {
        if (c.cp < 0x80) continue;
        ++all;
        kanji += isKanji(c.cp);
        kana += isHiragana(c.cp) || isKatakana(c.cp) || between(c.cp, 0x3000, 0x303F) || between(c.cp, 0xFF01, 0xFF5E);
    }
    const double kanjiW = kanjiWeight(kanji, kana, all);
    auto cpAt = [&](std::size_t i, int step) -> char32_t {
        auto j = static_cast<std::ptrdiff_t>(i) + step;
        return j < 0 || j >= static_cast<std::ptrdiff_t>(t.size()) ? 0 : t[static_cast<std::size_t>(j)].cp;
    };

    std::vector<double> w(t.size(), -1);
    // Runs of half-width katakana, weighed as a whole.
    for (std::size_t i = 0; i < t.size();) {
        if (!isHalfKana(t[i].cp)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < t.size() && isHalfKana(t[end].cp)) ++end;
        bool glued = isAsciiAlnum(cpAt(i, -1)) || isAsciiAlnum(cpAt(end - 1, 1));
        // a mark or a small kana where a word has it: bytes that are something else seldom do so
        bool marked =
            std::any_of(t.begin() + static_cast<std::ptrdiff_t>(i), t.begin() + static_cast<std::ptrdiff_t>(end),
                        [](const Char& k) { return among(asKatakana(k.cp), U"ァィゥェォャュョ") || k.cp >= Voiced; });
        double weight = !katakanaRunHolds(t, i, end) ? Wrong
                        : end - i <= 2               ? (glued ? Wrong : HalfShort)
                        : glued                      ? HalfGlued
                        : marked                     ? HalfMarked
                                                     : HalfWord;
        std::fill(w.begin() + static_cast<std::ptrdiff_t>(i), w.begin() + static_cast<std::ptrdiff_t>(end), weight);
        i = end;
    }
    double sum = 0, bytes = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const Char& ch = t[i];
        char32_t c = ch.cp, before = cpAt(i, -1), after = cpAt(i, 1);
        if (c < 0x80) continue;
        double weight = w[i];
        if (weight >= 0) {
        } else if (isHalfPunct(c)) {
            // as much as the kana beside it; alone, a sign of nothing Japanese
            double beside = std::max(i > 0 ? w[i - 1] : -1.0, i + 1 < t.size() ? w[i + 1] : -1.0);
            weight = beside >= 0 ? beside : Odd;
        } else if (isHiragana(c) || isKatakana(c)) {
            // a small kana after a kanji or a kana that takes none
            bool small = among(asKatakana(c), U"ァィゥェォャュョヮ");
            weight =
                !small || followsWell(asKatakana(c), isHiragana(before) || isKatakana(before) ? asKatakana(before) : 0)
                    ? Kana
                    : Odd;
        } else if (between(c, 0x3000, 0x303F) || between(c, 0xFF01, 0xFF5E) || c == 0x309B || c == 0x309C) {
            weight = Kana;
        } else if (isKanji(c)) {
            // pairs of half-width katakana in EUC-JP, read as Shift-JIS: kanji of one row
            bool eucKana = encoding == TextEncoding::ShiftJis && ch.lead == 0x8E && between(ch.trail, 0xA1, 0xDF);
            auto alsoEucKana = [&](int step) {
                auto j = static_cast<std::ptrdiff_t>(i) + step;
                if (j < 0 || j >= static_cast<std::ptrdiff_t>(t.size())) return false;
                const Char& o = t[static_cast<std::size_t>(j)];
                return o.lead == 0x8E && between(o.trail, 0xA1, 0xDF);
            };
            // UTF-8 has no short form that reads as kanji: no kanji in it are a misreading
            weight = eucKana && (alsoEucKana(-1) || alsoEucKana(1)) ? Wrong
                     : ch.rareKanji                                 ? RareKanji
                     : encoding == TextEncoding::Utf8               ? Kanji
                                                                    : kanjiW;
        } else if (between(c, 0x80, 0x9F)) {
            weight = 0;
        } else if (between(c, 0xA0, 0xBF) || c == 0xD7 || c == 0xF7) {
            // 20°C, §3, a×b, and 6 ÷ 3 with a space between
            auto word = [&](int step) {
                char32_t n = cpAt(i, step);
                if (n == ' ') n = cpAt(i, 2 * step);
                return isAsciiAlnum(n) || isLetter(n);
            };
            weight = word(-1) || word(1) ? Sign : LoneSign;
        } else if (isLatinLetter(c) || isGreekOrCyrillic(c)) {
            // a word of one script, or a letter beside a digit: ƼϽ is no word
            auto fits = [&](char32_t n) { return between(n, '0', '9') || (isLetter(n) && scriptOf(n) == scriptOf(c)); };
            bool inWord = fits(before) || fits(after);
            weight = inWord ? Sign : isGreekOrCyrillic(c) ? Uncommon : LoneLetter;
        } else if (auto s = symbolWeight(c)) {
            weight = *s;
        } else {
            weight = Odd;
        }
        if (encoding == TextEncoding::Utf8 && ch.bytes >= 3) weight = std::max(weight, LongUtf8);
        sum += weight * ch.bytes;
        bytes += ch.bytes;
    }
    return bytes == 0 ? 0 : std::max(0.0, sum / bytes);  // 0 and up: below 0 is no reading
}

// ---- bytes that are both half-width katakana and kanji

// EUC-JP kanji alone whose bytes lie in A1 to DF read as half-width katakana in Shift-JIS,
// where the kanji are of JIS level 1, or as katakana and a kanji of level 2 where a byte is
// higher: 出版社 is also ｽﾐﾈﾇｼﾒ, and Shift-JIS ﾓｰﾂｧﾙﾄ is also EUC-JP 唹則拂 (two of level 2).
// Both readings hold, and the rules of the kana cannot tell them apart; how common each kanji
// is, and each katakana after the one before in real words, can. The costs of a word in each
// reading, word by word: a kanji standing alone against two katakana tells too little to count.
struct Lean {
    int nats = 0;  // how much likelier the kanji are; below 0, the katakana
    int kanji = 0;  // of the words that count
};

// One word's reading in Shift-JIS: half-width katakana, perhaps with kanji among them, as a
// katakana word or as Japanese written in katakana, whichever it is likelier to be.
std::optional<int> katakanaCost(std::string_view word) {
    Reading r = readingOf(word, TextEncoding::ShiftJis);
    if (!r.valid) return std::nullopt;
    std::optional<int> cheapest;
    for (HalfKanaText kind : {HalfKanaText::Loanword, HalfKanaText::Sentence}) {
        int cost = 1;  // which of the two: a nat, near enough to ln 2
        char32_t before = 0;  // 0: the edge of the word
        bool halfWidth = false;
        for (const Char& c : r.chars) {
            if (isHalfKana(c.cp) || isHalfPunct(c.cp)) {
                cost += halfKanaCost(before, c.cp, kind);
                before = c.cp;
                halfWidth = true;
                continue;
            }
            if (!isKanji(c.cp)) return std::nullopt;
            if (before != 0) cost += halfKanaCost(before, 0, kind);
            before = 0;
            cost += kanjiCost(c.cp, c.rareKanji);
        }
        if (!halfWidth) return std::nullopt;
        cost += before != 0 ? halfKanaCost(before, 0, kind) : 0;
        cheapest = std::min(cheapest.value_or(cost), cost);
    }
    return cheapest;
}

std::optional<Lean> kanjiOverKana(std::string_view text) {
    Reading euc = readingOf(text, TextEncoding::EucJp);
    if (!euc.valid) return std::nullopt;
    Lean lean;
    std::size_t at = 0;
    for (std::size_t i = 0; i < euc.chars.size();) {
        if (euc.chars[i].cp < 0x80) {
            at += euc.chars[i++].bytes;
            continue;
        }
        std::size_t from = at;
        int kanji = 0, count = 0;
        for (; i < euc.chars.size() && euc.chars[i].cp >= 0x80; at += euc.chars[i++].bytes) {
            if (!isKanji(euc.chars[i].cp)) return std::nullopt;
            kanji += kanjiCost(euc.chars[i].cp, euc.chars[i].rareKanji);
            ++count;
        }
        std::optional<int> kana = katakanaCost(text.substr(from, at - from));
        if (!kana) return std::nullopt;
        if (count < 2) continue;
        lean.nats += *kana - kanji;
        lean.kanji += count;
    }
    if (lean.kanji == 0) return std::nullopt;
    return lean;
}

// A lean of at least this many nats (some 150 to 1) is sure; a closer one leaves both readings.
constexpr int SureLean = 5;
bool isSure(const Lean& lean) { return std::abs(lean.nats) >= SureLean; }

// A reading must weigh this much more than another to take the file from it.
constexpr double Margin = 0.05;
// A reading that weighs at least this, and within Near of the one taken, stays plausible.
constexpr double Plausible = 0.55;
constexpr double Near = 0.15 + 1e-9;

// Shift-JIS is the drill's own, UTF-8 what editors write today, EUC-JP from old Unix machines.
constexpr TextEncoding Readings[] = {TextEncoding::ShiftJis, TextEncoding::Utf8, TextEncoding::EucJp};

std::size_t lineStart(std::string_view text, std::size_t at) {
    std::size_t nl = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
    return nl == std::string_view::npos ? 0 : nl + 1;
}

// A line as a reading gives it, in Shift-JIS and short enough to quote.
std::string asShiftJis(std::string_view line, TextEncoding encoding) {
    using text::Encoding;
    Encoding from = encoding == TextEncoding::ShiftJis ? Encoding::Cp932
                    : encoding == TextEncoding::EucJp  ? Encoding::EucJpMs
                                                       : Encoding::Utf8;
    constexpr std::size_t Quoted = 40;
    return std::string(machine::sjisFit(text::convertLossy(line, from, Encoding::Cp932), Quoted));
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Where a text that `held` reads up to `badAt` leaves it: a line before may hold in it and yet
// begin what another reading takes, and reads better so (Shift-JIS takes much of UTF-8 text).
// The first line of the stretch that another reading holds through the line that fails, where
// it weighs clearly more there; otherwise the byte that fails.
std::size_t leavesAt(std::string_view text, TextEncoding held, std::size_t badAt) {
    std::size_t end = text.find('\n', badAt);
    end = end == std::string_view::npos ? text.size() : end + 1;
    std::size_t failing = lineStart(text, badAt), found = badAt;
    for (TextEncoding other : Readings) {
        if (other == held) continue;
        std::size_t from = failing;
        if (!readingOf(text.substr(from, end - from), other).valid) continue;
        while (from > 0) {
            std::size_t previous = lineStart(text, from - 1);
            if (!readingOf(text.substr(previous, from - previous), other).valid) break;
            from = previous;
        }
        while (from < failing && isAscii(text.substr(from, text.find('\n', from) - from)))
            from = text.find('\n', from) + 1;
        if (from >= failing || from >= found) continue;
        std::string_view stretch = text.substr(from, failing - from);
        Reading theirs = readingOf(stretch, other), ours = readingOf(stretch, held);
        if (score(theirs.chars, other) > score(ours.chars, held) + Margin) found = from;
    }
    return found;
}

}  // namespace

double readingScore(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::None) return -1;
    Reading r = readingOf(text, encoding);
    return r.valid ? score(r.chars, encoding) : -1;
}

EncodingGuess guessEncoding(std::string_view text) {
    if (isAscii(text)) return {};

    std::array<double, 3> scores{};
    std::array<std::size_t, 3> badAt{};
    for (std::size_t k = 0; k < 3; ++k) {
        Reading r = readingOf(text, Readings[k]);
        scores[k] = r.valid ? score(r.chars, Readings[k]) : -1;
        badAt[k] = r.valid ? text.size() : r.badAt;
    }
    // In the order of how often drills come so: a later reading must weigh clearly more than
    // every earlier one to take the file.
    std::size_t best = 0;
    double before = scores[0];
    for (std::size_t k = 1; k < 3; ++k) {
        if (scores[k] >= 0 && (before < 0 || scores[k] > before + Margin)) best = k;
        before = std::max(before, scores[k]);
    }
    // Kanji or half-width katakana: told by how common they are, not by the weights above. UTF-8
    // that holds (Latin signs and letters) stays as the weights have it.
    constexpr std::size_t ShiftJisAt = 0, EucJpAt = 2;
    std::optional<Lean> lean;
    if (best != 1 && scores[ShiftJisAt] >= 0 && scores[EucJpAt] >= 0) lean = kanjiOverKana(text);
    if (lean) best = lean->nats > 0 ? EucJpAt : ShiftJisAt;
    EncodingGuess guess;
    if (scores[best] < 0) {
        // No reading holds: the one that holds furthest names where the text leaves it.
        std::size_t furthest = 0;
        for (std::size_t k = 1; k < 3; ++k)
            if (badAt[k] > badAt[furthest]) furthest = k;
        guess.encoding = TextEncoding::None;
        guess.heldBy = Readings[furthest];
        guess.badAt = leavesAt(text, Readings[furthest], badAt[furthest]);
        std::string_view before = text.substr(0, lineStart(text, guess.badAt));
        guess.changes = !isAscii(before);
        return guess;
    }
    guess.encoding = Readings[best];
    std::size_t second = best;
    std::size_t other = best == EucJpAt ? ShiftJisAt : EucJpAt;
    if (lean && !isSure(*lean)) second = other;
    for (std::size_t k = 0; k < 3 && second == best; ++k) {
        if (k == best || (lean && k == other) || scores[k] < Plausible || scores[k] < scores[best] - Near) continue;
        if (second == best || scores[k] > scores[second]) second = k;
    }
    if (second != best) {
        guess.alternative = Readings[second];
        std::size_t apart = 0;
        while (static_cast<unsigned char>(text[apart]) < 0x80) ++apart;
        std::size_t from = lineStart(text, apart), end = std::min(text.find('\n', apart), text.size());
        guess.apartLine =
            static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(from), '\n')) + 1;
        std::string_view line = text.substr(from, end - from);
        guess.takenText = asShiftJis(line, guess.encoding);
        guess.alternativeText = asShiftJis(line, guess.alternative);
    }
    return guess;
}

const char* encodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::ShiftJis: return "シフトJIS";
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::EucJp: return "EUC-JP";
    case TextEncoding::None: break;
    }
    return "";
}

bool looksLikeBomlessUtf16(std::string_view bytes) {
    for (bool littleEndian : {true, false}) {
        text::Converted c = text::convertText(bytes, littleEndian ? text::Encoding::Utf16Le : text::Encoding::Utf16Be,
                                              text::Encoding::Utf8);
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
