/*
 * Draws progress bars with drawProgressBar and compares row 21 of the screen snapshot with a row
 * built by barText and barColours. A first argument of 0 draws an empty bar for a question count,
 * and 1 marks one question as done. The function remembers the bar between calls, so start()
 * resets it along with the emulated PC. The cases cover two-column cells below 35 questions,
 * one-column cells up to 70, and 70 shared cells above that.
 */
#include "screen/progress_bar.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "machine/console_output.h"
#include "machine/machine_mode.h"
#include "support/emulated_pc.h"

namespace tvk::screen {
namespace {

struct ProgressBarTest : ::testing::Test {
    std::unique_ptr<test::EmulatedPc> emu;
    std::uint16_t savedMode = machine::MachineMode;
    // Both the machine mode and the remembered bar outlive the fixture, so both are put back for
    // later tests.
    void TearDown() override {
        machine::MachineMode = savedMode;
        resetProgressBar();
    }
    void start(std::uint16_t mode) {
        // Tests call start() more than once, so a bar from the previous case must be forgotten
        // here and not just in TearDown.
        resetProgressBar();
        emu.reset();  // one emulated PC at a time
        emu = std::make_unique<test::EmulatedPc>(mode);
        machine::MachineMode = mode;
    }
    // Line `row` of the snapshot's text part, or of its colour map.
    std::string line(int row, bool colours) const {
        std::istringstream in(emu->host.screenText());
        std::string l;
        std::vector<std::string> lines;
        while (std::getline(in, l)) lines.push_back(l);
        return lines.at(static_cast<std::size_t>(row + (colours ? 26 : 0)));
    }
};

// Row 21 as the snapshot shows it: 10 columns of margin, then the cells, `filled` ones
// (1-based) filled.
std::string barText(int cells, bool wide, const std::vector<int>& filled) {
    std::string s(10, ' ');
    for (int q = 1; q <= cells; ++q) {
        bool f = std::find(filled.begin(), filled.end(), q) != filled.end();
        s += wide ? (f ? "■" : "□") : (f ? "*" : "+");
    }
    return s;
}
// The colour map has one character per screen column, so a wide cell gives two digits here but a
// single symbol in barText. The digit is 4 for a filled cell and 1 for an empty one.
std::string barColours(int cells, bool wide, const std::vector<int>& filled) {
    std::string s(10, '.');
    for (int q = 1; q <= cells; ++q) {
        bool f = std::find(filled.begin(), filled.end(), q) != filled.end();
        s += std::string(wide ? 2 : 1, f ? '4' : '1');
    }
    return s;
}

TEST_F(ProgressBarTest, BarsUpToSeventyQuestionsHaveACellEach) {
    struct Case {
        int count;
        int lastColumn;  // of the empty bar
        int probe;  // a question whose cell is checked
        int probeColumn;
    };
    // The counts 34 and 35 lie on either side of the change in cell width. With 34 wide cells the
    // bar ends at column 10 + 34*2 - 1 = 77. Question 7 starts at 10 + 6*2 = 22 in a wide bar and
    // at 10 + 6 = 16 in a narrow one.
    const Case cases[] = {
        {20, 49, 7, 22}, {34, 77, 34, 76}, {35, 44, 35, 44}, {40, 49, 7, 16}, {70, 79, 70, 79},
    };
    for (std::uint16_t mode : {platform::PcAtBit, platform::Pc98Bit}) {
        for (const auto& c : cases) {
            start(mode);
            std::string what = std::to_string(c.count) + " questions, machine " + std::to_string(mode);
            bool wide = c.count < 35;
            drawProgressBar(0, 10, 21, c.count);
            EXPECT_EQ(progressCount, c.count) << what;
            EXPECT_EQ(line(21, false), barText(c.count, wide, {})) << what;
            EXPECT_EQ(line(21, true), barColours(c.count, wide, {})) << what;
            EXPECT_EQ(10 + c.count * (wide ? 2 : 1) - 1, c.lastColumn) << what;
            EXPECT_EQ(line(22, false), "") << what << ": nothing spills onto the next row";

            // The last question is marked before the first, so the fill must follow the question
            // number and not the order of the calls.
            drawProgressBar(1, 10, 21, c.count);
            drawProgressBar(1, 10, 21, 1);
            EXPECT_EQ(line(21, false), barText(c.count, wide, {1, c.count})) << what;
            EXPECT_EQ(line(21, true), barColours(c.count, wide, {1, c.count})) << what;

            drawProgressBar(1, 10, 21, c.probe);
            const auto& cell = emu->pc->screen().at(21, c.probeColumn);
            EXPECT_EQ(cell.colour, 34) << what;
            EXPECT_EQ(cell.part, wide ? platform::CellPart::Lead : platform::CellPart::Single) << what;
        }
    }
}

TEST_F(ProgressBarTest, EveryCallEndsInNormalColour) {
    start(platform::PcAtBit);
    // A colour other than 0 is set before each call, otherwise the check for 0 would pass even if
    // the call never reset it.
    machine::dosPrintf("\x1b[%dm", 33);
    drawProgressBar(0, 10, 21, 20);
    EXPECT_EQ(emu->pc->console().colour(), 0);
    machine::dosPrintf("\x1b[%dm", 36);
    drawProgressBar(1, 10, 21, 3);
    EXPECT_EQ(emu->pc->console().colour(), 0);
}

TEST_F(ProgressBarTest, FillsOutsideTheBarWriteNothing) {
    start(platform::PcAtBit);
    drawProgressBar(1, 10, 21, 1);  // before any bar is drawn
    drawProgressBar(0, 10, 21, 20);
    std::string before = emu->host.screenText();
    // Questions run from 1 to the count, so 0 and 21 lie just outside a bar of 20. The third call
    // has a valid question but a first argument that is neither 0 nor 1.
    drawProgressBar(1, 10, 21, 0);
    drawProgressBar(1, 10, 21, 21);
    drawProgressBar(2, 10, 21, 5);
    EXPECT_EQ(emu->host.screenText(), before);
}

// Above seventy questions each of the seventy cells stands for a run of consecutive
// questions, filled when the whole run is done.
TEST_F(ProgressBarTest, LongFilesShareSeventyCells) {
    start(platform::Pc98Bit);
    drawProgressBar(0, 10, 21, 100);
    EXPECT_EQ(progressCount, 100) << "the question count, for the history record";
    EXPECT_EQ(line(21, false), barText(70, false, {}));
    EXPECT_EQ(line(22, false), "");

    drawProgressBar(1, 10, 21, 1);
    EXPECT_EQ(line(21, false), barText(70, false, {})) << "questions 1 and 2 share the first cell";
    drawProgressBar(1, 10, 21, 1);
    EXPECT_EQ(line(21, false), barText(70, false, {})) << "a question counts once";
    drawProgressBar(1, 10, 21, 2);
    // With 100 questions the runs differ in length: the first cell needs questions 1 and 2, while
    // question 100 alone completes the last.
    drawProgressBar(1, 10, 21, 100);
    EXPECT_EQ(line(21, false), barText(70, false, {1, 70}));

    start(platform::PcAtBit);
    drawProgressBar(0, 10, 21, 500);
    // 500 questions over 70 cells is about seven per cell, so the even ones alone leave every run
    // unfinished. The odd ones then complete them all.
    for (int q = 500; q >= 1; q -= 2) drawProgressBar(1, 10, 21, q);
    EXPECT_EQ(line(21, false), barText(70, false, {})) << "half of every run done";
    for (int q = 1; q <= 500; q += 2) drawProgressBar(1, 10, 21, q);
    std::vector<int> all(70);
    for (int i = 0; i < 70; ++i) all[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(line(21, false), barText(70, false, all));
    EXPECT_EQ(line(21, true), barColours(70, false, all));
    EXPECT_EQ(line(22, false), "");
}

}  // namespace
}  // namespace tvk::screen
