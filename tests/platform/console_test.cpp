/*
 * Feeds bytes to a Console and checks the cells, cursor, attributes and mode flags it leaves in
 * the TextScreen it was built on. Three tables drive the parameterised tests: where output lands,
 * which attribute the next character gets, and what overwriting part of a double-byte pair leaves.
 * The single tests cover state that lasts between calls, such as a held lead byte, a pending wrap,
 * an open escape sequence and the current colour. Positions inside sequences are 1-based, while
 * the expected rows and columns are 0-based.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/text_screen.h"
#include "support/screen_rows.h"

namespace tvk::platform {
namespace {

// Shift-JIS bytes used below: あ 82A0, い 82A2, う 82A4, ｱ B1, ｲ B2.
const std::string A = "\x82\xA0";
const std::string I = "\x82\xA2";
const std::string U = "\x82\xA4";

// The console is constructed from the screen, so screen must stay declared first. Tests reach
// both: output goes in through con, results are read from screen.
struct ConsoleFixture : ::testing::Test {
    TextScreen screen;
    Console con{screen};
    int bells = 0;
    ConsoleFixture() {
        // The callback captures this and counts in the fixture, which owns the console as well, so
        // the pointer stays valid as long as the console can ring.
        con.setBell([this] { ++bells; });
    }

    // The raw bytes of a row, trailing spaces dropped.
    std::string rowText(int r) const { return test::rowBytes(screen, r); }
    // Every lead half has its trail beside it and the reverse.
    void expectPairsWhole() const {
        // Both directions are needed: looking only from leads would miss an orphaned trail, and
        // looking only from trails an orphaned lead.
        for (int r = 0; r < TextScreen::Rows; ++r) {
            for (int c = 0; c < TextScreen::Cols; ++c) {
                CellPart p = screen.at(r, c).part;
                if (p == CellPart::Lead) {
                    // A fatal assertion, because the next line reads column c + 1, which for a
                    // lead in column 79 would be outside the row. It leaves this helper only; the
                    // calling test goes on.
                    ASSERT_LT(c + 1, TextScreen::Cols) << "lead in the last column of row " << r;
                    EXPECT_EQ(screen.at(r, c + 1).part, CellPart::Trail) << "row " << r << " col " << c;
                }
                if (p == CellPart::Trail) {
                    // Guards the read of column c - 1 in the same way, for a trail in column 0.
                    ASSERT_GT(c, 0) << "trail in the first column of row " << r;
                    EXPECT_EQ(screen.at(r, c - 1).part, CellPart::Lead) << "row " << r << " col " << c;
                }
            }
        }
    }
};

// What a stretch of output leaves on one row, and where the cursor stands after it.
struct PlacementCase {
    // Becomes the suffix of the generated test's name, so it must be unique within the table and
    // made of letters, digits or underscores.
    const char* name;
    std::string input;
    // The row to inspect, which need not be the cursor's: a case may look at row 0 while the
    // cursor has run off the bottom.
    int row;
    std::string text;  // the row's bytes, trailing spaces dropped
    // cursorRow may be 25, one past the last row, which is where the cursor rests once output has
    // left the screen.
    int cursorRow, cursorCol;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Placement : public ConsoleFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, RowAndCursor) {
    const auto& p = GetParam();
    con.write(p.input);
    EXPECT_EQ(rowText(p.row), p.text);
    // For "\x1b[25;80HXY" the X fills row 24, column 79; the Y wraps to row 25 and is dropped,
    // leaving the cursor at row 25, column 0.
    EXPECT_EQ(screen.cursorRow, p.cursorRow);
    EXPECT_EQ(screen.cursorCol, p.cursorCol);
    expectPairsWhole();
}

// In the first tab case the tab blanks columns 1 to 7 and b lands on column 8, so of the twelve
// x's only those in columns 9 to 11 remain: "a       bxxx". A huge parameter must saturate to the
// last row, not overflow. A double-byte character that would start in column 79 moves whole to the
// next row, columns 0 and 1, leaving column 79 blank. Literals such as "a\x07" "b" are split
// because a hex escape would otherwise take the b as another digit.
INSTANTIATE_TEST_SUITE_P(
    Console, Placement,
    // clang-format off
    ::testing::Values(
        // cursor position, 1-based, row then column
        PlacementCase{"PositionIsOneBased", "\x1b[3;65HX", 2, std::string(64, ' ') + "X", 2, 65},
        PlacementCase{"HomeWithoutParameters", "abc\x1b[HX", 0, "Xbc", 0, 1},
        PlacementCase{"FFormIsPosition", "\x1b[5;10fX", 4, std::string(9, ' ') + "X", 4, 10},
        PlacementCase{"MissingRowIsOne", "\x1b[;5HX", 0, "    X", 0, 5},
        PlacementCase{"RowOnlyIsColumnOne", "\x1b[4HX", 3, "X", 3, 1},
        PlacementCase{"ZeroClampsToOne", "\x1b[0;0HX", 0, "X", 0, 1},
        PlacementCase{"LargeClampsToLastCell", "\x1b[99;200HX", 24, std::string(79, ' ') + "X", 24, 79},
        PlacementCase{"HugeNumbersClamp", "\x1b[99999999999;3HX", 24, "  X", 24, 3},
        // control bytes
        PlacementCase{"CarriageReturn", "abc\rX", 0, "Xbc", 0, 1},
        PlacementCase{"LineFeedKeepsColumn", "ab\ncd", 1, "  cd", 1, 4},
        PlacementCase{"CrLfStartsTheRow", "ab\r\ncd", 1, "cd", 1, 2},
        PlacementCase{"BackspaceDoesNotErase", "abc\b\bX", 0, "aXc", 0, 2},
        PlacementCase{"BackspaceStopsAtColumnZero", "\b\bX", 0, "X", 0, 1},
        PlacementCase{"TabWritesSpacesToTheStop", "xxxxxxxxxxxx\ra\tb", 0, "a       bxxx", 0, 9},
        PlacementCase{"TabAtAStopGoesToTheNext", "\x1b[1;9H\tX", 0, std::string(16, ' ') + "X", 0, 17},
        PlacementCase{"TabNearTheEdgeStopsAtTheEdge", "\x1b[1;77Hzzzz\x1b[1;77H\tY", 1, "Y", 1, 1},
        PlacementCase{"BellWritesNothing", "a\x07" "b", 0, "ab", 0, 2},
        PlacementCase{"OtherControlBytesTakeACell", "a\x01" "b", 0, "a\x01" "b", 0, 3},
        // wrapping: a character in column 79 leaves the cursor there until the next one comes
        PlacementCase{"LastColumnDoesNotWrapYet", "\x1b[1;80HX", 0, std::string(79, ' ') + "X", 0, 79},
        PlacementCase{"NextCharacterWraps", "\x1b[1;80HXY", 1, "Y", 1, 1},
        PlacementCase{"CarriageReturnCancelsTheWrap", "\x1b[1;80HX\rY", 0, "Y" + std::string(78, ' ') + "X", 0, 1},
        PlacementCase{"PositionCancelsTheWrap", "\x1b[1;80HX\x1b[1;80HY", 0, std::string(79, ' ') + "Y", 0, 79},
        PlacementCase{"DoubleByteStraddlingMovesWhole", "\x1b[1;80H" + A, 1, A, 1, 2},
        PlacementCase{"StraddlingLeavesTheLastColumn", "\x1b[1;80H" + A, 0, "", 1, 2},
        PlacementCase{"DoubleByteEndingAtTheEdgeWrapsLater", "\x1b[1;79H" + A, 0, std::string(78, ' ') + A, 0, 79},
        PlacementCase{"AfterADoubleByteAtTheEdge", "\x1b[1;79H" + A + "Z", 1, "Z", 1, 1},
        // nothing scrolls: output below row 24 is dropped
        PlacementCase{"BelowTheLastRowIsDropped", "\x1b[25;80HXY", 24, std::string(79, ' ') + "X", 25, 0},
        PlacementCase{"LineFeedOffTheBottom", "\x1b[25;1H\nZ", 24, "", 25, 0},
        PlacementCase{"TopRowStaysWhenTheBottomOverflows", "top\x1b[25;1H\n\n\nbottom", 0, "top", 25, 0},
        PlacementCase{"DoubleByteStraddlingTheBottomIsDropped", "\x1b[25;80H" + A, 24, "", 25, 0},
        // Shift-JIS: lead bytes 81-9F and E0-FC take two cells with their trail byte
        PlacementCase{"LeadAtStartOfFirstRange", "\x81\x40|", 0, "\x81\x40|", 0, 3},
        PlacementCase{"LeadAtEndOfFirstRange", "\x9F\xFC|", 0, "\x9F\xFC|", 0, 3},
        PlacementCase{"LeadAtStartOfSecondRange", "\xE0\x40|", 0, "\xE0\x40|", 0, 3},
        PlacementCase{"LeadAtEndOfSecondRange", "\xFC\x40|", 0, "\xFC\x40|", 0, 3},
        PlacementCase{"TrailMayBeAnUnderscore", "\x83\x5F|", 0, "\x83\x5F|", 0, 3},
        PlacementCase{"HalfWidthKatakanaOneCellEach", "\xA1\xB1\xB2\xDF|", 0, "\xA1\xB1\xB2\xDF|", 0, 5},
        PlacementCase{"BytesBetweenTheRangesOneCell", "\x80\xA0\xFD|", 0, "\x80\xA0\xFD|", 0, 4},
        PlacementCase{"LoneLeadBeforeANonTrailByte", "\x82 |", 0, "\x82 |", 0, 3},
        PlacementCase{"LoneLeadBeforeAControl", "\x82\rX", 0, "X", 0, 1},
        // unknown sequences are consumed and ignored
        PlacementCase{"UnknownFinalByte", "\x1b[12;5ZX", 0, "X", 0, 1},
        PlacementCase{"PrivateQuestionMode", "\x1b[?25lX", 0, "X", 0, 1},
        PlacementCase{"UnknownPrivateGreaterMode", "\x1b[>3hX", 0, "X", 0, 1},
        PlacementCase{"EqualsMode", "\x1b[=7hX", 0, "X", 0, 1},
        PlacementCase{"CursorMovesAreIgnored", "ab\x1b[2DX", 0, "abX", 0, 3},
        PlacementCase{"LongSequence",
                      "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25;26;27zX", 0, "X", 0,
                      1},
        PlacementCase{"EscapeNotFollowedByBracket", "\x1b" "7X", 0, "X", 0, 1},
        PlacementCase{"EscapeEscapeBracket", "\x1b\x1b[2;1HX", 1, "X", 1, 1},
        PlacementCase{"EraseToEndOfLine", "abcdef\x1b[1;3H\x1b[K", 0, "ab", 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Colour attribute after a stretch of output, read from the cell of the X written after it.
struct ColourCase {
    const char* name;
    std::string input;
    // The SGR number as the cell stores it, 30 to 37, or 0 for the default.
    int colour;
    bool blink;
};
// clang-format on

class Colours : public ConsoleFixture, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(Colours, AttributeOfTheNextCharacter) {
    con.write(GetParam().input + "X");
    // The X has just moved the cursor one column on, so its cell is the one to the left. This
    // holds only while no input ends near the right edge.
    const Cell& c = screen.at(screen.cursorRow, screen.cursorCol - 1);
    // Fatal, so that attributes are not compared on a cell other than the X's.
    ASSERT_EQ(c.ch, 'X');
    EXPECT_EQ(c.colour, GetParam().colour);
    EXPECT_EQ(c.blink, GetParam().blink);
}

// Parameters apply from left to right: "5;31;0;34" sets blink and red, clears both, then sets
// blue, which gives 34 without blink. In "36;" the empty last parameter is a 0 and undoes the 36.
// In the longest sequence the forty semicolons use up what is kept, so the resets take effect but
// the final 32 does not, and the colour is 0.
INSTANTIATE_TEST_SUITE_P(
    Console, Colours,
    ::testing::Values(ColourCase{"Default", "", 0, false}, ColourCase{"Red", "\x1b[31m", 31, false},
                      ColourCase{"Black", "\x1b[30m", 30, false}, ColourCase{"White", "\x1b[37m", 37, false},
                      ColourCase{"Blink", "\x1b[5m", 0, true}, ColourCase{"BlinkAndColour", "\x1b[5;33m", 33, true},
                      ColourCase{"BlinkKeepsColour", "\x1b[36m\x1b[5m", 36, true},
                      ColourCase{"ColourKeepsBlink", "\x1b[5m\x1b[32m", 32, true},
                      ColourCase{"ZeroResetsBoth", "\x1b[5;31m\x1b[0m", 0, false},
                      ColourCase{"EmptyIsZero", "\x1b[5;31m\x1b[m", 0, false},
                      ColourCase{"ParametersInOrder", "\x1b[5;31;0;34m", 34, false},
                      ColourCase{"TrailingEmptyParameterIsZero", "\x1b[36;m", 0, false},
                      ColourCase{"OthersIgnored", "\x1b[35m\x1b[1;7;38;40;47m", 35, false},
                      // as many empty parameters as the kept bytes can hold, each a reset
                      ColourCase{"LongestSequenceKept", "\x1b[5;31m\x1b[" + std::string(40, ';') + "32m", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleFixture, PrivateModesSwitchFunctionKeyLineAndCursor) {
    struct Step {
        const char* seq;
        bool keyLine, cursor;
    };
    // The steps share one console, so each expectation includes what earlier steps left; their
    // order matters. The h form hides and the l form shows. The last two lack the '>' and must
    // change nothing.
    const Step steps[] = {
        {"\x1b[>1h", false, true}, {"\x1b[>5h", false, false}, {"\x1b[>1l", true, false},
        {"\x1b[>5l", true, true},  {"\x1b[1h", true, true},    {"\x1b[5h", true, true},
    };
    for (const auto& s : steps) {
        con.write(s.seq);
        // The + 1 skips the escape byte, so a failure message prints the sequence as text and does
        // not send it to the terminal.
        EXPECT_EQ(screen.functionKeyLine, s.keyLine) << s.seq + 1;
        EXPECT_EQ(screen.cursorVisible, s.cursor) << s.seq + 1;
    }
    EXPECT_EQ(rowText(0), "");  // none of them writes a cell
}

TEST_F(ConsoleFixture, ClearScreenBlanksEverythingAndHomesKeepingTheColour) {
    con.write("\x1b[31mtext" + A + "\x1b[25;80HZ");
    // Set directly on the screen so that the comparison with Cell{} also proves the box is
    // cleared, not just characters and colours.
    screen.at(3, 3).box = 4;
    con.write("\x1b[2J");
    // Blank cells equal a default Cell, colour 0, even though red is in force; the red shows again
    // only on the X written afterwards.
    for (const Cell& c : screen.cells) EXPECT_EQ(c, Cell{});
    EXPECT_EQ(screen.cursorRow, 0);
    EXPECT_EQ(screen.cursorCol, 0);
    con.write("X");
    EXPECT_EQ(screen.at(0, 0).colour, 31);
    con.write("\x1b[1J\x1b[J");  // the other erase forms are not the console's
    EXPECT_EQ(rowText(0), "X");
}

TEST_F(ConsoleFixture, BellRingsOncePerByte) {
    con.write("\x07\x07");
    EXPECT_EQ(bells, 2);
    EXPECT_EQ(screen.cursorCol, 0);
}

TEST_F(ConsoleFixture, ADoubleByteCharacterMayArriveAByteAtATime) {
    // The lead byte is held, not drawn: the row stays empty until the trail byte arrives and both
    // halves are placed together.
    con.put(0x82);
    EXPECT_EQ(rowText(0), "");
    con.put(0xA0);
    EXPECT_EQ(rowText(0), A);
    EXPECT_EQ(screen.at(0, 0).part, CellPart::Lead);
    EXPECT_EQ(screen.at(0, 1).part, CellPart::Trail);
}

// The pending wrap is separate from the cursor position, so even a move to the cell where the
// cursor already stands must clear it. Otherwise the Z would go to row 1, column 0, and the X
// would stay in column 79.
TEST_F(ConsoleFixture, MoveCursorCancelsAPendingWrap) {
    con.write("\x1b[1;80HX");
    con.moveCursor(5, 10);
    con.write("Y");
    EXPECT_EQ(screen.at(5, 10).ch, 'Y');
    con.write("\x1b[1;80HX");
    con.moveCursor(0, 79);  // the same cell: the next character overwrites it
    con.write("Z");
    EXPECT_EQ(screen.at(0, 79).ch, 'Z');
    EXPECT_EQ(rowText(1), "");
}

// Overwriting half of a double-byte character: the other half becomes a space.
struct OverwriteCase {
    const char* name;
    // Starts with the cursor at the home position, because the test sends "\x1b[H" just before it.
    std::string input;  // written over "あい" at the start of row 0
    std::string text;
};

class Overwrite : public ConsoleFixture, public ::testing::WithParamInterface<OverwriteCase> {};

// The two characters fill columns 0 to 3, as lead, trail, lead, trail. An x on column 1 destroys
// the first trail, so column 0 turns into a space and the second character is untouched: " x" and
// then い.
TEST_P(Overwrite, NeverLeavesAHalf) {
    con.write("\x1b[31m" + A + I + "\x1b[0m\x1b[H" + GetParam().input);
    EXPECT_EQ(rowText(0), GetParam().text);
    expectPairsWhole();
}

// う written at column 1 covers the trail of one pair and the lead of the next, so columns 0 and 3
// are both blanked before the bar fills column 3. Erasing from column 1 has to blank the lead at
// column 0 too, which leaves the row empty.
INSTANTIATE_TEST_SUITE_P(Console, Overwrite,
                         ::testing::Values(OverwriteCase{"SingleOnLead", "x", "x " + I},
                                           OverwriteCase{"SingleOnTrail", "\x1b[1;2Hx", " x" + I},
                                           OverwriteCase{"DoubleAcrossTwo", "\x1b[1;2H" + U + "|", " " + U + "|"},
                                           OverwriteCase{"DoubleOnDouble", U, U + I},
                                           OverwriteCase{"KatakanaOnTrail", "\x1b[1;4H\xB1", A + " \xB1"},
                                           OverwriteCase{"EraseLineFromTrail", "\x1b[1;2H\x1b[K", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleFixture, ResetRestoresPowerOnAttributeAndParser) {
    // Leaves blink and red set as well. If the open sequence outlived the reset, the bytes of the
    // next one could be read as its continuation, and Y would not arrive at the home cell in the
    // default attribute.
    con.write("\x1b[5;31m\x1b[1;80HX\x1b[12");  // a sequence left open, a wrap pending
    con.reset();
    con.write("\x1b[1;1HY");
    EXPECT_EQ(screen.at(0, 0).ch, 'Y');
    EXPECT_EQ(screen.at(0, 0).colour, 0);
    EXPECT_FALSE(screen.at(0, 0).blink);
}

}  // namespace
}  // namespace tvk::platform
