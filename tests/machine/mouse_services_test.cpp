/*
 * Checks the two mouse interfaces: the PC-98 calls, which start, bound, show and read a pointer on
 * a 640 by 400 screen, and the PC/AT's interrupt 33h, which works through registers. Both take the
 * host script's moves and presses when the program reads the mouse. A press stays visible for the
 * rest of its frame, so a quick click isn't lost between two reads.
 */
#include <gtest/gtest.h>

#include "machine/machine_mode.h"
#include "machine/mouse_services.h"
#include "support/emulated_pc.h"

namespace tvk::machine {
namespace {

struct Pc98MouseOps : ::testing::Test {
    test::EmulatedPc e{Pc98Bit};
};

TEST_F(Pc98MouseOps, StartHiddenAtTheCentreThenShow) {
    pc98MouseStart(0, 7);
    EXPECT_EQ(pc98MouseX(), 320);
    EXPECT_EQ(pc98MouseY(), 200);
    // A row of -1 in the view means that no pointer is drawn.
    EXPECT_EQ(e.pc->view().pointerRow, -1);
    std::uint16_t arrow[32] = {};
    pc98MouseSetCursor(0, 0, 6, 0, arrow);
    EXPECT_EQ(e.pc->pc98Mouse().outlineColour(), 6);
    EXPECT_EQ(e.pc->pc98Mouse().bodyColour(), 0);
    pc98MouseShowCursor();
    // Cells are 8 by 16 pixels here: 200 / 16 gives row 12 and 320 / 8 gives column 40.
    EXPECT_EQ(e.pc->view().pointerRow, 12);
    EXPECT_EQ(e.pc->view().pointerCol, 40);
    pc98MouseEnd();
    EXPECT_EQ(e.pc->view().pointerRow, -1);
}

TEST_F(Pc98MouseOps, RangeBoundsLaterMovesAndPositionIsClamped) {
    pc98MouseStart(0, 7);
    pc98MouseSetRange(638, 398, 639, 399);
    EXPECT_EQ(pc98MouseX(), 320);  // the range alone does not move the pointer
    // The limits are inclusive, so 639, 399 is accepted as it is.
    pc98MouseSetPosition(639, 399);
    EXPECT_EQ(pc98MouseX(), 639);
    EXPECT_EQ(pc98MouseY(), 399);
    pc98MouseSetPosition(0, 0);
    EXPECT_EQ(pc98MouseX(), 638);
    EXPECT_EQ(pc98MouseY(), 398);
    e.host.moveToCell(0, 0);
    EXPECT_EQ(pc98MouseX(), 638);  // the host's moves keep to the range too
    EXPECT_EQ(pc98MouseY(), 398);
}

TEST_F(Pc98MouseOps, ReversedRangeIsSwapped) {
    pc98MouseStart(0, 7);
    pc98MouseSetRange(400, 300, 100, 50);
    // Sorted, the range is x 100 to 400 and y 50 to 300; the point is pulled to the nearest edge
    // on each axis.
    pc98MouseSetPosition(0, 399);
    EXPECT_EQ(pc98MouseX(), 100);
    EXPECT_EQ(pc98MouseY(), 300);
}

TEST_F(Pc98MouseOps, StartResetsRangeAndPosition) {
    pc98MouseStart(0, 7);
    pc98MouseSetRange(10, 10, 20, 20);
    pc98MouseSetPosition(15, 15);
    pc98MouseEnd();
    pc98MouseStart(0, 7);
    EXPECT_EQ(pc98MouseX(), 320);
    EXPECT_EQ(pc98MouseY(), 200);
    // The old limit of 20 would hold this back if the second start had kept it.
    pc98MouseSetPosition(639, 399);
    EXPECT_EQ(pc98MouseX(), 639);
}

TEST_F(Pc98MouseOps, ClicksFromTheScriptWhileStarted) {
    e.host.click(5, 10);
    EXPECT_EQ(pc98MouseButtons(), 0);  // not started: no buttons, and nothing is taken
    pc98MouseStart(0, 7);
    EXPECT_EQ(pc98MouseButtons(), 1);  // the move and the press arrive at the first read
    // The middle of the cell: column 10 gives 10 * 8 + 4, row 5 gives 5 * 16 + 8.
    EXPECT_EQ(pc98MouseX(), 84);  // the release comes with this one, but the reads of
    EXPECT_EQ(pc98MouseY(), 88);  // this frame still see the press, where it was made
    EXPECT_EQ(pc98MouseButtons(), 1);
    e.pc->waitFrame();
    EXPECT_EQ(pc98MouseButtons(), 0);
}

TEST(Int33, ReadsTheScriptAtEachCall) {
    test::EmulatedPc e{PcAtBit};
    Regs r;
    r.ax = 0;
    int33(r);
    // Function 0 answers FFFFh when a driver is present.
    EXPECT_EQ(r.ax, 0xFFFF);
    e.host.moveToCell(21, 10).press(3).release();
    Regs q;
    q.ax = 3;
    int33(q);
    EXPECT_EQ(q.bx, 3);
    EXPECT_EQ(q.cx, 84);
    // Rows are 19 pixels high on this machine, and 9 reaches the middle of the row.
    EXPECT_EQ(q.dx, 19 * 21 + 9);
    e.pc->waitFrame();
    q = {};
    q.ax = 3;
    int33(q);
    EXPECT_EQ(q.bx, 0);
}

TEST(Int33, WithoutADriverZeroedRegistersReadZero) {
    test::EmulatedPc e{PcAtBit, false};
    e.host.moveToCell(3, 3).press();
    // With no driver nothing writes the registers: function 0 leaves AX at 0, which is how a
    // program learns that there is no mouse.
    for (std::uint16_t f : {0, 1, 3, 4, 7, 8}) {
        Regs r;
        r.ax = f;
        int33(r);
        EXPECT_EQ(r.ax, f);
        EXPECT_EQ(r.bx, 0);
        EXPECT_EQ(r.cx, 0);
        EXPECT_EQ(r.dx, 0);
    }
}

}  // namespace
}  // namespace tvk::machine
