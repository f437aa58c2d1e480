/*
 * Holds text conversion to fixed byte strings first: known encodings, the position and cause of
 * failures, and the marks of lossy conversion. Exhaustive walks then compare decoding and encoding
 * with glibc's iconv, whose wrapper answers in the same Converted struct so that results compare
 * field by field; builds without it get a stub that makes those tests skip. The last test needs no
 * iconv, since it sets the encoder and the decoder against each other. Both decoding walks grow a
 * byte string one byte at a time for as long as it counts as incomplete, which reaches the
 * multi-byte codes without trying all combinations.
 */
#include "text/text_conversion.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The tables come from glibc's iconv; another libc's (emscripten's musl) has tables of its own.
#if defined(__GLIBC__) && __has_include(<iconv.h>)
#include <iconv.h>
#define TVK_HAVE_ICONV 1
#endif

namespace tvk::text {
namespace {

using namespace std::string_literals;

TEST(TextConversion, CodesetNames) {
    const std::pair<const char*, std::optional<Encoding>> names[] = {
        {"UTF-8", Encoding::Utf8},       {"utf8", Encoding::Utf8},         {"UTF-16LE", Encoding::Utf16Le},
        {"UTF-16BE", Encoding::Utf16Be}, {"CP932", Encoding::Cp932},       {"Shift_JIS", Encoding::Cp932},
        {"SJIS", Encoding::Cp932},       {"Windows-31J", Encoding::Cp932}, {"EUC-JP", Encoding::EucJpMs},
        {"eucJP-ms", Encoding::EucJpMs}, {"ISO-8859-1", std::nullopt},     {"", std::nullopt},
    };
    for (auto [name, encoding] : names) EXPECT_EQ(encodingNamed(name), encoding) << name;
}

// What the emscripten converter once made '*' of: each has a form in every codeset of ours.
TEST(TextConversion, CharactersOutsideJisX0208RoundTrip) {
    const std::string utf8 = "～①髙Ⅰ∵";
    Converted sjis = convertText(utf8, Encoding::Utf8, Encoding::Cp932);
    ASSERT_TRUE(sjis.ok);
    // Two bytes a character here. In the EUC form below, the third character takes three, 8F F4
    // FB.
    EXPECT_EQ(sjis.text, "\x81\x60\x87\x40\xFB\xFC\x87\x54\x81\xE6");
    Converted euc = convertText(utf8, Encoding::Utf8, Encoding::EucJpMs);
    ASSERT_TRUE(euc.ok);
    EXPECT_EQ(euc.text, "\xA1\xC1\xAD\xA1\x8F\xF4\xFB\xAD\xB5\xA2\xE8");
    for (Encoding e : {Encoding::Cp932, Encoding::EucJpMs, Encoding::Utf16Le, Encoding::Utf16Be}) {
        Converted there = convertText(utf8, Encoding::Utf8, e);
        // The first leg's ok is not looked at, but a failure there would leave its text short and
        // show in the comparison with utf8.
        Converted back = convertText(there.text, e, Encoding::Utf8);
        EXPECT_TRUE(back.ok);
        EXPECT_EQ(back.text, utf8);
    }
}

TEST(TextConversion, FailuresSayWhereAndWhy) {
    struct Case {
        const char* name;
        std::string text;
        Encoding from, to;
        // What was converted ahead of the failure, in the target encoding, while failedAt counts
        // bytes of the source. In the JIS X 0212 case A4 A2 becomes 82 A0 and the failure is at
        // source byte 2, where 8F begins.
        std::string before;
        std::size_t failedAt;
        // True when the input ends inside a character that further bytes could complete, false
        // when no continuation would help: 93 at the end is incomplete, 93 followed by 0A is
        // simply wrong.
        bool incomplete;
    };
    // Texts holding a zero byte need the s suffix, since a plain literal would be cut at the first
    // one.
    const Case cases[] = {
        {"no CP932 form", "ab\xF0\x9F\x98\x80", Encoding::Utf8, Encoding::Cp932, "ab", 2, false},
        {"not UTF-8", "a\xFF", Encoding::Utf8, Encoding::Cp932, "a", 1, false},
        {"UTF-8 cut short", "a\xE6\x97", Encoding::Utf8, Encoding::Cp932, "a", 1, true},
        {"a surrogate in UTF-8", "a\xED\xA0\x80", Encoding::Utf8, Encoding::Utf16Le, "a\0"s, 1, false},
        {"a lead byte at the end", "A\x93", Encoding::Cp932, Encoding::Utf8, "A", 1, true},
        {"a lead byte before ASCII", "A\x93\x0A", Encoding::Cp932, Encoding::Utf8, "A", 1, false},
        {"an empty CP932 code", "\x85\x40", Encoding::Cp932, Encoding::Utf8, "", 0, false},
        {"JIS X 0212 has no CP932 form", "\xA4\xA2\x8F\xB0\xA1", Encoding::EucJpMs, Encoding::Cp932, "\x82\xA0", 2,
         false},
        {"half a UTF-16 unit", "A\0B"s, Encoding::Utf16Le, Encoding::Utf8, "A", 2, true},
        {"a lone high surrogate at the end", "\x00\x41\xD8\x3D"s, Encoding::Utf16Be, Encoding::Utf8, "A", 2, true},
        {"a lone low surrogate", "\x00\xDC\x41\x00"s, Encoding::Utf16Le, Encoding::Utf8, "", 0, false},
    };
    for (const auto& c : cases) {
        Converted r = convertText(c.text, c.from, c.to);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.text, c.before) << c.name;
        EXPECT_EQ(r.failedAt, c.failedAt) << c.name;
        EXPECT_EQ(r.incomplete, c.incomplete) << c.name;
    }
}

TEST(TextConversion, LossyMarksEachCharacterOnce) {
    // The four-byte character gives one mark. E9 opens a three-byte sequence that z cannot
    // continue, so E9 alone is marked and z survives. The literal is split because \x80b would
    // read as one longer hex escape.
    EXPECT_EQ(convertLossy("a\xF0\x9F\x98\x80"
                           "b\xE9z",
                           Encoding::Utf8, Encoding::Cp932),
              "a?b?z");
    EXPECT_EQ(convertLossy("\x8F\xB0\xA1\xA4\xA2", Encoding::EucJpMs, Encoding::Cp932), "?\x82\xA0")
        << "a three-byte character is one mark, and what follows it reads as it is";
    // A run of stray continuation bytes counts as one broken character, hence one mark for four
    // bytes.
    EXPECT_EQ(convertLossy("\x80\x80\x80\x80"
                           "a",
                           Encoding::Utf8, Encoding::Cp932),
              "?a");
}

#ifdef TVK_HAVE_ICONV
// glibc's iconv, the source of the tables, answering the same questions.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        // A failed iconv_open returns -1 cast to iconv_t, which must not be passed to iconv_close.
        if (ok()) iconv_close(cd_);
    }
    // A copy would close the same descriptor twice.
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    Converted operator()(std::string_view in) {
        Converted r;
        // Null arguments put the descriptor back in its initial state, so one sequence's failure
        // cannot colour the answer to the next.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        // Ample for the callers' inputs of at most four bytes. A longer input could fill it, and
        // iconv's E2BIG would then pass for a conversion failure.
        char buffer[64];
        char* dst = buffer;
        std::size_t outLeft = sizeof buffer;
        if (iconv(cd_, &src, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1)) {
            r.ok = false;
            // EINVAL means the input ended within a sequence; an invalid or unencodable one gives
            // EILSEQ.
            r.incomplete = errno == EINVAL;
        }
        r.text.assign(buffer, static_cast<std::size_t>(dst - buffer));
        // iconv stops at the start of the offending sequence, so 3 bytes in with 2 left means a
        // failure at 1. On success this is the whole length, and decodeLikeIconv expects the same
        // of convertText.
        r.failedAt = in.size() - inLeft;
        return r;
    }

private:
    iconv_t cd_;
};
#else
// No glibc iconv in this build (em++, mingw-w64): the tables are held against it where there is one.
class Iconv {
public:
    Iconv(const char*, const char*) {}
    // Both glibc tests skip on this before converting anything.
    bool ok() const { return false; }
    Converted operator()(std::string_view) { return {}; }
};
#endif

struct Codeset {
    const char* name;
    Encoding encoding;
};
const Codeset codesets[] = {{"CP932", Encoding::Cp932},
                            {"EUC-JP-MS", Encoding::EucJpMs},
                            {"UTF-8", Encoding::Utf8},
                            {"UTF-16LE", Encoding::Utf16Le},
                            {"UTF-16BE", Encoding::Utf16Be}};

std::string describe(std::string_view bytes) {
    std::string s;
    static const char hex[] = "0123456789ABCDEF";
    // The unsigned loop variable keeps the index within 0..15 for bytes from 80 up; 81 60 prints
    // as "8160".
    for (unsigned char b : bytes) (s += hex[b >> 4]) += hex[b & 15];
    return s;
}

// Every sequence of up to three bytes whose first bytes leave it incomplete, and samples of
// four-byte ones: decoding agrees with iconv in what it makes, where it stops and why.
void decodeLikeIconv(const Codeset& c, Iconv& theirs, int& differences) {
    auto compare = [&](const std::string& bytes) {
        Converted mine = convertText(bytes, c.encoding, Encoding::Utf16Le);
        Converted want = theirs(bytes);
        if (mine.ok == want.ok && mine.incomplete == want.incomplete && mine.failedAt == want.failedAt &&
            mine.text == want.text)
            return want;
        // All differences are counted for the caller's check, but only the first 20 are printed,
        // as one wrong table could yield thousands.
        if (++differences <= 20)
            ADD_FAILURE() << c.name << " " << describe(bytes) << ": ours " << mine.ok << mine.incomplete << " at "
                          << mine.failedAt << " " << describe(mine.text) << ", iconv's " << want.ok << want.incomplete
                          << " at " << want.failedAt << " " << describe(want.text);
        // iconv's answer is returned even on a mismatch, so a fault in our decoder cannot cut the
        // walk short.
        return want;
    };
    // The explicit length is needed because the first byte is zero.
    const std::string fourth = std::string("\x00\x41\x7F\x80\x8F\x90\xBF\xC0\xDC\xFF", 10);
    // A std::function, because the lambda has to call itself by name.
    std::function<void(std::string)> extend = [&](std::string bytes) {
        for (int b = 0; b < 256; ++b) {
            std::string longer = bytes + static_cast<char>(b);
            // A complete or invalid sequence ends its branch; in CP932, 41 stops at once while 81
            // goes on to 256 two-byte strings.
            if (!compare(longer).incomplete) continue;
            if (longer.size() < 3) {
                extend(longer);
            } else {
                for (char last : fourth) compare(longer + last);
            }
        }
    };
    extend("");
}

TEST(TextConversion, DecodesAsGlibcIconv) {
    for (const Codeset& c : codesets) {
        Iconv theirs("UTF-16LE", c.name);
        // The skip leaves the whole test, so codesets later in the list are not tried either.
        if (!theirs.ok())
            GTEST_SKIP() << "no glibc iconv here reads " << c.name << ", so the tables go unchecked in this build";
        int differences = 0;
        decodeLikeIconv(c, theirs, differences);
        EXPECT_EQ(differences, 0) << c.name;
    }
}

TEST(TextConversion, EncodesAsGlibcIconv) {
    for (const Codeset& c : codesets) {
        Iconv theirs(c.name, "UTF-32LE");
        if (!theirs.ok())
            GTEST_SKIP() << "no glibc iconv here writes " << c.name << ", so the tables go unchecked in this build";
        int differences = 0, encoded = 0;
        for (char32_t cp = 0; cp < 0x110000; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF) continue;
            // The code point as UTF-32LE: U+1F600 becomes 00 F6 01 00. The top byte is zero
            // because the range ends at 10FFFF.
            const char in[4] = {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8 & 0xFF),
                                static_cast<char>(cp >> 16), 0};
            Converted want = theirs(std::string_view(in, 4));
            std::string mine;
            bool ok = encodeChar(cp, c.encoding, mine);
            encoded += ok;
            // A refused character must also leave mine empty, as iconv writes nothing for it.
            if (ok == want.ok && mine == want.text) continue;
            if (++differences <= 20)
                ADD_FAILURE() << c.name << " U+" << std::hex << static_cast<std::uint32_t>(cp) << ": ours "
                              << describe(mine) << ", iconv's " << (want.ok ? describe(want.text) : "none");
        }
        EXPECT_EQ(differences, 0) << c.name;
        // Keeps the test from passing because both sides refuse nearly everything.
        EXPECT_GT(encoded, 7000) << c.name;
    }
}

// In every build, iconv or none: each code point the encoder takes decodes back to itself, each
// sequence the decoder takes encodes, and the points no sequence decodes to stay unencoded
// (beyond the basic plane, where the encoder's lookup stops, too), short of the old JIS
// mappings that iconv still encodes to the codes that now decode to Microsoft's choice.
TEST(TextConversion, EncoderAndDecoderAgree) {
    // A point that may be encoded although no bytes decode to it: 301C encodes to 81 60 in CP932,
    // which decodes to the fullwidth tilde of the round-trip test.
    struct OneWay {
        char32_t point;
        const char* cp932;  // nullptr: none
        const char* eucJpMs;
    };
    const OneWay oneWay[] = {
        {0xA2, "\x81\x91", "\xA1\xF1"},
        {0xA3, "\x81\x92", "\xA1\xF2"},
        {0xA5, "\\", "\\"},
        {0xA6, nullptr, "\x8F\xA2\xC3"},
        {0xAC, "\x81\xCA", "\xA2\xCC"},
        {0x2014, "\x81\x5C", "\xA1\xBD"},
        {0x2016, "\x81\x61", "\xA1\xC2"},
        {0x203E, "~", "~"},
        {0x2212, "\x81\x7C", "\xA1\xDD"},
        {0x301C, "\x81\x60", "\xA1\xC1"},
    };
    for (Encoding e : {Encoding::Cp932, Encoding::EucJpMs}) {
        std::vector<bool> decoded(0x10000);
        std::function<void(std::string)> each = [&](std::string bytes) {
            for (int b = 0; b < 256; ++b) {
                std::string longer = bytes + static_cast<char>(b);
                Decoded d = decodeFirst(longer, e);
                // Nothing caps the length here; the recursion ends because the decoder stops
                // answering Incomplete.
                if (d.status == DecodeStatus::Incomplete) each(longer);
                if (d.status != DecodeStatus::Ok) continue;
                // Guards the index into decoded. A failed assertion leaves just this call of the
                // lambda, and the outer ones carry on.
                ASSERT_LT(d.point, 0x10000u);
                decoded[d.point] = true;
                std::string again;
                ASSERT_TRUE(encodeChar(d.point, e, again)) << describe(longer);
                // Points are compared, not bytes, since CP932 has duplicate codes for some
                // characters and the encoder can give back just one of them.
                EXPECT_EQ(decodeFirst(again, e).point, d.point) << describe(longer) << " " << describe(again);
            }
        };
        each("");
        for (char32_t cp : {0x10000, 0x1F600, 0x10FFFF}) {
            std::string bytes;
            EXPECT_FALSE(encodeChar(cp, e, bytes)) << "U+" << std::hex << static_cast<std::uint32_t>(cp);
        }
        int encoded = 0;
        // Must follow the walk above, which fills decoded.
        for (char32_t cp = 0; cp < 0x10000; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF) continue;
            std::string bytes;
            bool ok = encodeChar(cp, e, bytes);
            encoded += ok;
            const OneWay* one = nullptr;
            for (const OneWay& o : oneWay)
                if (o.point == cp) one = &o;
            if (one) {
                const char* want = e == Encoding::Cp932 ? one->cp932 : one->eucJpMs;
                EXPECT_FALSE(decoded[cp]);
                EXPECT_EQ(ok, want != nullptr);
                // Where the table has nullptr, bytes must have stayed empty.
                EXPECT_EQ(describe(bytes), want ? describe(want) : "") << std::hex << static_cast<std::uint32_t>(cp);
                continue;
            }
            EXPECT_EQ(ok, decoded[cp]) << "U+" << std::hex << static_cast<std::uint32_t>(cp);
            if (!ok) continue;
            Decoded back = decodeFirst(bytes, e);
            // The length check makes sure that the decoder consumes all the bytes the encoder
            // wrote.
            EXPECT_TRUE(back.status == DecodeStatus::Ok && back.point == cp && back.length == bytes.size())
                << "U+" << std::hex << static_cast<std::uint32_t>(cp) << " " << describe(bytes);
        }
        EXPECT_GT(encoded, 9000);
    }
}

}  // namespace
}  // namespace tvk::text
