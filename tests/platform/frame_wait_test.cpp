// Frame waits of the emulated PC on the ScriptHost, whose pauses end at a chosen microsecond:
// input ends a frame in which the program polled, and nothing else shortens or stretches one.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/emulated_pc.h"

namespace tvk::platform {
namespace {

constexpr std::uint8_t Esc = 0x1B;

// The first microsecond of frame n of a grid that began at `origin`.
std::int64_t boundary(std::int64_t origin, std::int64_t n) { return origin + (n * 1'000'000 + 59) / 60; }

struct Frames : ::testing::Test {
    test::EmulatedPc emu;
    Pc& pc = *emu.pc;
    host::ScriptHost& host = emu.host;

    std::int64_t now() { return host.steadyMicros(); }
    // One pass of a polling program, as the answer input makes it: ESC, flush, a frame, a key.
    int pollPass() {
        pc.poll(InputKind::HeldKeys);
        pc.flushKeys();
        pc.waitFrame();
        pc.poll(InputKind::Keys);
        return pc.keyboard().pop().value_or(0);
    }
    // Polling passes until a key comes; how many frames that took.
    int pollUntilKey() {
        int frames = 1;
        while (pollPass() == 0) ++frames;
        return frames;
    }
};

TEST_F(Frames, InputEndsAPollingFrameAndTheGridContinuesFromIt) {
    host.pauseSeconds(0.105).key('k');  // arrives 5 ms into frame 6
    EXPECT_EQ(pollUntilKey(), 7);
    EXPECT_EQ(now(), 105'000) << "the key is seen as it arrives";
    EXPECT_EQ(pc.frameNow(), 7) << "the shortened frame counts once";
    for (int n = 1; n <= 3; ++n) {
        pc.waitFrame();  // a pause: full frames from the key on
        EXPECT_EQ(now(), boundary(105'000, n));
        EXPECT_EQ(pc.frameNow(), 7 + n);
    }
}

TEST_F(Frames, OnlyAFrameWhoseLooksFoundNothingEndsEarly) {
    struct Case {
        const char* what;
        void (*reads)(Pc&);
        bool early;
    };
    // clang-format off
    const Case cases[] = {
        {"no read: a pause", [](Pc&) {}, false},
        {"no key waiting", [](Pc& p) { p.poll(InputKind::Keys); }, true},
        {"ESC not held, no button", [](Pc& p) { p.poll(InputKind::HeldKeys); p.poll(InputKind::Mouse); }, true},
        {"a key found: the pick's pause follows", [](Pc& p) { p.typeKey('1'); p.poll(InputKind::Keys); }, false},
        {"ESC held", [](Pc& p) { p.setKeyHeld(Esc, true); p.poll(InputKind::HeldKeys); }, false},
        {"a button down: the click's pause follows", [](Pc& p) { p.setButtons(1); p.poll(InputKind::Mouse); }, false},
        {"a button down, then up at the next read", [](Pc& p) {
             p.setButtons(1);
             p.poll(InputKind::Mouse);
             p.setButtons(0);
             p.poll(InputKind::Mouse);
         }, false},
        {"a key found, then the type-ahead emptied to look again", [](Pc& p) {
             p.typeKey(Esc);
             p.poll(InputKind::Keys);
             p.flushKeys();
             p.poll(InputKind::HeldKeys);
         }, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::EmulatedPc e;
        e.host.sleepUntil(100'000, FrameWait::Full);
        e.host.pauseSeconds(0.005).key('k');
        e.host.pollInput(InputKind::Frame);  // the pause runs from here
        c.reads(*e.pc);
        e.pc->waitFrame();
        EXPECT_EQ(e.host.steadyMicros(), c.early ? 105'000 : boundary(0, 7));
    }
}

TEST_F(Frames, AQuietPollSleepsUntilInputOrTheBound) {
    host.pauseSeconds(3.0001).key('k');
    int presents = host.presents();
    EXPECT_EQ(pollUntilKey(), Pc::QuietFramesBeforeIdle + 1) << "eleven frames at 60 Hz, then one long one";
    EXPECT_EQ(now(), 3'000'100);
    EXPECT_EQ(host.presents() - presents, Pc::QuietFramesBeforeIdle + 1);
    pc.waitFrame();
    EXPECT_EQ(now(), boundary(3'000'100, 1)) << "a pause after it keeps its frames";

    for (int i = 0; i <= Pc::QuietFramesBeforeIdle; ++i) pollPass();
    std::int64_t before = now();
    pollPass();  // nothing left in the script
    EXPECT_EQ(now() - before, IdleWaitBoundMicros);
}

TEST_F(Frames, WhatIsHeldTimedOrChangingKeepsTheTick) {
    struct Case {
        const char* what;
        void (*set)(Pc&);
        void (*eachPass)(Pc&, int);
    };
    const Case cases[] = {
        {"a screen that changes every 11 frames", [](Pc&) {},
         [](Pc& p, int pass) {
             if (pass % 11 == 0) p.screen().putSingle(0, 0, static_cast<std::uint8_t>('a' + pass % 2), 0, false);
         }},
        {"ESC held", [](Pc& p) { p.setKeyHeld(Esc, true); }, nullptr},
        {"a button held", [](Pc& p) { p.setButtons(1); }, nullptr},
        {"a PC-98 mouse button held", [](Pc& p) { p.pc98Mouse().pointer().setButtons(1); }, nullptr},
        {"a tone sounding",
         [](Pc& p) {
             p.outPort(0x43, 0xB6);
             p.outPort(0x42, 0x00);
             p.outPort(0x42, 0x10);
             p.outPort(0x61, 3);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::EmulatedPc e;
        c.set(*e.pc);
        e.host.pauseSeconds(1).key('k');
        int passes = 0;
        for (;;) {
            if (c.eachPass) c.eachPass(*e.pc, passes);
            ++passes;
            e.pc->flushKeys();
            e.pc->poll(InputKind::Keys);
            if (e.pc->keyboard().pop()) break;
            e.pc->waitFrame();
        }
        EXPECT_EQ(passes, 61) << "sixty frames in the second";
    }
}

// A host whose process comes back from some waits late, as on a loaded machine.
struct LateHost : Host {
    std::int64_t now = 0;
    std::vector<std::int64_t> late;  // lateness of each wait in turn, then none
    std::vector<std::int64_t> wakes;
    void attach(Pc&) override {}
    std::uint16_t machineMode() override { return PcAtBit; }
    bool mouseDriverPresent() override { return false; }
    std::int64_t steadyMicros() override { return now; }
    bool sleepUntil(std::int64_t deadline, FrameWait) override {
        std::size_t i = wakes.size();
        now = std::max(now, deadline) + (i < late.size() ? late[i] : 0);
        wakes.push_back(now);
        return false;
    }
    void pollInput(InputKind) override {}
    void waitForKey() override {}
    std::time_t calendarNow() override { return 0; }
    std::tm localTime(std::time_t) override { return {}; }
    void present(const ScreenView&) override {}
    void tone(double) override {}
    void bell() override {}
};

// A pause of n frames lasts n frames whatever the wake-ups in it: frames overslept are made up
// by the waits after them, unless the process was away for longer than the bound.
TEST(FramesLate, OversleptFramesAreMadeUpWithinTheBound) {
    constexpr std::int64_t Frame = 16'667;
    struct Case {
        const char* what;
        std::vector<std::int64_t> late;
        std::int64_t end;  // of the eighth wait
    };
    const Case cases[] = {
        {"on time", {}, boundary(0, 8)},
        {"a wake-up late by a frame and a half", {0, Frame * 3 / 2}, boundary(0, 8)},
        {"late twice", {Frame + 1, 0, 0, 2 * Frame}, boundary(0, 8)},
        {"a wake-up late by a frame and a half, at the last wait",
         {0, 0, 0, 0, 0, 0, 0, Frame * 3 / 2},
         boundary(0, 8) + Frame * 3 / 2},
        {"away for longer than the bound: those frames are lost", {0, Pc::CatchUpMicros}, boundary(0, 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LateHost host;
        host.late = c.late;
        Pc pc(host);
        for (int i = 0; i < 8; ++i) pc.waitFrame();
        EXPECT_NEAR(host.wakes.back(), c.end, 1);
    }
}

}  // namespace
}  // namespace tvk::platform
