/*
 * Fills the emulated text screen with marked cells, calls clearCells on one rectangle, and checks
 * that this rectangle went blank and every other cell kept its mark. Each case begins with
 * start(), which builds a new emulated PC and sets the global machine mode to match. The PC-98
 * cases also check where the text cursor ends up, while the PC/AT case checks the pixel bar and a
 * cursor that did not move.
 */
#include "screen/clear_cells.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/bgi.h"
#include "machine/machine_mode.h"
#include "support/emulated_pc.h"

namespace tvk::screen {
namespace {

using platform::TextScreen;

struct ClearCellsTest : ::testing::Test {
    std::unique_ptr<test::EmulatedPc> emu;
    std::uint16_t savedMode = machine::MachineMode;
    // MachineMode is global, so the value captured when the fixture was built goes back for
    // whichever test runs next.
    void TearDown() override { machine::MachineMode = savedMode; }

    TextScreen& start(std::uint16_t mode) {
        // Without this, make_unique would build the new PC while the old one was still alive.
        emu.reset();  // one emulated PC at a time
        emu = std::make_unique<test::EmulatedPc>(mode);
        machine::MachineMode = mode;
        auto& s = emu->pc->screen();
        // Both the character and the last field differ from a cleared cell's ' ' and -1, so a cell
        // missed or wrongly touched shows up.
        for (auto& cell : s.cells) cell = {'X', platform::CellPart::Single, 33, false, 4};
        s.cursorRow = 3;
        s.cursorCol = 7;
        return s;
    }
    // Every cell inside the rectangle blank, every other one as it was.
    static void expectOnlyCleared(const TextScreen& s, int left, int top, int right, int bottom,
                                  const std::string& what) {
        for (int r = 0; r < TextScreen::Rows; ++r) {
            for (int c = 0; c < TextScreen::Cols; ++c) {
                // All four edges belong to the rectangle: left 3 and right 8 make six columns.
                bool inside = r >= top && r <= bottom && c >= left && c <= right;
                const auto& cell = s.at(r, c);
                if (inside) {
                    ASSERT_EQ(cell.ch, ' ') << what << " at " << r << "," << c;
                    ASSERT_EQ(cell.box, -1) << what << " at " << r << "," << c;
                } else {
                    ASSERT_EQ(cell.ch, 'X') << what << ": outside cell " << r << "," << c << " changed";
                    ASSERT_EQ(cell.box, 4) << what << " at " << r << "," << c;
                }
            }
        }
    }
};

TEST_F(ClearCellsTest, Pc98WritesExactlyTheWidthOnEveryRow) {
    struct Case {
        int left, top, right, bottom;
    };
    // widths 1, 6, 7, 13 and 80; the full-width rows follow one another
    for (Case c :
         {Case{40, 12, 40, 12}, Case{3, 9, 8, 10}, Case{72, 0, 78, 1}, Case{20, 20, 32, 22}, Case{0, 14, 79, 22}}) {
        auto& s = start(platform::Pc98Bit);
        std::string what = "width " + std::to_string(c.right - c.left + 1);
        clearCells(c.left, c.top, c.right, c.bottom);
        expectOnlyCleared(s, c.left, c.top, c.right, c.bottom, what);
        // The cursor rests one column past the last blank, e.g. row 10, column 9 for the second
        // case. After column 79 there is no such column, so nothing is checked.
        if (c.right < 79) {
            EXPECT_EQ(s.cursorRow, c.bottom) << what;
            EXPECT_EQ(s.cursorCol, c.right + 1) << what;
        }
    }
}

TEST_F(ClearCellsTest, OtherMachinesTakeThePc98Form) {
    auto& s = start(0);
    clearCells(0, 5, 79, 20);
    expectOnlyCleared(s, 0, 5, 79, 20, "question area");
}

TEST_F(ClearCellsTest, PcAtPaintsOneBlackBarOverTheCellsPixels) {
    struct Case {
        int left, top, right, bottom;
        platform::Graphics::BarCall pixels;
    };
    // A cell is 8 pixels wide and 19 high, and the bar's far edges are inclusive. Columns 3 to 5
    // on rows 6 to 8 give x from 3*8 = 24 to 6*8-1 = 47 and y from 6*19 = 114 to 9*19-1 = 170.
    const Case cases[] = {
        {0, 22, 79, 22, {0, 418, 639, 436, machine::SOLID_FILL, 0}},
        {10, 5, 10, 5, {80, 95, 87, 113, machine::SOLID_FILL, 0}},
        {3, 6, 5, 8, {24, 114, 47, 170, machine::SOLID_FILL, 0}},
    };
    for (const auto& c : cases) {
        auto& s = start(platform::PcAtBit);
        machine::registerbgidriver(machine::DOSVGA_driver);
        int driver = machine::DETECT, mode = 0;
        machine::initgraph(&driver, &mode, "");
        clearCells(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(emu->pc->graphics().lastBar(), c.pixels) << c.left << "," << c.top;
        expectOnlyCleared(s, c.left, c.top, c.right, c.bottom, "PC/AT");
        EXPECT_EQ(s.cursorRow, 3) << "the cursor stays";
        EXPECT_EQ(s.cursorCol, 7);
    }
}

}  // namespace
}  // namespace tvk::screen
