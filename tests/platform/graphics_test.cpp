/*
 * Checks how pixel bars change a character screen: a bar boxes the cells it overlaps, or blanks
 * them for colour 0 or pattern 0. Console writes and Graphics draw on one shared TextScreen, so
 * the tests place text with escape sequences, draw over it and read the cells back. The fixture
 * registers the driver and opens the screen first, since a bar on a closed screen changes nothing;
 * the last test walks through that order by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/text_screen.h"

namespace tvk::platform {
namespace {

// The screen must stay the first member: the console and the graphics are both built on it, and
// members are built in the order of declaration.
struct GraphicsFixture : ::testing::Test {
    TextScreen screen;
    Console con{screen};
    Graphics g{screen};

    GraphicsFixture() {
        g.registerDriver();
        // These are variables because init takes them by reference and may write back to them.
        int driver = Graphics::Detect, mode = 0;
        g.init(driver, mode);
    }
    // Relies on the console wrapping at column 80, as no line ends are sent. The last write stops
    // at 79, so the bottom right cell stays unwritten.
    void fillText() {
        for (int r = 0; r < TextScreen::Rows - 1; ++r) con.write(std::string(80, 'x'));
        con.write(std::string(79, 'x'));
    }
    // The rows and columns holding a box, as "r0-r1,c0-c1", or "none".
    std::string boxedSpan() const {
        // The start values lie outside the screen, so the first box found replaces all four; r1
        // still at -1 means there was none. Only the outer bounds are kept, so a hole inside them
        // would not show.
        int r0 = 99, r1 = -1, c0 = 99, c1 = -1;
        for (int r = 0; r < TextScreen::Rows; ++r)
            for (int c = 0; c < TextScreen::Cols; ++c)
                if (screen.at(r, c).box >= 0) {
                    r0 = std::min(r0, r), r1 = std::max(r1, r), c0 = std::min(c0, c), c1 = std::max(c1, c);
                }
        if (r1 < 0) return "none";
        return std::to_string(r0) + "-" + std::to_string(r1) + "," + std::to_string(c0) + "-" + std::to_string(c1);
    }
};

// Pixel rectangles to the cells they overlap, cells being 8 x 19 pixels.
struct BarCase {
    const char* name;
    // Both corners belong to the bar, and they may come in either order.
    int left, top, right, bottom;
    const char* cells;
};

class BarGeometry : public GraphicsFixture, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarGeometry, BoxesTheOverlappedCells) {
    const auto& p = GetParam();
    g.setFillStyle(1, 4);
    g.bar(p.left, p.top, p.right, p.bottom);
    EXPECT_EQ(boxedSpan(), p.cells);
}

INSTANTIATE_TEST_SUITE_P(Graphics, BarGeometry,
                         ::testing::Values(BarCase{"Row22", 0, 418, 639, 436, "22-22,0-79"},
                                           BarCase{"BlankHighlight", 8 * 7, 19 * 9, 8 * 7 + 7, 19 * 9 + 15, "9-9,7-7"},
                                           BarCase{"OnePixelReachesIntoACell", 7, 18, 8, 19, "0-1,0-1"},
                                           BarCase{"WholeScreen", 0, 0, 639, 479, "0-24,0-79"},
                                           BarCase{"ReversedCorners", 8 * 3 + 7, 19 * 2 + 18, 8 * 2, 19 * 1, "1-2,2-3"},
                                           BarCase{"ClippedAtTheEdges", -50, -50, 3, 3, "0-0,0-0"},
                                           BarCase{"BeyondTheScreen", 640, 480, 900, 900, "none"},
                                           BarCase{"LeftOfTheScreen", -20, 0, -1, 30, "none"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphicsFixture, ColourZeroBlanksOverlappedCells) {
    fillText();
    g.setFillStyle(1, 0);
    // x runs from 23 to 24, columns 2 and 3; y from 75 to 76, rows 3 and 4.
    g.bar(8 * 2 + 7, 19 * 3 + 18, 8 * 3, 19 * 4);  // one pixel into each of four cells
    // Looks one cell beyond the blanked block on each side, so a bar reaching too far is caught
    // too.
    for (int r = 2; r <= 5; ++r)
        for (int c = 1; c <= 4; ++c) {
            bool inside = r >= 3 && r <= 4 && c >= 2 && c <= 3;
            EXPECT_EQ(screen.at(r, c).ch, inside ? ' ' : 'x') << r << "," << c;
        }
}

TEST_F(GraphicsFixture, ColourZeroClearsBoxesAndColours) {
    con.write("\x1b[31mab\x1b[0m");
    g.setFillStyle(1, 1);
    g.bar(0, 0, 15, 18);
    g.setFillStyle(1, 0);
    g.bar(0, 0, 7, 18);
    // Comparing with a default cell covers character, colour and box at once; the neighbour in
    // column 1 must keep its box.
    EXPECT_EQ(screen.at(0, 0), Cell{});
    EXPECT_EQ(screen.at(0, 1).box, 1);
}

TEST_F(GraphicsFixture, ABoxKeepsTheCharacterAndTextClearsIt) {
    con.write("\x1b[32mAB\x1b[0m");
    g.setFillStyle(1, 1);
    g.bar(0, 0, 15, 15);
    EXPECT_EQ(screen.at(0, 0).ch, 'A');
    EXPECT_EQ(screen.at(0, 0).colour, 32);
    EXPECT_EQ(screen.at(0, 0).box, 1);
    EXPECT_EQ(screen.at(0, 1).box, 1);
    // Writing to one cell removes the box of that cell alone.
    con.write("\x1b[1;1HZ");
    EXPECT_EQ(screen.at(0, 0).box, -1);
    EXPECT_EQ(screen.at(0, 1).box, 1);
}

TEST_F(GraphicsFixture, BlankingHalfADoubleByteCharacterSpacesTheOtherHalf) {
    con.write("\x82\xA0\x82\xA2");  // あい over columns 0..3
    g.setFillStyle(1, 0);
    g.bar(8, 0, 15, 18);  // column 1 only
    EXPECT_EQ(screen.at(0, 0).ch, ' ');
    EXPECT_EQ(screen.at(0, 0).part, CellPart::Single);
    EXPECT_EQ(screen.at(0, 2).part, CellPart::Lead);
}

// A bar's edges cut the characters that reach out of it; what lies between goes whole.
TEST_F(GraphicsFixture, BlankingABarCutsOnlyTheCharactersAtItsEdges) {
    // For example, columns 1 to 2 hit the trail of the first character and the lead of the second,
    // so both go and columns 0 to 3 become single. Columns 2 to 5 fall on character borders and
    // cut nothing outside.
    const struct {
        int first, last;  // columns
        const char* parts;  // columns 0..7 after: L lead, T trail, s single
    } cases[] = {
        {1, 2, "ssssLTLT"}, {1, 4, "ssssssLT"}, {2, 5, "LTssssLT"}, {0, 7, "ssssssss"}, {3, 3, "LTssLTLT"},
    };
    for (const auto& c : cases) {
        screen.clear();
        con.write("\x1b[1;1H\x82\xA0\x82\xA2\x82\xA4\x82\xA6");  // あいうえ over columns 0..7
        g.setFillStyle(1, 0);
        g.bar(8 * c.first, 0, 8 * c.last + 7, 18);
        std::string parts;
        for (int col = 0; col < 8; ++col) {
            CellPart p = screen.at(0, col).part;
            parts += p == CellPart::Lead ? 'L' : p == CellPart::Trail ? 'T' : 's';
            // A half left without its partner must have become a space, not just changed its part.
            if (p == CellPart::Single) {
                EXPECT_EQ(screen.at(0, col).ch, ' ') << c.first << ".." << c.last << " " << col;
            }
        }
        EXPECT_EQ(parts, c.parts) << c.first << ".." << c.last;
    }
}

TEST_F(GraphicsFixture, EmptyFillPatternBlanksLikeColourZero) {
    fillText();
    // The pattern outranks the colour: with pattern 0, colour 4 leaves no box.
    g.setFillStyle(0, 4);
    g.bar(0, 0, 7, 18);
    EXPECT_EQ(screen.at(0, 0), Cell{});
}

TEST(GraphicsOpen, BarDrawsOnlyWhileTheScreenIsOpen) {
    TextScreen screen;
    Graphics g{screen};
    // Set before the screen is open, yet still in force after the later init, where the box gets
    // colour 2.
    g.setFillStyle(1, 2);
    int driver = Graphics::Driver, mode = Graphics::Mode;
    g.init(driver, mode);  // not registered: cannot open
    EXPECT_FALSE(g.open());
    EXPECT_EQ(driver, Graphics::NotDetected);
    g.bar(0, 0, 7, 18);
    EXPECT_EQ(screen.at(0, 0).box, -1);

    EXPECT_EQ(g.registerDriver(), Graphics::Driver);
    // Values that detect has to overwrite, so the two checks after it cannot pass on leftovers.
    driver = 0;
    mode = 0;
    g.detect(driver, mode);
    EXPECT_EQ(driver, Graphics::Driver);
    EXPECT_EQ(mode, Graphics::Mode);
    g.init(driver, mode);
    EXPECT_TRUE(g.open());
    g.bar(0, 0, 7, 18);
    EXPECT_EQ(screen.at(0, 0).box, 2);

    g.close();
    g.bar(8, 0, 15, 18);
    EXPECT_EQ(screen.at(0, 1).box, -1);

    driver = 3;  // another driver's number does not open ours
    g.init(driver, mode);
    EXPECT_FALSE(g.open());
}

}  // namespace
}  // namespace tvk::platform
