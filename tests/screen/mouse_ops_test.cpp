/*
 * Calls the mouse functions against an emulated PC built with or without a mouse driver, and
 * compares what they read with what the test script did to the pointer and buttons. With a driver,
 * each test resets the mouse before it sets a range, moves the pointer or reads it. Scripted
 * events arrive frame by frame, so waitFrame() decides which of them a read sees.
 */
#include "screen/mouse_ops.h"

#include <gtest/gtest.h>

#include "support/emulated_pc.h"

namespace tvk::screen {
namespace {

// Read during static initialisation, before any test or set-up can touch it.
const int mouseInstalledAtStart = mouseInstalled;

TEST(MouseOps, NoDriverIsRecordedBeforeTheSetUp) {
    EXPECT_EQ(mouseInstalledAtStart, 0);
    // Set to 1 first, so that the 0 below can only come from resetMouseOps.
    mouseInstalled = 1;
    resetMouseOps();
    EXPECT_EQ(mouseInstalled, 0);
}

TEST(MouseOps, ResetReportsTheDriverAndShowsNoPointerUntilAsked) {
    test::EmulatedPc emu(platform::PcAtBit, true);
    EXPECT_NE(mouseReset(), 0);
    EXPECT_EQ(emu.pc->view().pointerRow, -1);
    mouseShowCursor();
    // The view counts in text cells: pixel (320, 240), the middle of a 640 by 480 screen, is
    // column 40 and row 12. A row of -1 means no pointer is shown.
    EXPECT_EQ(emu.pc->view().pointerRow, 240 / 19);
    EXPECT_EQ(emu.pc->view().pointerCol, 320 / 8);
}

TEST(MouseOps, RangeThenPositionKeepsThePointerInside) {
    test::EmulatedPc emu(platform::PcAtBit, true);
    mouseReset();
    mouseSetRange(100, 50, 200, 150);
    struct Case {
        int x, y, gotX, gotY;
    };
    // Each axis is clamped by itself: (-5, 149) has x raised to 100 while y stays 149.
    for (Case c :
         {Case{150, 100, 150, 100}, Case{10, 10, 100, 50}, Case{500, 400, 200, 150}, Case{-5, 149, 100, 149}}) {
        mouseSetPosition(c.x, c.y);
        EXPECT_EQ(mouseGetX(), c.gotX) << c.x << "," << c.y;
        EXPECT_EQ(mouseGetY(), c.gotY) << c.x << "," << c.y;
    }
}

TEST(MouseOps, BottomRightRangeHoldsTheUsersPointer) {
    test::EmulatedPc emu(platform::PcAtBit, true);
    mouseReset();
    mouseSetRange(638, 478, 639, 479);
    EXPECT_EQ(mouseGetX(), 638) << "brought inside at once";
    EXPECT_EQ(mouseGetY(), 478);
    // The press happens at (0, 0), held to (638, 478) by the range. The later move to (700, 900)
    // is only seen in the next frame, clamped to (639, 479).
    emu.host.moveToPixel(0, 0).press().moveToPixel(700, 900).release();
    EXPECT_EQ(mouseGetX(), 638);
    EXPECT_EQ(mouseGetY(), 478) << "the click is read where it was made for the rest of the frame";
    emu.pc->waitFrame();
    EXPECT_EQ(mouseGetY(), 479) << "each read asks the driver afresh";
    EXPECT_EQ(mouseGetX(), 639);
}

TEST(MouseOps, ButtonsReadAsTheDriverReportsThem) {
    test::EmulatedPc emu(platform::PcAtBit, true);
    mouseReset();
    emu.host.press(1).press(3).press(2).release();
    // The values are bit masks: 1 is left, 2 is right and 3 is both.
    for (int want : {1, 3, 2, 0}) {  // a read a frame, as a polling program makes them
        EXPECT_EQ(mouseGetButtons(), want);
        emu.pc->waitFrame();
    }
}

TEST(MouseOps, WithoutADriverEveryReadIsZero) {
    test::EmulatedPc emu(platform::PcAtBit, false);
    EXPECT_EQ(mouseReset(), 0);
    mouseShowCursor();
    mouseSetRange(100, 50, 200, 150);
    mouseSetPosition(150, 100);
    emu.host.moveToPixel(300, 300).press(1);
    EXPECT_EQ(mouseGetX(), 0);
    EXPECT_EQ(mouseGetY(), 0);
    EXPECT_EQ(mouseGetButtons(), 0) << "so that only keys count";
    EXPECT_EQ(emu.pc->view().pointerRow, -1);
}

}  // namespace
}  // namespace tvk::screen
