/*
 * Checks the emulated mouse at three levels: the PC/AT driver called through registers, the PC-98
 * mouse called through methods, and the whole machine, where the host moves the pointer and
 * presses buttons. Each mouse has its own pointer, which holds position, limits and buttons; the
 * machine mode decides which one the host's reports reach. Programs see the pointer through
 * function 3 or the read methods, and the screen view shows its cell only while the cursor is
 * shown. The last group of tests ties clicks to the frames in which the program polls.
 */
#include <gtest/gtest.h>

#include "platform/mouse.h"
#include "platform/pc.h"
#include "support/emulated_pc.h"

namespace tvk::platform {
namespace {

// Runs one driver function with AX as its number and returns the registers as the driver left
// them. The casts let tests pass negative coordinates: -5 goes in as FFFBh, which the driver must
// read as signed.
Regs call(MouseDriver& d, std::uint16_t ax, int cx = 0, int dx = 0) {
    Regs r;
    r.ax = ax;
    r.cx = static_cast<std::uint16_t>(cx);
    r.dx = static_cast<std::uint16_t>(dx);
    d.call(r);
    return r;
}

struct Position {
    int x, y;
    bool operator==(const Position&) const = default;
};
Position where(MouseDriver& d) {
    Regs r = call(d, 3);
    return {static_cast<std::int16_t>(r.cx), static_cast<std::int16_t>(r.dx)};
}
// Lets a failed comparison print the coordinates instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Position& p) { return os << "(" << p.x << ", " << p.y << ")"; }

TEST(MouseDriver, ResetReportsTheDriverAndCentresThePointer) {
    MouseDriver d;
    call(d, 4, 10, 10);
    // The limits exclude the centre, x 320, so the position checked after the reset also shows
    // that they were lifted before the pointer was centred.
    call(d, 7, 100, 200);
    Regs r = call(d, 0);
    EXPECT_EQ(r.ax, 0xFFFF);
    EXPECT_EQ(r.bx, 2);  // buttons
    EXPECT_EQ(where(d), (Position{320, 240}));
    call(d, 4, 639, 479);  // the reset limits are the whole 640 x 480 screen again
    EXPECT_EQ(where(d), (Position{639, 479}));
}

// AX staying 0 after function 0, instead of becoming FFFFh, is how a program can tell that no
// driver is there. BX, CX and DX carry marker values, so that a stray write would be noticed.
TEST(MouseDriver, WithoutADriverEveryFunctionLeavesTheRegisters) {
    MouseDriver d;
    d.setInstalled(false);
    for (std::uint16_t f : {0, 1, 2, 3, 4, 7, 8}) {
        Regs r;
        r.ax = f;
        r.bx = 0x1111;
        r.cx = 0x2222;
        r.dx = 0x3333;
        d.call(r);
        EXPECT_EQ(r.ax, f);
        EXPECT_EQ(r.bx, 0x1111) << "function " << f;
        EXPECT_EQ(r.cx, 0x2222) << "function " << f;
        EXPECT_EQ(r.dx, 0x3333) << "function " << f;
    }
    Regs zeroed;
    zeroed.ax = 3;
    d.call(zeroed);
    EXPECT_EQ(zeroed.bx, 0);  // a caller that zeroes the block reads no buttons
    EXPECT_FALSE(d.shown());
}

// Counting shown as 0, the calls run: reset -1, show 0, show still 0, hide -1, hide -2, show -1,
// show 0, reset -1. Without the stop at 0, the first hide would leave the cursor visible.
TEST(MouseDriver, CursorCounterShowsAfterResetAndShow) {
    MouseDriver d;
    EXPECT_FALSE(d.shown());
    call(d, 0);
    EXPECT_FALSE(d.shown());
    call(d, 1);
    EXPECT_TRUE(d.shown());
    call(d, 1);  // the counter stops at shown
    call(d, 2);
    EXPECT_FALSE(d.shown());
    call(d, 2);
    call(d, 1);
    EXPECT_FALSE(d.shown());  // two hides need two shows
    call(d, 1);
    EXPECT_TRUE(d.shown());
    call(d, 0);
    EXPECT_FALSE(d.shown());
}

TEST(MouseDriver, ReadsButtonsAndPosition) {
    MouseDriver d;
    call(d, 0);
    d.pointer().setButtons(3);
    call(d, 4, 100, 50);
    Regs r = call(d, 3);
    EXPECT_EQ(r.bx, 3);
    EXPECT_EQ(r.cx, 100);
    EXPECT_EQ(r.dx, 50);
}

// Functions 7 and 8 set the limits (either order), 4 moves inside them.
struct LimitCase {
    const char* name;
    int x1, x2, y1, y2;  // as passed in CX, DX of functions 7 and 8
    int moveX, moveY;  // function 4 afterwards
    Position before;  // where the pointer is after the limits alone (from the centre)
    Position after;
};

class Limits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(Limits, KeepThePointerInside) {
    const auto& p = GetParam();
    MouseDriver d;
    // The reset puts the pointer at (320, 240), from where the limits pull it in at once, before
    // any move. The expected position before the move depends on this start.
    call(d, 0);
    call(d, 7, p.x1, p.x2);
    call(d, 8, p.y1, p.y2);
    EXPECT_EQ(where(d), p.before);
    call(d, 4, p.moveX, p.moveY);
    EXPECT_EQ(where(d), p.after);
}

// ReversedClamp: 200, 100 becomes the range 100..200 and 90, 10 becomes 10..90, so the centre is
// pulled to (200, 90) and the move to (0, 479) ends at (100, 90). BeyondTheScreenStayOnIt shows
// that limits are themselves cut to the screen: a move to 1500 stops at 639, not at 2000.
INSTANTIATE_TEST_SUITE_P(
    MouseDriver, Limits,
    ::testing::Values(LimitCase{"WholeScreen", 0, 639, 0, 479, 700, -5, {320, 240}, {639, 0}},
                      LimitCase{"BottomRightParking", 638, 639, 478, 479, 639, 479, {638, 478}, {639, 479}},
                      LimitCase{"ParkingHoldsAgainstMoves", 638, 639, 478, 479, 0, 0, {638, 478}, {638, 478}},
                      LimitCase{"ReversedAreSwapped", 200, 100, 90, 10, 150, 50, {200, 90}, {150, 50}},
                      LimitCase{"ReversedClamp", 200, 100, 90, 10, 0, 479, {200, 90}, {100, 90}},
                      LimitCase{"ChoiceArea", 80, 400, 190, 300, 401, 301, {320, 240}, {400, 300}},
                      LimitCase{"BeyondTheScreenStayOnIt", -100, 2000, -30, 900, 1500, 800, {320, 240}, {639, 479}},
                      LimitCase{"NegativeMove", 0, 639, 0, 479, -1, -32768, {320, 240}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The host reports the pointer in cells; it lands on the cell's centre pixel, clamped.
struct CellCase {
    const char* name;
    std::uint16_t mode;
    int row, col;
    Position pixel;
    int cellRow, cellCol;
};

class HostCell : public ::testing::TestWithParam<CellCase> {};

TEST_P(HostCell, MapsToTheCentreAndClamps) {
    const auto& p = GetParam();
    test::EmulatedPc e(p.mode);
    Pc& pc = *e.pc;
    pc.movePointerToCell(p.row, p.col);
    // Any mode without the PC/AT bit, even 0, uses the PC-98 pointer, as the last case below
    // checks.
    const Pointer& ptr = (p.mode & PcAtBit) ? pc.mouseDriver().pointer() : pc.pc98Mouse().pointer();
    EXPECT_EQ((Position{ptr.x(), ptr.y()}), p.pixel);
    EXPECT_EQ(ptr.cellRow(), p.cellRow);
    EXPECT_EQ(ptr.cellCol(), p.cellCol);
}

// A cell is 8 pixels wide, and 19 high on the PC/AT but 16 on the PC-98. Row 5, column 10 gives x
// = 10 x 8 + 4 = 84 and y = 5 x 19 + 9 = 104, or 5 x 16 + 8 = 88 on the PC-98. In AtHuge the
// column times 8 does not fit in 32 bits, yet the pointer must still land in the corner.
INSTANTIATE_TEST_SUITE_P(Pointer, HostCell,
                         ::testing::Values(CellCase{"AtTopLeft", PcAtBit, 0, 0, {4, 9}, 0, 0},
                                           CellCase{"AtCell", PcAtBit, 5, 10, {84, 104}, 5, 10},
                                           CellCase{"AtBottomRight", PcAtBit, 24, 79, {636, 465}, 24, 79},
                                           CellCase{"AtBelowTheScreen", PcAtBit, 25, 80, {639, 479}, 24, 79},
                                           CellCase{"AtNegative", PcAtBit, -2, -1, {0, 0}, 0, 0},
                                           CellCase{"AtHuge", PcAtBit, 2000000000, 2000000000, {639, 479}, 24, 79},
                                           CellCase{"Pc98TopLeft", Pc98Bit, 0, 0, {4, 8}, 0, 0},
                                           CellCase{"Pc98AtCell", Pc98Bit, 5, 10, {84, 88}, 5, 10},
                                           CellCase{"Pc98BottomRight", Pc98Bit, 24, 79, {636, 392}, 24, 79},
                                           CellCase{"Pc98BelowTheScreen", Pc98Bit, 30, 90, {639, 399}, 24, 79},
                                           CellCase{"OtherMachineUsesTheBusMouse", 0, 24, 0, {4, 392}, 24, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pointer, CellRowNeverPassesTheLastRow) {
    MouseDriver d;
    call(d, 0);
    for (int y = 456; y <= 479; ++y) {  // 456 = 19 x 24; 475..479 would be a 26th row
        call(d, 4, 0, y);
        EXPECT_EQ(d.pointer().cellRow(), 24) << "y " << y;
    }
    call(d, 4, 0, 455);
    EXPECT_EQ(d.pointer().cellRow(), 23);
}

// Limits set by the program also bind what the host reports, by cell or by pixel, so a program
// that parks the pointer in a corner keeps it there.
TEST(Pointer, HostReportsKeepToTheLimits) {
    test::EmulatedPc e(PcAtBit);
    Regs r;
    r.ax = 7;
    r.cx = 638;
    r.dx = 639;
    e.pc->mouseDriver().call(r);
    r.ax = 8;
    r.cx = 478;
    r.dx = 479;
    e.pc->mouseDriver().call(r);
    e.pc->movePointerToCell(0, 0);
    EXPECT_EQ(e.pc->mouseDriver().pointer().x(), 638);
    EXPECT_EQ(e.pc->mouseDriver().pointer().y(), 478);
    e.pc->movePointerToPixel(1000, 1000);
    EXPECT_EQ(e.pc->mouseDriver().pointer().x(), 639);
    EXPECT_EQ(e.pc->mouseDriver().pointer().y(), 479);
}

TEST(Pc98Mouse, StartsAtTheCentreHiddenAndShowsOnlyWhileStarted) {
    Pc98Mouse m;
    EXPECT_EQ(m.pointer().x(), 320);
    EXPECT_EQ(m.pointer().y(), 200);
    // A show before start is dropped, not remembered: the cursor is still hidden once the mouse is
    // started.
    m.show();
    EXPECT_FALSE(m.shown());  // not started
    m.start();
    EXPECT_FALSE(m.shown());
    m.show();
    EXPECT_TRUE(m.shown());
    m.end();
    EXPECT_FALSE(m.shown());
    EXPECT_FALSE(m.started());
}

TEST(Pc98Mouse, RangeBoundsTheMovesThatFollow) {
    Pc98Mouse m;
    // With false as the last argument the pointer may stay outside its new range until the next
    // move, unlike driver functions 7 and 8, which pull it in at once.
    m.pointer().setLimitsX(600, 500, false);  // reversed: swapped
    m.pointer().setLimitsY(390, 399, false);
    EXPECT_EQ(m.pointer().x(), 320);  // not moved by the range itself
    EXPECT_EQ(m.pointer().y(), 200);
    m.pointer().moveTo(0, 0);
    EXPECT_EQ(m.pointer().x(), 500);
    EXPECT_EQ(m.pointer().y(), 390);
    m.pointer().moveTo(700, 500);
    EXPECT_EQ(m.pointer().x(), 600);
    EXPECT_EQ(m.pointer().y(), 399);
}

TEST(PcView, ShowsThePointerCellOnlyWhileTheCursorIsShown) {
    test::EmulatedPc at(PcAtBit);
    Regs r;
    r.ax = 0;
    at.pc->mouseDriver().call(r);
    at.pc->movePointerToPixel(639, 479);
    EXPECT_EQ(at.pc->view().pointerRow, -1);
    // AX must be loaded again, since the reset has put FFFFh in it.
    r.ax = 1;
    at.pc->mouseDriver().call(r);
    EXPECT_EQ(at.pc->view().pointerRow, 24);
    EXPECT_EQ(at.pc->view().pointerCol, 79);

    test::EmulatedPc pc98(Pc98Bit);
    pc98.pc->pc98Mouse().start();
    EXPECT_EQ(pc98.pc->view().pointerRow, -1);
    pc98.pc->pc98Mouse().show();
    // From the start position (320, 200) this is row 12, column 40; rows are 16 pixels high here.
    EXPECT_EQ(pc98.pc->view().pointerRow, 200 / 16);
    EXPECT_EQ(pc98.pc->view().pointerCol, 320 / 8);
}

// A click as the host hands it over (press and release within one frame), then the next read,
// after the program has polled or paused.
TEST(PcMouse, AClickCountsOnlyWhereTheProgramPolls) {
    struct Case {
        const char* what;
        bool polling;  // the frame the click comes in: a look for input, or a pause
        bool released;  // the button is up again by the read
        int waitsBefore;  // frame waits between the click and the read
        std::uint16_t read;
    };
    // clang-format off
    const Case cases[] = {
        {"a click while the program polls is kept for its next read", true,  true,  0, 1},
        {"...and for the read after the frame wait that follows it",   true,  true,  1, 1},
        {"...but not past two frame waits without a read",             true,  true,  2, 0},
        {"a click during a pause counts for nothing",                  false, true,  0, 0},
        {"a button still held after a pause counts",                   false, false, 3, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::EmulatedPc e(PcAtBit);
        Pc& pc = *e.pc;
        if (c.polling) pc.poll(InputKind::Keys);
        else pc.waitFrame();  // a frame wait with no look before it: a pause
        pc.movePointerToPixel(100, 100);
        pc.setButtons(1);
        // The pointer moves on while the button is down, so the place of the press, 100, can be
        // told from the present position, 300.
        pc.movePointerToPixel(300, 300);
        if (c.released) pc.setButtons(0);
        for (int i = 0; i < c.waitsBefore; ++i) pc.waitFrame();
        pc.readMouse();
        EXPECT_EQ(pc.mouseDriver().pointer().readButtons(), c.read);
        if (c.read && c.released) {
            EXPECT_EQ(pc.mouseDriver().pointer().readX(), 100) << "read where it was made";
            // Once read, the click lasts only to the end of that frame. After this wait the reads
            // return the present state: no button, x 300.
            pc.waitFrame();
            pc.readMouse();
            EXPECT_EQ(pc.mouseDriver().pointer().readButtons(), 0) << "seen by the reads of one frame";
            EXPECT_EQ(pc.mouseDriver().pointer().readX(), 300);
        }
    }
}

// Even after reset and show, the view has no pointer cell, because without a driver neither call
// changes the cursor counter.
TEST(PcView, NoDriverNoPointer) {
    test::EmulatedPc e(PcAtBit, false);
    Regs r;
    r.ax = 0;
    e.pc->mouseDriver().call(r);
    r.ax = 1;
    e.pc->mouseDriver().call(r);
    EXPECT_EQ(r.ax, 1);
    EXPECT_EQ(e.pc->view().pointerRow, -1);
}

}  // namespace
}  // namespace tvk::platform
