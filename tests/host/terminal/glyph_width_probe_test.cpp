/*
 * Feeds the probe the cursor positions a terminal would report and checks the two widths it works
 * out. Starting returns the bytes to send, each report gives one position, and closing ends the
 * wait even if reports are missing; the widths are read after that.
 */
#include "host/terminal/glyph_width_probe.h"

#include <gtest/gtest.h>

#include <vector>

namespace tvk::host {
namespace {

constexpr int S = GlyphWidthProbe::StartCol;

// The cursor reports a terminal sends after □ and after 日, and what they tell.
TEST(GlyphWidthProbe, ReadsTheTwoReports) {
    const struct {
        const char* name;
        // Row and column after each glyph: S + 1 then S + 2 means one cell each, and a change of
        // row spoils the measurement.
        std::vector<std::pair<int, int>> reports;
        int ambiguous;
        bool wideIsTwo;
    } cases[] = {
        {"one-cell ambiguous", {{4, S + 1}, {4, S + 3}}, 1, true},
        {"two-cell ambiguous", {{4, S + 2}, {4, S + 4}}, 2, true},
        {"kanji in one cell", {{4, S + 1}, {4, S + 2}}, 1, false},
        {"nonsense", {{998, 0}, {998, 0}}, 0, false},
        {"glyph wrapped", {{4, S + 1}, {5, 1}}, 0, false},
        {"only one report", {{4, S + 1}}, 0, false},
        {"none", {}, 0, false},
    };
    GlyphEncoder glyphs("UTF-8");
    for (const auto& c : cases) {
        GlyphWidthProbe p;
        ASSERT_FALSE(p.start(glyphs, 80).empty());
        for (auto [row, col] : c.reports) p.report(row, col);
        p.close();
        EXPECT_FALSE(p.waiting()) << c.name;
        EXPECT_EQ(p.ambiguous(), c.ambiguous) << c.name;
        EXPECT_EQ(p.wideIsTwo(), c.wideIsTwo) << c.name;
    }
}

TEST(GlyphWidthProbe, AsksNothingOfAWindowTooNarrow) {
    GlyphEncoder glyphs("UTF-8");
    GlyphWidthProbe p;
    // Two two-cell glyphs end at S + 4, and a window of just that many columns is refused.
    EXPECT_EQ(p.start(glyphs, S + 4), "");
    EXPECT_FALSE(p.waiting());
    std::string asked = p.start(glyphs, 80);
    EXPECT_TRUE(p.waiting());
    EXPECT_TRUE(asked.ends_with("\x1b[0m\x1b[K\r")) << "the line is left as it was found";
}

}  // namespace
}  // namespace tvk::host
