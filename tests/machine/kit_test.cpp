/*
 * Runs the kit's cursor, key, frame and tone-free machine operations against a scripted host.
 * Tests of the Kit class run twice, once with the at:: functions and once with the pc98:: ones,
 * through a table of function pointers; the others pin down what differs between the machines.
 * Keys reach the program from two places: the type-ahead buffer, filled by typeKey, and the
 * script, whose events are taken in order as the program reads or waits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "machine/console_output.h"
#include "machine/kit.h"
#include "machine/machine_mode.h"
#include "support/emulated_pc.h"
#include "support/screen_rows.h"

namespace tvk::machine {
namespace {

// The kit's machine-dependent operations in one machine form.
struct Form {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::uint16_t mode;
    void (*locate)(int, int);
    void (*waitFrame)();
    void (*startKeySense)(int);
    int (*escHeld)();
    void (*endKeySense)();
};

const Form AtForm{"PcAt", PcAtBit, at::locate, at::waitFrame, at::startKeySense, at::escHeld, at::endKeySense};
const Form Pc98Form{"Pc98",        Pc98Bit,          pc98::locate, pc98::waitFrame, pc98::startKeySense,
                    pc98::escHeld, pc98::endKeySense};

class Kit : public ::testing::TestWithParam<Form> {
protected:
    // Must stay the first member: the two references below are bound to parts of it during
    // construction.
    test::EmulatedPc e{GetParam().mode};
    host::ScriptHost& script = e.host;
    platform::TextScreen& screen = e.pc->screen();
    std::string rowText(int r) const { return test::rowBytes(screen, r); }
};

INSTANTIATE_TEST_SUITE_P(BothMachines, Kit, ::testing::Values(AtForm, Pc98Form),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Kit, LocateIsZeroBasedAndMeetsTheEscapeForm) {
    GetParam().locate(2, 64);
    putString("A");
    // Row 3, column 66 counted from 1 is row 2, column 65 counted from 0, the cell right after the
    // 'A'.
    dosPrintf("\x1b[%d;%dH%s", 3, 66, "B");
    EXPECT_EQ(rowText(2), std::string(64, ' ') + "AB");
    GetParam().locate(24, 79);
    putChar('Z');
    EXPECT_EQ(screen.at(24, 79).ch, 'Z');
}

TEST_P(Kit, LocateOffTheScreenIsIgnored) {
    GetParam().locate(3, 4);
    // Rows run from 0 to 24 and columns from 0 to 79; each pair breaks one of the four limits, and
    // the cursor stays where the first call put it.
    for (auto [r, c] : {std::pair{25, 0}, {0, 80}, {-1, 0}, {0, -1}}) GetParam().locate(r, c);
    EXPECT_EQ(screen.cursorRow, 3);
    EXPECT_EQ(screen.cursorCol, 4);
}

TEST_P(Kit, LocateAfterTheLastColumnWritesWhereItPoints) {
    GetParam().locate(0, 79);
    putChar('X');  // the wrap waits for the next character
    // Moving the cursor has to cancel the waiting wrap, or the 'Y' would start a new line instead
    // of landing at (5, 10).
    GetParam().locate(5, 10);
    putChar('Y');
    EXPECT_EQ(screen.at(5, 10).ch, 'Y');
    EXPECT_EQ(rowText(1), "");
}

TEST_P(Kit, ReadKeyWaitsForEachKeyInTurn) {
    script.keys("a\xE0\r");
    EXPECT_EQ(readKey(), 'a');
    EXPECT_EQ(readKey(), 0xE0);  // 0..255, never negative
    EXPECT_EQ(readKey(), 13);
    // An exhausted script throws, so a test that reads one key too many ends instead of waiting
    // forever.
    EXPECT_THROW(readKey(), host::ScriptExhausted);
}

TEST_P(Kit, ReadKeyLetsPausesPass) {
    script.pauseSeconds(2).key('x');
    EXPECT_EQ(readKey(), 'x');
    // Two seconds at 60 frames a second.
    EXPECT_NEAR(script.frames(), 120, 0.01);
}

TEST_P(Kit, PollKeyGivesZeroWhenNothingWaits) {
    EXPECT_EQ(pollKey(), 0);
    script.keys("12");
    EXPECT_EQ(pollKey(), '1');  // one key per request
    EXPECT_EQ(pollKey(), '2');
    EXPECT_EQ(pollKey(), 0);
}

TEST_P(Kit, FlushKeysEmptiesTheTypeAhead) {
    // typeKey puts a key straight into the type-ahead buffer, which is what flushKeys empties.
    e.pc->typeKey('a');
    e.pc->typeKey('b');
    flushKeys();
    EXPECT_EQ(pollKey(), 0);
    script.key('c');
    flushKeys();  // keys still in the script have not been typed yet
    EXPECT_EQ(pollKey(), 'c');
}

TEST_P(Kit, TypeAheadHoldsFifteenKeys) {
    // 'a' to 't' are typed. The buffer keeps the first fifteen, up to 'o', and drops the later
    // five.
    for (int i = 0; i < 20; ++i) e.pc->typeKey(static_cast<std::uint8_t>('a' + i));
    std::string got;
    while (int k = pollKey()) got += static_cast<char>(k);
    EXPECT_EQ(got, "abcdefghijklmno");
}

// waitFrame returns at the start of the next frame, whatever point of a frame it is called at.
TEST_P(Kit, WaitFrameAdvancesExactlyOneFrameBoundary) {
    // Rounds up, since a frame is 16666 2/3 microseconds: frame 1 starts at 16667, frame 2 at
    // 33334 and frame 3 at 50000.
    auto frameStart = [](std::int64_t f) { return (f * 1'000'000 + 59) / 60; };  // its first microsecond
    // Frames last 16667 or 16666 microseconds, so 16665 is the last offset that lies inside every
    // one of them.
    for (std::int64_t offset : {0, 1, 8'000, 16'665}) {
        std::int64_t frame = e.pc->frameNow();
        script.sleepUntil(frameStart(frame) + offset, platform::FrameWait::Full);
        ASSERT_EQ(e.pc->frameNow(), frame) << "offset " << offset;
        GetParam().waitFrame();
        EXPECT_EQ(e.pc->frameNow(), frame + 1) << "offset " << offset;
        EXPECT_EQ(script.steadyMicros(), frameStart(frame + 1)) << "offset " << offset;
    }
}

TEST_P(Kit, SixtyFramesAreOneSecond) {
    for (int i = 0; i < 600; ++i) GetParam().waitFrame();
    EXPECT_EQ(e.pc->frameNow(), 600);
    // The thirds of a microsecond must not add up: 600 waits of a rounded 16667 would end at
    // 10'000'200.
    EXPECT_EQ(script.steadyMicros(), 10'000'000);
    EXPECT_EQ(script.presents(), 600);  // each wait shows the screen first
}

TEST_P(Kit, KeysTypedDuringAFrameWaitAreThereAfterIt) {
    script.pauseFrames(3).key('k');
    int frames = 0;
    // Each of the three empty polls is followed by one frame wait, and the fourth poll finds the
    // key.
    while (pollKey() == 0) {
        GetParam().waitFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 3);
}

TEST(KitEsc, PcAtNeedsTheKeyboardHook) {
    test::EmulatedPc e{PcAtBit};
    e.host.escDown().escUp().escDown();
    EXPECT_EQ(at::escHeld(), 0);  // no hook: no map, and the script is not read
    // From here each read of escHeld takes the next change from the script: down, up, down.
    at::startKeySense(0);
    EXPECT_EQ(at::escHeld(), 1);
    EXPECT_EQ(at::escHeld(), 0);  // each change reaches its own read
    EXPECT_EQ(at::escHeld(), 1);
    at::endKeySense();
    EXPECT_EQ(at::escHeld(), 0);
}

TEST(KitEsc, Pc98ReadsTheBiosKeyStateByte) {
    test::EmulatedPc e{Pc98Bit};
    auto& bios = e.pc->biosMemory();
    EXPECT_EQ(pc98::escHeld(), 0);
    bios[0x052A] = 0x01;
    EXPECT_EQ(pc98::escHeld(), 1);  // with no key sensing started: the BIOS keeps the table
    // Every bit but bit 0 is set, so a test for a nonzero byte would fail here.
    bios[0x052A] = 0xFE;
    EXPECT_EQ(pc98::escHeld(), 0);  // only bit 0 is ESC
    bios[0x052A] = 0;
    // Script events go through the same byte: the read applies the press and leaves 01h in the
    // table.
    e.host.escDown().escUp();
    EXPECT_EQ(pc98::escHeld(), 1);
    EXPECT_EQ(bios[0x052A], 0x01);
    EXPECT_EQ(pc98::escHeld(), 0);
}

TEST(KitEsc, Pc98EndKeySenseFlushesTheKeys) {
    test::EmulatedPc e{Pc98Bit};
    pc98::startKeySense(0);
    e.pc->typeKey('q');
    // The typed 'q' is thrown away here, so it can't be read later as an answer.
    pc98::endKeySense();
    EXPECT_EQ(pollKey(), 0);
}

TEST(KitEsc, EscHeldDoesNotTakeKeysFromTheScript) {
    test::EmulatedPc e{PcAtBit};
    at::startKeySense(0);
    e.host.key('1').escDown();
    // Events keep their order. The ESC press stands behind the '1', so escHeld can't see it until
    // pollKey has taken that key.
    EXPECT_EQ(at::escHeld(), 0);  // the key comes first and waits for a key read
    EXPECT_EQ(pollKey(), '1');
    EXPECT_EQ(at::escHeld(), 1);
}

TEST(KitCursor, BitThirteenHidesTheCursor) {
    test::EmulatedPc e{PcAtBit};
    EXPECT_EQ(at::getCursorShape(), 0x0607);
    EXPECT_TRUE(e.pc->screen().cursorVisible);
    at::setCursorShape(0x2607);
    EXPECT_EQ(at::getCursorShape(), 0x2607);
    EXPECT_FALSE(e.pc->screen().cursorVisible);
    // The complement makes the operand an int, hence the cast back to 16 bits.
    at::setCursorShape(static_cast<std::uint16_t>(at::getCursorShape() & ~0x2000));
    EXPECT_EQ(at::getCursorShape(), 0x0607);
    EXPECT_TRUE(e.pc->screen().cursorVisible);
    at::setCursorShape(0x0D0E);  // other scan lines: still shown
    EXPECT_TRUE(e.pc->screen().cursorVisible);
}

TEST(KitCursor, SystemLineAndPlaneFlags) {
    test::EmulatedPc e{PcAtBit};
    // Cleared first so that the call has something to change.
    e.pc->systemLine = false;
    at::showSystemLine();
    EXPECT_TRUE(e.pc->systemLine);
    pc98::startGraphicsPlane();
    EXPECT_TRUE(e.pc->graphicsPlane);
    pc98::endGraphicsPlane();
    EXPECT_FALSE(e.pc->graphicsPlane);
    at::startFrameSync();
    EXPECT_TRUE(e.pc->frameSync);
    at::endFrameSync();
    EXPECT_FALSE(e.pc->frameSync);
}

TEST(DetectMachine, RecordsWhatTheHostReports) {
    for (std::uint16_t mode : {PcAtBit, Pc98Bit, std::uint16_t{0}}) {
        test::EmulatedPc e{mode};
        // A value that no case reports, so an equal result below proves that detectMachine stored
        // it, both in the global and in the machine.
        e.pc->setMachineMode(0xFFFF);
        EXPECT_EQ(detectMachine(), mode);
        EXPECT_EQ(MachineMode, mode);
        EXPECT_EQ(e.pc->machineMode(), mode);
    }
}

// isTrailByte counts the run of bytes 80-9F / E0-FF just before i: odd means a trail byte.
struct TrailCase {
    const char* name;
    std::string s;
    // Index of the byte asked about. Its own value plays no part in the cases, only the bytes
    // before it.
    int i;
    int expected;
};

class TrailByte : public ::testing::TestWithParam<TrailCase> {};

TEST_P(TrailByte, CountsTheRunBefore) {
    EXPECT_EQ(isTrailByte(GetParam().s.c_str(), GetParam().i), GetParam().expected);
}

// In a run of two, the bytes pair up as lead and trail, so the next byte starts afresh; a third is
// an unpaired lead and makes the next byte its trail. A byte outside the set, such as a space, 5F
// or A0, ends the run, so only what follows it is counted.
INSTANTIATE_TEST_SUITE_P(
    Kit, TrailByte,
    ::testing::Values(
        TrailCase{"DaUnderscoreIsTrail", "\x83\x5F", 1, 1}, TrailCase{"DaAfterAscii", "ab\x83\x5F", 3, 1},
        TrailCase{"FirstByteIsNever", "_", 0, 0}, TrailCase{"AfterAscii", "a_", 1, 0},
        TrailCase{"RunOfTwoLeads", "\x83\x83_", 2, 0}, TrailCase{"RunOfThreeLeads", "\x83\x83\x83_", 3, 1},
        TrailCase{"RunOfFourLeads", "\x81\x81\x81\x81_", 4, 0}, TrailCase{"RunStopsAtAscii", "\x83\x83 \x83_", 4, 1},
        TrailCase{"HiraganaTrailNotInTheSet", "\x82\xA0_", 2, 0},
        TrailCase{"TrailInTheSetCountsAsRun", "\x82\x9F_", 2, 0}, TrailCase{"Byte80Counts", "\x80_", 1, 1},
        TrailCase{"Byte9FCounts", "\x9F_", 1, 1}, TrailCase{"ByteA0DoesNot", "\xA0_", 1, 0},
        TrailCase{"KatakanaDoesNot", "\xDF_", 1, 0}, TrailCase{"ByteE0Counts", "\xE0_", 1, 1},
        TrailCase{"ByteFFCounts", "\xFF_", 1, 1}, TrailCase{"SecondOfAPair", "\xE0\x40", 1, 1},
        TrailCase{"LeadOfTheSecondPair", "\x83\x5F\x83\x5F", 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tvk::machine
