/*
 * Queues keys, ESC changes, mouse events, pauses and snapshots on a scripted host and checks when
 * each one reaches the emulated PC. The script is one ordered line: a poll for one kind of input
 * takes only what stands at the front and suits that kind, so an event nobody asks for holds back
 * those behind it. The fixture's helpers poll the host first and then read the PC's keyboard or
 * mouse, where delivered events land. Time is counted in frames, 60 to the second, and moves as
 * the program waits.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/script/script_host.h"
#include "platform/pc.h"
#include "support/emulated_pc.h"
#include "support/golden.h"

namespace tvk::host {
namespace {

using platform::InputKind;

struct Script : ::testing::Test {
    test::EmulatedPc e{platform::PcAtBit};
    ScriptHost& host = e.host;
    platform::Pc& pc = *e.pc;

    // Takes at most one key out of the buffer per call; 0 means none was due, which the waiting
    // loops below rely on.
    int key() {  // what a DOS key poll would return
        host.pollInput(InputKind::Keys);
        auto k = pc.keyboard().pop();
        return k ? *k : 0;
    }
    bool esc() {
        host.pollInput(InputKind::HeldKeys);
        return pc.keyboard().held(0x1B);
    }
    std::uint16_t buttons() {
        host.pollInput(InputKind::Mouse);
        return pc.mouseDriver().pointer().buttons();
    }
    void frame() { pc.waitFrame(); }
};

TEST_F(Script, EachKindWaitsForItsOwnRequest) {
    host.key('a').escDown().moveToCell(2, 3).press();
    host.pollInput(InputKind::Mouse);  // the key is first: nothing behind it moves
    host.pollInput(InputKind::HeldKeys);
    host.pollInput(InputKind::Frame);
    EXPECT_EQ(pc.mouseDriver().pointer().x(), 320);
    EXPECT_FALSE(pc.keyboard().held(0x1B));
    EXPECT_EQ(key(), 'a');
    EXPECT_EQ(buttons(), 0);  // ESC is next in line
    EXPECT_EQ(key(), 0);
    EXPECT_TRUE(esc());
    EXPECT_EQ(buttons(), 1);  // the move and the press together
    EXPECT_EQ(pc.mouseDriver().pointer().x(), 3 * 8 + 4);
    EXPECT_TRUE(host.scriptDone());
}

TEST_F(Script, OneKeyOneEscChangeOneButtonChangePerRequest) {
    // A quick down and up must not merge into no change, so each takes a request of its own.
    host.keys("xy").escDown().escUp().press(2).release().press(1);
    EXPECT_EQ(key(), 'x');
    EXPECT_EQ(key(), 'y');
    EXPECT_TRUE(esc());
    EXPECT_FALSE(esc());
    EXPECT_EQ(buttons(), 2);
    EXPECT_EQ(buttons(), 0);
    EXPECT_EQ(buttons(), 1);
}

TEST_F(Script, MovesArriveTogetherUpToTheNextButtonChange) {
    // No button is down, yet the release is still taken as a button change, together with the
    // moves. Only the last move shows: column 5 gives x = 5 * 8 + 4 = 44, row 5 gives y = 104.
    host.moveToCell(1, 1).moveToPixel(100, 200).moveToCell(5, 5).release();
    EXPECT_EQ(buttons(), 0);
    EXPECT_EQ(pc.mouseDriver().pointer().x(), 44);
    EXPECT_EQ(pc.mouseDriver().pointer().y(), 5 * 19 + 9);
    EXPECT_TRUE(host.scriptDone());
}

TEST_F(Script, ClickIsMovePressRelease) {
    host.click(4, 6);
    // The release waits for the next request, so a program gets to see the button down.
    EXPECT_EQ(buttons(), 1);
    EXPECT_EQ(pc.mouseDriver().pointer().cellRow(), 4);
    EXPECT_EQ(pc.mouseDriver().pointer().cellCol(), 6);
    EXPECT_EQ(buttons(), 0);
}

TEST_F(Script, MouseEventsGoToTheBusMouseOffPcAt) {
    test::EmulatedPc pc98{platform::Pc98Bit};
    pc98.host.moveToCell(24, 79).press();
    pc98.host.pollInput(InputKind::Mouse);
    // Column 79 gives 79 * 8 + 4 = 636, and rows are 16 pixels high here, so row 24 gives 24 * 16
    // + 8 = 392.
    EXPECT_EQ(pc98.pc->pc98Mouse().pointer().x(), 636);
    EXPECT_EQ(pc98.pc->pc98Mouse().pointer().y(), 392);
    EXPECT_EQ(pc98.pc->pc98Mouse().pointer().buttons(), 1);
    EXPECT_EQ(pc98.pc->mouseDriver().pointer().x(), 320);
}

TEST_F(Script, PauseHoldsBackWhatFollowsFromWhenItIsReached) {
    for (int i = 0; i < 10; ++i) frame();  // time passed before the pause is reached does not count
    // The pause begins at frame 10, when the first key poll reaches it, and ends at frame 15.
    host.pauseFrames(5).key('k');
    int polls = 0;
    while (key() == 0) {
        frame();
        ++polls;
    }
    EXPECT_EQ(polls, 5);
    EXPECT_NEAR(host.frames(), 15, 1e-3);
}

TEST_F(Script, PauseInSecondsAndBackToBackPauses) {
    // Pauses in a row add up: half a second is 30 frames, and 30 more make 60.
    host.pauseSeconds(0.5).pauseFrames(30).key('k');
    int frames = 0;
    while (key() == 0) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 60);
}

TEST_F(Script, ABlockingKeyReadJumpsOverPauses) {
    host.pauseSeconds(3).snap("mid").pauseFrames(6).key('r');
    pc.waitForKey();
    EXPECT_EQ(*pc.keyboard().pop(), 'r');
    // The clock still moves by the pauses jumped over: 3 * 60 + 6 = 186 frames.
    EXPECT_NEAR(host.frames(), 186, 1e-3);
    EXPECT_TRUE(host.snapshots().count("mid"));
}

TEST_F(Script, ABlockingKeyReadTakesTheOtherEventsOnTheWay) {
    host.escDown().moveToCell(3, 3).press().key('q');
    pc.waitForKey();
    EXPECT_TRUE(pc.keyboard().held(0x1B));
    EXPECT_EQ(pc.mouseDriver().pointer().buttons(), 1);
    EXPECT_EQ(*pc.keyboard().pop(), 'q');
}

TEST_F(Script, SnapshotsAreTakenWhenKeysAreNextAskedFor) {
    pc.console().write("before");
    host.snap("one").key('z').snap("two");
    host.pollInput(InputKind::Frame);  // not a key request: nothing yet
    EXPECT_THROW(host.snapshot("one"), std::out_of_range);
    EXPECT_EQ(key(), 'z');  // takes "one", then the key
    pc.console().write("\r\nafter");
    host.pollInput(InputKind::Mouse);
    EXPECT_THROW(host.snapshot("two"), std::out_of_range);
    EXPECT_EQ(key(), 0);  // takes "two"; no key left
    EXPECT_NE(host.snapshot("one").find("before\n\n"), std::string::npos) << host.snapshot("one");
    EXPECT_NE(host.snapshot("two").find("before\nafter\n"), std::string::npos);
    EXPECT_THROW(host.snapshot("three"), std::out_of_range);
}

TEST_F(Script, SnapshotFormat) {
    auto& con = pc.console();
    con.write("\x1b[1;6H\x1b[32mTitle\x1b[0m");
    con.write("\x1b[3;19H\x1b[31m\x90\xB3\x89\xF0\x3A \x8D\xED\x8F\x9C\x1b[0m");  // 正解: 削除
    con.write("\x1b[5;1H\x1b[5m_\x1b[0m \x1b[5;33mblink\x1b[0m \xB1\xB2\xB3 \x01\x7F\xFD end");
    con.write("\x1b[22;11H\x1b[34m\x81\xA1\x81\xA1\x1b[31m\x81\xA0\x1b[0m");  // ■■□
    pc.graphics().registerDriver();
    int d = 0, m = 0;
    pc.graphics().init(d, m);
    pc.graphics().setFillStyle(1, 1);
    // Covers column 7 of row 9 for the upper 16 of its 19 pixel lines; the pointer is later moved
    // to the same cell.
    pc.graphics().bar(8 * 7, 19 * 9, 8 * 7 + 7, 19 * 9 + 15);
    pc.graphics().setFillStyle(1, 12);
    pc.graphics().bar(0, 19 * 24, 15, 479);
    con.write("\x1b[24;46H");
    platform::Regs r;
    // Function 0 of the DOS mouse interface resets the driver and function 1 shows the pointer.
    // The reset also moves the pointer, so its cell is chosen afterwards.
    r.ax = 0;
    pc.mouseDriver().call(r);
    r.ax = 1;
    pc.mouseDriver().call(r);
    pc.movePointerToCell(9, 7);
    pc.setCursorShape(0x2607);
    test::expectGolden("script_host_snapshot", host.screenText());
}

TEST_F(Script, SnapshotWithoutBoxesHasNoBoxMap) {
    pc.console().write("plain");
    std::string s = host.screenText();
    EXPECT_EQ(s.find("-- boxes"), std::string::npos);
    EXPECT_NE(s.find("-- colours\n"), std::string::npos);
    EXPECT_TRUE(s.ends_with("\n-- cursor 0,5 shown\n")) << s;
}

TEST_F(Script, ToneLogAndBells) {
    // Timer channel 2 takes its divisor low byte first: 0x054B is 1355, and 1193182 / 1355 is
    // about 880.6 Hz. The tone is logged once port 0x61 opens the speaker.
    pc.outPort(0x43, 0xB6);
    pc.outPort(0x42, 0x4B);
    pc.outPort(0x42, 0x05);
    pc.outPort(0x61, 0x03);
    for (int i = 0; i < 7; ++i) frame();
    pc.outPort(0x61, 0x00);
    pc.console().write("\x07\x07");
    // Only the speaker going on and off is logged; the divisor writes add no entry, and the two
    // BEL bytes are counted apart.
    ASSERT_EQ(host.tones().size(), 2u);
    EXPECT_NEAR(host.tones()[0].hz, 880.6, 0.05);
    EXPECT_EQ(host.tones()[0].frame, 0.0);
    EXPECT_EQ(host.tones()[1].hz, 0.0);
    EXPECT_NEAR(host.tones()[1].frame, 7, 1e-3);
    EXPECT_EQ(host.bells(), 2);
}

TEST_F(Script, ExhaustedWhenNothingIsLeftForThirtyMinutes) {
    host.key('a');
    EXPECT_EQ(key(), 'a');
    int frames = 0;
    try {
        for (;;) {
            key();
            frame();
            ++frames;
        }
    } catch (const ScriptExhausted& ex) {
        EXPECT_NE(std::string(ex.what()).find("exhausted"), std::string::npos);
    }
    EXPECT_NEAR(frames, 30 * 60 * 60, 2);
}

TEST_F(Script, ExhaustedWhenTheProgramNoLongerAsksForTheNextEvent) {
    // Only keys are asked for, so the click stays at the front for good; a blocked script runs out
    // just as an empty one does.
    host.click(1, 1);
    EXPECT_THROW(
        for (;;) {
            key();
            frame();
        },
        ScriptExhausted);
    EXPECT_FALSE(host.scriptDone());
}

TEST_F(Script, ALongPauseIsNotAStall) {
    // The pause is longer than the thirty-minute limit, 162000 frames against 108000, so the
    // frames of a running pause must not count towards it.
    host.pauseSeconds(45 * 60).key('k');
    int frames = 0;
    while (key() == 0) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 45 * 60 * 60);
}

TEST_F(Script, ABlockingKeyReadWithNothingLeftEndsAtOnce) {
    EXPECT_THROW(pc.waitForKey(), ScriptExhausted);
    host.escDown();
    EXPECT_THROW(pc.waitForKey(), ScriptExhausted);  // an ESC change is not a key
}

TEST_F(Script, SetUpAndClocks) {
    ScriptHost h;
    h.machine(platform::Pc98Bit).mouseDriver(false).calendarStart(1000);
    EXPECT_EQ(h.machineMode(), platform::Pc98Bit);
    EXPECT_FALSE(h.mouseDriverPresent());
    // The target is an absolute time: 2.5 seconds are 150 frames, and the calendar counts whole
    // seconds, 1000 + 2.
    h.sleepUntil(2'500'000, platform::FrameWait::Full);
    EXPECT_EQ(h.calendarNow(), 1002);
    EXPECT_EQ(h.steadyMicros(), 2'500'000);
    EXPECT_DOUBLE_EQ(h.frames(), 150.0);
    h.sleepUntil(1'000'000, platform::FrameWait::Full);  // time never runs back
    EXPECT_EQ(h.steadyMicros(), 2'500'000);
    EXPECT_EQ(h.localTime(86400 + 3600 * 5 + 60 * 7).tm_hour, 5);  // local time is UTC
}

}  // namespace
}  // namespace tvk::host
