/*
 * Drives the input feed with hand-made events and times, with no clock or device, and checks what
 * an emulated PC then shows. take gives the feed an event and its time, and the PC changes at
 * once; update passes a later time and lets a held ESC go when its hold has run out. The held
 * state and the key queue are checked apart, as popping ESC does not let it go. Mouse reports are
 * read back through the mouse driver.
 */
#include <gtest/gtest.h>

#include "host/core/pc_input_feed.h"
#include "support/emulated_pc.h"

namespace tvk::host {
namespace {

using K = InputEvent::Kind;
constexpr std::int64_t Hold = PcInputFeed::EscHoldMicros;

struct FeedFixture : ::testing::Test {
    test::EmulatedPc emu{0x10};
    // Bound to the PC inside emu, so emu must be declared before it.
    platform::Pc& pc = *emu.pc;
    PcInputFeed feed;

    bool escHeld() const { return emu.pc->keyboard().held(0x1B); }
    void take(const InputEvent& e, std::int64_t t) { feed.take(e, t, pc); }
    std::uint16_t buttons() const { return emu.pc->mouseDriver().pointer().buttons(); }
    int row() const { return emu.pc->mouseDriver().pointer().cellRow(); }
    int col() const { return emu.pc->mouseDriver().pointer().cellCol(); }
};

TEST_F(FeedFixture, LoneEscIsHeldAFewFramesAndTyped) {
    take(InputEvent::of(K::EscTap), 0);
    EXPECT_TRUE(escHeld());
    EXPECT_EQ(pc.keyboard().pop(), 0x1B);
    feed.update(Hold - 1, pc);
    EXPECT_TRUE(escHeld());
    feed.update(Hold, pc);
    EXPECT_FALSE(escHeld());
}

TEST_F(FeedFixture, AutoRepeatKeepsEscHeld) {
    for (std::int64_t t = 0; t <= 1'000'000; t += 33'000) {
        take(InputEvent::of(K::EscTap), t);
        feed.update(t + 32'000, pc);
        ASSERT_TRUE(escHeld()) << t;
    }
    // The last repeat comes at 30 * 33'000 = 990'000, so the hold runs out from there and not from
    // the first tap.
    feed.update(990'000 + Hold, pc);
    EXPECT_FALSE(escHeld());
}

TEST_F(FeedFixture, KittyEscIsHeldUntilItsRelease) {
    feed.setReleaseReports(true);
    take(InputEvent::of(K::EscPress), 0);
    for (std::int64_t t = 500'000; t <= 5'000'000; t += 500'000) {
        take(InputEvent::of(K::EscRepeat), t);
        feed.update(t + 400'000, pc);
        ASSERT_TRUE(escHeld()) << t;
    }
    // take alone lets ESC go here; no update follows the release.
    take(InputEvent::of(K::EscRelease), 5'100'000);
    EXPECT_FALSE(escHeld());
    EXPECT_EQ(pc.keyboard().pop(), 0x1B);
}

TEST_F(FeedFixture, KittyEscWhoseReleaseGotLostLetsGo) {
    constexpr auto Lost = LostReleaseMicros;
    feed.setReleaseReports(true);
    take(InputEvent::of(K::EscPress), 0);
    feed.update(Lost - 1, pc);
    EXPECT_TRUE(escHeld());
    feed.update(Lost, pc);
    EXPECT_FALSE(escHeld());
}

TEST_F(FeedFixture, KittyEscWithoutReleaseReportsIsTimedAsALoneEsc) {
    // setReleaseReports is not called, so no release can be counted on and the press gets the
    // short time limit.
    take(InputEvent::of(K::EscPress), 0);
    feed.update(Hold - 1, pc);
    EXPECT_TRUE(escHeld());
    feed.update(Hold, pc);
    EXPECT_FALSE(escHeld());
}

// Reports reach the PC as they come: the emulated mouse keeps a click for a program that
// polls, and lets one made while it was not looking go (see the platform's mouse tests).
TEST_F(FeedFixture, MouseReportsReachThePcAsTheyCome) {
    take(InputEvent::mouse(3, 3, 0), 0);
    EXPECT_EQ(row(), 3);
    take(InputEvent::mouse(5, 10, 1), 0);
    EXPECT_EQ(buttons(), 1);
    EXPECT_EQ(row(), 5);
    EXPECT_EQ(col(), 10);
    take(InputEvent::mouse(6, 11, 0), 0);
    EXPECT_EQ(buttons(), 0);
    EXPECT_EQ(row(), 6);
    EXPECT_TRUE(feed.idle()) << "nothing is held back for later frames";
}

}  // namespace
}  // namespace tvk::host
