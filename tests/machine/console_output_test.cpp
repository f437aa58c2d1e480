/*
 * Drives the DOS-style output calls and checks what they leave on the text screen of an emulated
 * PC. The calls take no machine argument, so the fixture's EmulatedPc has to exist before they
 * run; results are read back through its screen as row bytes, cell fields and cursor position. The
 * formatting tests need no machine: they compare formatText with snprintf. The last tests open the
 * graphics layer over the same text cells, where a driver is registered before initgraph.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "machine/bgi.h"
#include "machine/console_output.h"
#include "machine/kit.h"
#include "machine/machine_mode.h"
#include "machine/sjis.h"
#include "support/emulated_pc.h"
#include "support/screen_rows.h"

namespace tvk::machine {
namespace {

// The screen reference is bound from e, so e must stay declared before it. GoogleTest builds a new
// fixture for each test, so cursor and colour start afresh.
struct Output : ::testing::Test {
    test::EmulatedPc e{PcAtBit};
    platform::TextScreen& screen = e.pc->screen();
    std::string rowText(int r) const { return test::rowBytes(screen, r); }
};

// "ab\n42" counts 2 + 1 + 2 = 5, although a sixth byte, the carriage return, goes to the console.
// That byte is why "42" starts at column 0 and not under the end of "ab" at column 12.
TEST_F(Output, FormattedOutputTurnsNewlineIntoCrLf) {
    at::locate(3, 10);
    EXPECT_EQ(dosPrintf("%s\n%d", "ab", 42), 5);  // the count is of the text before translation
    EXPECT_EQ(rowText(3), std::string(10, ' ') + "ab");
    EXPECT_EQ(rowText(4), "42");
}

// Columns carry over from call to call: "ab" ends at 12, "cd" at 14 one row down, and the 'e'
// after another bare line feed fills column 14, leaving the cursor at 15. The empty string must
// not move it.
TEST_F(Output, PutStringAndPutCharWriteRawBytes) {
    at::locate(3, 10);
    putString("ab\ncd");  // a bare line feed: down a row, same column
    EXPECT_EQ(rowText(4), std::string(12, ' ') + "cd");
    putChar('\n');
    putChar('e');
    EXPECT_EQ(rowText(5), std::string(14, ' ') + "e");
    putString("");
    EXPECT_EQ(screen.cursorCol, 15);
}

// As a byte, -1 is also 0xFF. Both calls must leave the cursor alone, or 'a' would not land in
// column 0.
TEST_F(Output, PutCharCannotWrite255) {
    putChar(0xFF);
    putChar(-1);
    putChar('a');
    EXPECT_EQ(rowText(0), "a");
    EXPECT_EQ(screen.cursorCol, 1);
}

TEST_F(Output, PutCharSendsADoubleByteCharacterInTwoCalls) {
    putChar(0x82);
    putChar(0xA0);
    EXPECT_EQ(screen.at(0, 0).part, platform::CellPart::Lead);
    EXPECT_EQ(screen.at(0, 1).part, platform::CellPart::Trail);
    EXPECT_EQ(screen.cursorCol, 2);
}

// Positions are 1-based, so 22;15 is row 21 after 14 blanks. "%5d" from column 64 puts the 7 in
// column 68; the later reset changes the console's colour but not that written cell.
TEST_F(Output, TheThreeEscapeForms) {
    dosPrintf("\x1b[%d;%dH%s", 22, 15, sjis("次は"));
    dosPrintf("\x1b[%dm", 33);
    dosPrintf("\x1b[%d;%dH", 1, 65);
    dosPrintf("%5d", 7);
    dosPrintf("\x1b[%dm", 0);
    EXPECT_EQ(rowText(21), std::string(14, ' ') + sjis("次は"));
    EXPECT_EQ(rowText(0), std::string(64, ' ') + "    7");
    EXPECT_EQ(screen.at(0, 68).colour, 33);
    EXPECT_EQ(e.pc->console().colour(), 0);
}

// Turns variadic arguments into the va_list that formatText takes. The result stays a std::string,
// so a zero byte from "%c" survives.
std::string formatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatText(format, args);
    va_end(args);
    return text;
}

// The expected text must fit in 255 bytes: snprintf returns the full length even when it
// truncates, and that length is used to build the string.
template <class... Args>
void expectAsTheCLibrary(const char* format, Args... args) {
    char c[256];
    int n = std::snprintf(c, sizeof c, format, args...);
    EXPECT_EQ(formatted(format, args...), std::string(c, static_cast<std::size_t>(n))) << format;
}

// The drill's plain formats are written without the C library, the rest by it: both as it would.
TEST(FormatText, WritesWhatTheCLibraryWould) {
    expectAsTheCLibrary("\x1b[%d;%dH%s", 5, 55, "(^_^)");
    expectAsTheCLibrary("          %c            ", '3');
    // The smallest int is written as a subtraction because 2147483648 does not fit an int. It also
    // has no positive counterpart, so its digits cannot come from simply negating it.
    expectAsTheCLibrary("%d %d %d%%", 0, -2147483647 - 1, 2147483647);
    expectAsTheCLibrary("%c", 0x1B2);  // a character is its low byte
    expectAsTheCLibrary("[%5d|%-3s|%x|%02d]", 7, "ab", 255, 3);  // widths and flags: the C library's
    expectAsTheCLibrary("%s and %5.1f", "plain first", 2.25);
    EXPECT_EQ(formatted("%c", 0), std::string(1, '\0'));
}

// 3000 characters exceed the 25 x 80 = 2000 cells. The count still covers the dropped part, and
// the cursor rests on row 25, one past the last.
TEST_F(Output, LongFormattedTextIsWhole) {
    std::string longText(3000, 'x');
    EXPECT_EQ(dosPrintf("%s", longText.c_str()), 3000);
    EXPECT_EQ(screen.cursorRow, 25);  // ran off the bottom, nothing scrolled
    EXPECT_EQ(rowText(0), std::string(80, 'x'));
}

TEST_F(Output, ClearScreenAndThePc98ConsoleModes) {
    putString("junk");
    clearScreen();
    EXPECT_EQ(rowText(0), "");
    EXPECT_EQ(screen.cursorCol, 0);
    hideFunctionKeyLine();
    EXPECT_FALSE(screen.functionKeyLine);
    showFunctionKeyLine();
    EXPECT_TRUE(screen.functionKeyLine);
    hideTextCursor();
    EXPECT_FALSE(screen.cursorVisible);
    showTextCursor();
    EXPECT_TRUE(screen.cursorVisible);
}

TEST_F(Output, BgiOpensOnlyWithTheLinkedDriverAndBoxesCells) {
    const unsigned char other[] = {'X', 0};
    EXPECT_LT(registerbgidriver(other), 0);
    EXPECT_GE(registerbgidriver(DOSVGA_driver), 0);
    int driver = DETECT, mode = 0;
    detectgraph(&driver, &mode);
    EXPECT_EQ(driver, platform::Graphics::Driver);
    EXPECT_EQ(mode, platform::Graphics::Mode);
    initgraph(&driver, &mode, "..");
    EXPECT_TRUE(e.pc->graphics().open());
    putString("abc");
    setfillstyle(SOLID_FILL, 1);
    // Pixels 8 to 15 across fall in the second cell, column 1. The bar sets that cell's box and
    // must leave its character in place.
    bar(8, 0, 15, 15);
    EXPECT_EQ(screen.at(0, 1).box, 1);
    EXPECT_EQ(screen.at(0, 1).ch, 'b');
    closegraph();
    EXPECT_FALSE(e.pc->graphics().open());
}

// No detectgraph call comes first, so initgraph itself has to replace DETECT with the driver
// found.
TEST(OutputDetect, InitgraphWithDetectFillsInTheDriver) {
    test::EmulatedPc e{PcAtBit};
    registerbgidriver(DOSVGA_driver);
    int driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(driver, platform::Graphics::Driver);
    EXPECT_TRUE(e.pc->graphics().open());
}

}  // namespace
}  // namespace tvk::machine
