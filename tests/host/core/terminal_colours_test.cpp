#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "host/core/terminal_colours.h"

namespace tvk::host {
namespace {

// An xterm 256-colour entry as the terminals (and the web page) draw it.
std::array<int, 3> rgbOf(int entry) {
    static constexpr int Base[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                        {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                        {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                        {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    if (entry < 16) return {Base[entry][0], Base[entry][1], Base[entry][2]};
    if (entry < 232) {
        int n = entry - 16;
        auto level = [](int v) { return v ? 55 + 40 * v : 0; };
        return {level(n / 36), level(n / 6 % 6), level(n % 6)};
    }
    int g = 8 + 10 * (entry - 232);
    return {g, g, g};
}

// WCAG 2 relative luminance and the contrast of a colour against black.
double contrastOnBlack(int entry) {
    auto lin = [](int c) {
        double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    auto [r, g, b] = rgbOf(entry);
    double l = 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
    return (l + 0.05) / 0.05;
}

struct Hue {
    int r, g, b;
};
// The hue family of an entry: which of red, green and blue are its strongest.
Hue hueOf(int entry) {
    auto c = rgbOf(entry);
    int top = std::max({c[0], c[1], c[2]});
    return {c[0] == top, c[1] == top, c[2] == top};
}

// Every colour the drill writes (0 and 31-37; 30 never is), on both machines: at 4.5:1 or
// better on black by default, of the same hue as the DOS level, which dos-exact keeps.
TEST(Palette, EveryTextColourReadsOnBlackAndKeepsItsHue) {
    // clang-format off
    const struct { bool pc98; std::uint8_t colour; double exactContrast; } cases[] = {
        {false, 0, 9.57}, {false, 31, 2.82}, {false, 32, 7.13}, {false, 33, 8.95},
        {false, 34, 1.62}, {false, 35, 3.44}, {false, 36, 7.75}, {false, 37, 9.57},
        {true, 0, 21.0}, {true, 31, 5.25}, {true, 32, 15.3}, {true, 33, 19.56},
        {true, 34, 2.44}, {true, 35, 6.70}, {true, 36, 16.75}, {true, 37, 21.0},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.pc98 ? "PC-98 " : "PC/AT ") << int(c.colour));
        int exact = textEntry(ColourMode::DosExact, c.pc98, c.colour);
        int lifted = textEntry(ColourMode::Dos, c.pc98, c.colour);
        EXPECT_NEAR(contrastOnBlack(exact), c.exactContrast, 0.01);
        EXPECT_GE(contrastOnBlack(lifted), 4.5);
        if (c.exactContrast >= 4.5) {
            EXPECT_EQ(lifted, exact) << "only what was hard to read changes";
        }
        Hue a = hueOf(exact), b = hueOf(lifted);
        EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b);
    }
}

// The PC/AT's blank highlight is the BGI's blue box with the cyan echo on it: boxes keep the
// DOS levels, and the screen's black is the one background.
TEST(Palette, BoxesKeepTheDosLevels) {
    EXPECT_EQ(boxEntry(-1), 16);
    EXPECT_EQ(boxEntry(0), 16);
    EXPECT_EQ(boxEntry(1), 19);
    EXPECT_EQ(boxEntry(15), 231);
    EXPECT_EQ(cellSgr(ColourMode::Dos, false, 34, -1, false), "\x1b[0;38;5;63;48;5;16m");
    EXPECT_EQ(cellSgr(ColourMode::DosExact, false, 34, -1, false), "\x1b[0;38;5;19;48;5;16m");
}

// terminfo's colour count picks the depth; a terminal the database lacks keeps all colours.
TEST(Palette, DepthFromTheTerminfoCount) {
    const struct {
        std::optional<int> colours;
        ColourDepth depth;
    } cases[] = {
        {std::nullopt, ColourDepth::Full},
        {16777216, ColourDepth::Full},
        {256, ColourDepth::Full},
        {88, ColourDepth::Sixteen},
        {16, ColourDepth::Sixteen},
        {8, ColourDepth::Eight},
        {2, ColourDepth::None},
        {-1, ColourDepth::None},
    };
    for (const auto& c : cases) EXPECT_EQ(colourDepthFor(c.colours), c.depth) << c.colours.value_or(-99);
}

// The SGR of a cell at each depth: the bright colours of sixteen become bold in eight, boxes
// lose their bright half, and with no colours boxes and the pointer are reverse video.
TEST(Palette, CellsAtEveryDepth) {
    using enum ColourDepth;
    // clang-format off
    const struct {
        ColourMode mode; ColourDepth depth; bool pc98; std::uint8_t colour; std::int8_t box; bool inverse;
        const char* sgr;
    } cases[] = {
        {ColourMode::Dos,      Full,    false, 34, -1, false, "0;38;5;63;48;5;16"},
        {ColourMode::Dos,      Sixteen, false, 34, -1, false, "0;94;40"},
        {ColourMode::Dos,      Eight,   false, 34, -1, false, "0;1;34;40"},
        {ColourMode::DosExact, Sixteen, false, 34, -1, false, "0;34;40"},
        {ColourMode::DosExact, Eight,   false, 34, -1, false, "0;34;40"},
        {ColourMode::Dos,      Sixteen, false, 32, -1, false, "0;32;40"},
        {ColourMode::Dos,      Sixteen, false, 0,  -1, false, "0;37;40"},
        {ColourMode::Dos,      Sixteen, true,  0,  -1, false, "0;97;40"},
        {ColourMode::Dos,      Eight,   true,  0,  -1, false, "0;1;37;40"},
        {ColourMode::Dos,      Sixteen, false, 36, 1,  false, "0;36;44"},
        {ColourMode::Dos,      Sixteen, false, 0,  14, false, "0;37;103"},
        {ColourMode::Dos,      Eight,   false, 0,  14, false, "0;37;43"},
        {ColourMode::Dos,      Eight,   false, 31, -1, true,  "0;1;31;40;7"},
        {ColourMode::Terminal, Full,    false, 33, 9,  false, "0;33;104"},
        {ColourMode::Terminal, Eight,   false, 33, 9,  false, "0;33;44"},
        {ColourMode::Dos,      None,    false, 34, -1, false, "0"},
        {ColourMode::Dos,      None,    false, 36, 1,  false, "0;7"},
        {ColourMode::Dos,      None,    false, 31, -1, true,  "0;7"},
        {ColourMode::Dos,      None,    false, 31, 1,  true,  "0"},
        {ColourMode::Terminal, None,    false, 31, 1,  false, "0;7"},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(cellSgr(c.mode, c.pc98, c.colour, c.box, c.inverse, c.depth), std::string("\x1b[") + c.sgr + "m")
            << int(c.mode) << "/" << int(c.depth) << " " << int(c.colour) << " box " << int(c.box);
    }
}

}  // namespace
}  // namespace tvk::host
