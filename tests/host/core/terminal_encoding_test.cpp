/*
 * Checks the passage between Shift-JIS cells and a terminal's own codeset, in both directions. A
 * codeset name picks a charset; GlyphEncoder built on it turns cell bytes into terminal bytes with
 * a column count, and TextToSjis turns typed bytes back. Two helpers stand beside them: one folds
 * full-width letters and digits to ASCII, the other cuts text to a number of columns.
 */
#include <gtest/gtest.h>

#include "host/core/terminal_encoding.h"
#include "host/core/vt_renderer.h"

namespace tvk::host {
namespace {

TEST(TerminalEncoding, CodesetsByName) {
    const std::pair<const char*, TerminalCharset> table[] = {
        {"UTF-8", TerminalCharset::Utf8},          {"utf8", TerminalCharset::Utf8},
        {"ANSI_X3.4-1968", TerminalCharset::Utf8}, {"", TerminalCharset::Utf8},
        {"SHIFT_JIS", TerminalCharset::ShiftJis},  {"SJIS", TerminalCharset::ShiftJis},
        {"CP932", TerminalCharset::ShiftJis},      {"Windows-31J", TerminalCharset::ShiftJis},
        {"EUC-JP", TerminalCharset::EucJp},        {"ISO-8859-1", TerminalCharset::Other},
    };
    for (auto [name, cs] : table) EXPECT_EQ(classifyCodeset(name), cs) << name;
}

TEST(TerminalEncoding, GlyphsAndTheirWidthsInUtf8) {
    GlyphEncoder g("UTF-8");
    // Width 0 means not known rather than no columns: such a glyph takes one cell or two,
    // depending on the terminal.
    struct {
        std::uint8_t lead, trail;
        const char* utf8;
        int width;
    } pairs[] = {
        {0x93, 0xFA, "日", 2}, {0x82, 0xA0, "あ", 2}, {0x81, 0x40, "　", 2},  // wide everywhere
        {0x81, 0xA0, "□", 0},  {0x81, 0xA1, "■", 0},  {0x81, 0x9B, "○", 0},  // East Asian Ambiguous
        {0x87, 0x40, "①", 0},  {0x83, 0xBF, "α", 0},  {0x84, 0x9F, "─", 0},
        {0x85, 0x40, "？", 2},  // no character there
    };
    for (auto p : pairs) {
        const Glyph& gl = g.pair(p.lead, p.trail);
        EXPECT_EQ(gl.bytes, p.utf8) << std::hex << int(p.lead) << int(p.trail);
        EXPECT_EQ(gl.width, p.width) << p.utf8;
    }
    EXPECT_EQ(g.single('A').bytes, "A");
    EXPECT_EQ(g.single(0xB6).bytes, "ｶ");
    for (std::uint8_t b : {0x00, 0x07, 0x1B, 0x7F, 0x80, 0x81, 0xA0, 0xFD, 0xFF})
        EXPECT_EQ(g.single(b).bytes, " ") << int(b);
}

TEST(TerminalEncoding, OtherCodesets) {
    GlyphEncoder euc("EUC-JP");
    EXPECT_EQ(euc.pair(0x93, 0xFA).bytes, "\xC6\xFC");
    // EUC-JP puts 0x8E before a half-width katakana, so one column costs two bytes.
    EXPECT_EQ(euc.single(0xB6).bytes, "\x8E\xB6");
    EXPECT_EQ(euc.pair(0x81, 0x60).bytes, "\xA1\xC1") << "the wave dash of CP932 has its EUC-JP-MS form";
    // a codeset we have no table for is spoken as ASCII
    GlyphEncoder latin("ISO-8859-1");
    EXPECT_EQ(latin.pair(0x93, 0xFA).bytes, "??") << "two marks keep the two columns";
    EXPECT_EQ(latin.pair(0x93, 0xFA).width, 2);
    EXPECT_EQ(latin.text("日本"), "");
    EXPECT_EQ(latin.text("abc"), "abc");
    TextToSjis typed("ISO-8859-1");
    std::string keys;
    // The literal is split because a hex escape swallows the hex digits after it: unsplit, \xD71
    // would be one escape.
    for (char c : std::string("a\xE9\xD7"
                              "1"))
        keys += typed.feed(static_cast<std::uint8_t>(c));
    EXPECT_EQ(keys, "a1");
    GlyphEncoder sjis("SJIS");
    EXPECT_EQ(sjis.pair(0x81, 0xA0).bytes, "\x81\xA0");
    EXPECT_EQ(sjis.pair(0x81, 0xA0).width, 2);
    EXPECT_EQ(sjis.text("日"), "\x93\xFA");
}

TEST(TerminalEncoding, FullWidthFolding) {
    // The pairs are the first and last of the full-width digits, capitals and small letters.
    EXPECT_EQ(foldFullWidthAlnum("\x82\x4F\x82\x58\x82\x60\x82\x79\x82\x81\x82\x9A"), "09AZaz");
    EXPECT_EQ(foldFullWidthAlnum("\x82\xA0\x81\x49x"), "\x82\xA0\x81\x49x") << "kana and symbols stay";
}

TEST(TerminalEncoding, FitColumnsCountsWideCharacters) {
    EXPECT_EQ(fitColumns("日本語abc", 7), "日本語a");
    // A wide character is not cut in half: two fill 4 columns, a third would need 6.
    EXPECT_EQ(fitColumns("日本語", 5), "日本");
    EXPECT_EQ(fitColumns("abc", 10), "abc");
}

}  // namespace
}  // namespace tvk::host
