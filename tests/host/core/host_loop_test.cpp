// The host loop over a fake device on a fake clock: how each wait ends, what it waits for,
// and the run's lifecycle.
#include "host/core/host_loop.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/pc.h"

namespace tvk::host {
namespace {

using platform::FrameWait;
constexpr std::int64_t Frame = 16'667;
// The table's literal times depend on this bound. The key at 1'000'000 and the hang-up at
// 2'000'000 must come before it, and the blink case ends at 4'200'000 because that is the first
// multiple of 600'000 not before it.
constexpr std::int64_t Bound = platform::IdleWaitBoundMicros;
constexpr std::int64_t ForEver = -1;  // a wait without a deadline, as the cases write it

// Arrivals must be queued in time order, as waitInput looks only at the front.
struct Arrival {
    std::int64_t at;
    std::optional<InputEvent> event;  // none: the device hangs up
};

// Input comes at its time; a wait ends at its deadline, or when input comes before it. A
// blink every `blinkEvery`; a lone ESC that becomes a key at `escAt`.
class FakeDevice : public HostDevice {
public:
    std::int64_t now = 0;
    std::int64_t lateBy = 0;  // a wake-up at a deadline comes this much after it
    std::deque<Arrival> arrivals;
    std::optional<std::int64_t> escAt;
    std::int64_t blinkEvery = 0;
    std::optional<std::int64_t> bound = Bound;  // none: a wait that cannot miss a wake-up
    bool ownsWindow = false;
    // Each waitInput call adds one entry, even a poll that does not sleep; ForEver means it had no
    // deadline.
    std::vector<std::int64_t> waits;  // the deadlines asked for
    std::vector<std::int64_t> presents;  // when
    int handBacks = 0, holds = 0;

    std::int64_t steadyMicros() override { return now; }
    // Moves the clock instead of sleeping. With a key at 5'000 and a deadline of 16'667 the clock
    // stops at 5'000; without the key it stops at 16'667 plus lateBy. Events only gather in came_
    // here and reach the loop through takeInput.
    void waitInput(std::optional<std::int64_t> deadline) override {
        waits.push_back(deadline.value_or(ForEver));
        // Input due exactly at the deadline counts as input, so lateBy is not added.
        if (!arrivals.empty() && (!deadline || arrivals.front().at <= *deadline)) {
            now = std::max(now, arrivals.front().at);
        } else if (deadline) {
            now = std::max(now, *deadline + lateBy);
        } else {
            // Neither input nor a deadline can end this wait; throwing fails the test where a real
            // wait would hang.
            throw std::logic_error("waited for ever");
        }
        // Takes all that is due by the new time, so input that comes during a late wake-up is seen
        // with it. A hang-up sets ended_ to 1, the signal the loop then reports.
        while (!arrivals.empty() && arrivals.front().at <= now) {
            if (arrivals.front().event) came_.push_back(*arrivals.front().event);
            else ended_ = 1;
            arrivals.pop_front();
        }
    }
    void takeInput(std::int64_t at, std::vector<InputEvent>& out) override {
        // The pending ESC becomes one event, placed after those already gathered. Clearing escAt
        // makes it come once and takes its deadline out of inputDeadline.
        if (escAt && at >= *escAt) {
            came_.push_back(InputEvent::of(InputEvent::Kind::EscTap));
            escAt.reset();
        }
        out.insert(out.end(), came_.begin(), came_.end());
        came_.clear();
    }
    std::optional<std::int64_t> inputDeadline() const override { return escAt; }
    std::optional<std::int64_t> idleBound() const override { return bound; }
    std::optional<std::int64_t> redrawDeadline() const override {
        if (!blinkEvery) return std::nullopt;
        // The next blink strictly after now: with a blink every 600'000, now = 600'000 gives
        // 1'200'000. Giving now itself would make a wait that just woke for a blink end again
        // without the clock moving.
        return (now / blinkEvery + 1) * blinkEvery;
    }
    void present(const platform::ScreenView&) override { presents.push_back(now); }
    int endedBy() const override { return ended_; }
    void handBack() override { ++handBacks; }
    bool ownWindow() const override { return ownsWindow; }
    void holdLastScreen() override { ++holds; }

    void typeNow(InputEvent e) { came_.push_back(e); }

private:
    std::vector<InputEvent> came_;
    int ended_ = 0;
};

// Keeps only the times of dated tones. A tone sent through setTone would leave no trace, so the
// tests see just what the loop dates.
class FakeSound : public SoundOutput {
public:
    std::vector<std::int64_t>* at;
    explicit FakeSound(std::vector<std::int64_t>& times) : at(&times) {}
    void setTone(double) override {}
    void setToneAt(double, std::int64_t micros) override { at->push_back(micros); }
    void bell() override {}
};

// Members are destroyed in reverse order, so pc goes before the loop it was built on, and the loop
// and its sound before toneTimes.
struct LoopFixture : ::testing::Test {
    std::vector<std::int64_t> toneTimes;
    // The loop owns the device; this pointer is good until the next restart and must be read again
    // after it.
    FakeDevice* device = nullptr;
    std::unique_ptr<HostLoop> loop;
    std::unique_ptr<platform::Pc> pc;

    void SetUp() override { restart(); }
    // Starts over with the clock at 0 and no input, and again drops the PC before its loop.
    void restart() {
        pc.reset();
        loop.reset();
        toneTimes.clear();
        auto d = std::make_unique<FakeDevice>();
        device = d.get();
        loop = std::make_unique<HostLoop>(std::move(d), HostSettings{}, std::make_unique<FakeSound>(toneTimes));
        pc = std::make_unique<platform::Pc>(*loop);
    }
    // ESC typed as a lone byte just now: it is held for a few frames, timed.
    void tapEsc() {
        device->typeNow(InputEvent::of(InputEvent::Kind::EscTap));
        // The poll passes the ESC to the PC, which starts its hold. The typed key is then popped,
        // so that only the held ESC is left and cannot be taken for input in the wait that
        // follows.
        loop->pollInput(platform::InputKind::HeldKeys);
        while (!pc->keyboard().empty()) pc->keyboard().pop();
        // The poll's own look at the device is in waits, and the cases compare the whole list.
        device->waits.clear();
    }
};

TEST_F(LoopFixture, WaitsEndAsTheirKindSays) {
    const InputEvent key = InputEvent::keyOf('a');
    struct Case {
        const char* name;
        bool forKey;  // waitForKey, else sleepUntil(deadline, how)
        FrameWait how;
        // A time on the fake clock, which starts each case at 0. Idle waits go past it unless an
        // ESC is being timed.
        std::int64_t deadline;
        std::vector<Arrival> arrivals;
        bool escTimed = false;  // a lone ESC is held, timed, when the wait begins
        // Unlike escTimed, this ESC is still in the device and has not reached the PC as a key.
        std::optional<std::int64_t> escAt = std::nullopt;
        std::int64_t blinkEvery = 0;
        // what comes of it
        bool inputEnded = false;
        std::int64_t endsAt = 0;
        // Deadlines asked for, not wake-up times. In the first case the key wakes the loop at
        // 5'000 and it asks for Frame again, so {Frame, Frame}; a polling frame with the same key
        // ends there and leaves one entry.
        std::vector<std::int64_t> waits = {};
        // an idle wait presents after each wake-up that brings the program nothing (a blink, a
        // new window size); what the program does about input it draws itself
        int presents = 0;
        int ended = 0;  // the signal ProgramEnded carries
        bool unbounded = false;  // the device's idle waits have no bound
    } cases[] = {
        {"a pause keeps its length though a key comes",
         false,
         FrameWait::Full,
         Frame,
         {{5'000, key}},
         false,
         {},
         0,
         false,
         Frame,
         {Frame, Frame}},
        {"input ends a polling frame at once",
         false,
         FrameWait::Input,
         Frame,
         {{5'000, key}},
         false,
         {},
         0,
         true,
         5'000,
         {Frame}},
        {"a polling frame without input runs to its deadline",
         false,
         FrameWait::Input,
         Frame,
         {},
         false,
         {},
         0,
         false,
         Frame,
         {Frame}},
        {"an idle wait lasts to the idle bound",
         false,
         FrameWait::Idle,
         Frame,
         {},
         false,
         {},
         0,
         false,
         Bound,
         {Bound},
         1},
        {"an idle wait without a bound sleeps until input",
         false,
         FrameWait::Idle,
         Frame,
         {{60'000'000, key}},
         false,
         {},
         0,
         true,
         60'000'000,
         {ForEver},
         0,
         0,
         true},
        {"an idle wait without a bound still wakes for each blink",
         false,
         FrameWait::Idle,
         Frame,
         {{1'500'000, key}},
         false,
         {},
         600'000,
         true,
         1'500'000,
         {600'000, 1'200'000, 1'800'000},
         2,
         0,
         true},
        {"an idle wait without a bound keeps a timed ESC's frames",
         false,
         FrameWait::Idle,
         Frame,
         {},
         true,
         {},
         0,
         false,
         Frame,
         {Frame},
         0,
         0,
         true},
        {"an idle wait ends with input",
         false,
         FrameWait::Idle,
         Frame,
         {{1'000'000, key}},
         false,
         {},
         0,
         true,
         1'000'000,
         {Bound}},
        {"a timed ESC keeps idle frames on time",
         false,
         FrameWait::Idle,
         Frame,
         {},
         true,
         {},
         0,
         false,
         Frame,
         {Frame}},
        {"an idle wait redraws each blink; its bound waits for the blink after it",
         false,
         FrameWait::Idle,
         Frame,
         {},
         false,
         {},
         600'000,
         false,
         4'200'000,
         {600'000, 1'200'000, 1'800'000, 2'400'000, 3'000'000, 3'600'000, 4'200'000},
         7},
        {"a frame that polls draws no blink of its own",
         false,
         FrameWait::Input,
         Frame,
         {},
         false,
         {},
         600'000,
         false,
         Frame,
         {Frame}},
        {"a lone ESC becoming a key ends a polling frame",
         false,
         FrameWait::Input,
         Frame,
         {},
         false,
         10'000,
         0,
         true,
         10'000,
         {10'000}},
        {"a hang-up ends a polling frame",
         false,
         FrameWait::Input,
         Frame,
         {{5'000, std::nullopt}},
         false,
         {},
         0,
         false,
         5'000,
         {Frame},
         0,
         1},
        {"a hang-up ends a pause before its deadline",
         false,
         FrameWait::Full,
         Frame,
         {{5'000, std::nullopt}},
         false,
         {},
         0,
         false,
         5'000,
         {Frame},
         0,
         1},
        {"a hang-up ends an idle wait",
         false,
         FrameWait::Idle,
         Frame,
         {{2'000'000, std::nullopt}},
         false,
         {},
         0,
         false,
         2'000'000,
         {Bound},
         0,
         1},
        {"a wait for a key has no deadline",
         true,
         FrameWait::Full,
         0,
         {{7'000'000, key}},
         false,
         {},
         0,
         true,
         7'000'000,
         {ForEver}},
        {"a wait for a key wakes for the blink",
         true,
         FrameWait::Full,
         0,
         {},
         false,
         {},
         600'000,
         false,
         600'000,
         {600'000}},
        {"a wait for a key lets a timed ESC go on time",
         true,
         FrameWait::Full,
         0,
         {},
         true,
         {},
         0,
         false,
         1'000'000 / platform::FrameClock::FramesPerSecond,
         {1'000'000 / platform::FrameClock::FramesPerSecond}},
        {"a hang-up ends a wait for a key",
         true,
         FrameWait::Full,
         0,
         {{3'000'000, std::nullopt}},
         false,
         {},
         0,
         false,
         3'000'000,
         {ForEver},
         0,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // The ESC goes in before the case's arrivals, escAt and blink are set, so the poll inside
        // tapEsc sees the ESC alone.
        if (c.escTimed) tapEsc();
        device->arrivals.assign(c.arrivals.begin(), c.arrivals.end());
        device->escAt = c.escAt;
        device->blinkEvery = c.blinkEvery;
        if (c.unbounded) device->bound.reset();
        bool inputEnded = false;
        int ended = 0;
        try {
            if (c.forKey) {
                loop->waitForKey();
                // waitForKey can come back without a key, for a blink or to let ESC go, so the
                // keyboard tells whether one came.
                inputEnded = !pc->keyboard().empty();
            } else {
                inputEnded = loop->sleepUntil(c.deadline, c.how);
            }
        } catch (const platform::ProgramEnded& e) {
            ended = e.signal;
        }
        EXPECT_EQ(ended, c.ended);
        // A hang-up leaves by exception before inputEnded is set, so there is no result to
        // compare.
        if (!c.ended) {
            EXPECT_EQ(inputEnded, c.inputEnded);
        }
        EXPECT_EQ(device->now, c.endsAt);
        EXPECT_EQ(device->waits, c.waits);
        EXPECT_EQ(device->presents.size(), static_cast<std::size_t>(c.presents));
        // Holds for a pause too: the key does not end it but is kept for the program to read.
        if (!c.arrivals.empty() && c.arrivals.front().event) {
            EXPECT_FALSE(pc->keyboard().empty()) << "the key reached the PC";
        }
    }
}

// A tone made after a wait that ran to its deadline is the program's at that deadline, not
// at a wake-up made late by load; after input it is now.
TEST_F(LoopFixture, TonesKeepTheProgramsTime) {
    device->lateBy = 3'000;
    // Wakes at 16'667 + 3'000 = 19'667, yet the tone after it is dated 16'667.
    loop->sleepUntil(Frame, FrameWait::Input);
    loop->tone(440);
    device->arrivals = {{Frame + 5'000, InputEvent::keyOf('a')}};
    // The key at 21'667 comes before the deadline of 33'334, so the wait ends there and the tone
    // takes the clock's own time.
    loop->sleepUntil(2 * Frame, FrameWait::Input);
    loop->tone(0);
    EXPECT_EQ(toneTimes, (std::vector<std::int64_t>{Frame, Frame + 5'000}));
}

// The reads of one frame (keys, ESC, mouse) share one look at the device.
TEST_F(LoopFixture, OneLookServesTheReadsOfAFrame) {
    device->now = 10'000'000;
    loop->pollInput(platform::InputKind::Keys);
    loop->pollInput(platform::InputKind::HeldKeys);
    loop->pollInput(platform::InputKind::Mouse);
    device->now += HostLoop::RelookMicros;
    loop->pollInput(platform::InputKind::Keys);
    // A look is a wait whose deadline is the current time, so it returns at once. The three polls
    // at 10'000'000 leave one entry.
    EXPECT_EQ(device->waits, (std::vector<std::int64_t>{10'000'000, 10'000'000 + HostLoop::RelookMicros}));
}

// A hang-up during the closing wait: the program keeps its record on the way out, the run's
// status is 128 + 1, and the last screen is shown once before the host is handed back.
TEST_F(LoopFixture, AHangUpDuringTheClosingWaitKeepsTheRecordAndEndsTheRun) {
    device->arrivals = {{2'000'000, std::nullopt}};
    bool recorded = false;
    int status = loop->run([&] {
        try {
            pc->waitForKey();
        } catch (const platform::ProgramEnded&) {
            recorded = true;
            // Passing it on lets run see the signal; going on to return 0 would give the status of
            // a normal end.
            throw;
        }
        return 0;
    });
    EXPECT_EQ(status, 129);
    EXPECT_TRUE(recorded);
    EXPECT_EQ(device->handBacks, 1);
    ASSERT_FALSE(device->presents.empty());
    EXPECT_EQ(device->presents.back(), 2'000'000) << "the last screen, at the end";
    // Counted after run has handed the host back, so that the later calls can be shown to add
    // nothing.
    std::size_t shown = device->presents.size();
    loop->present(pc->view());
    loop->finish();
    loop->holdLastScreen();
    EXPECT_EQ(device->presents.size(), shown) << "nothing drawn once handed back";
    EXPECT_EQ(device->handBacks, 1);
    EXPECT_EQ(device->holds, 0) << "an ended run holds nothing";
}

// An exception that is not ProgramEnded still leaves run, but only after handBack.
TEST_F(LoopFixture, AFaultStillHandsTheHostBack) {
    EXPECT_THROW(loop->run([]() -> int { throw std::runtime_error("fault"); }), std::runtime_error);
    EXPECT_EQ(device->handBacks, 1);
}

TEST_F(LoopFixture, OnlyAWindowOfItsOwnHoldsTheLastScreen) {
    for (bool own : {false, true}) {
        restart();
        // Set after restart, which makes a new device.
        device->ownsWindow = own;
        EXPECT_EQ(loop->run([] { return 3; }), 3);
        loop->holdLastScreen();
        EXPECT_EQ(device->holds, own ? 1 : 0) << own;
    }
}

}  // namespace
}  // namespace tvk::host
