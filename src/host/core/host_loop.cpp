#include "host/core/host_loop.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace tvk::host {

HostLoop::HostLoop(std::unique_ptr<HostDevice> device, const HostSettings& settings, std::unique_ptr<SoundOutput> sound,
                   std::string nameCodeset)
    : device_(std::move(device)),
      machineMode_(settings.machineMode),
      mousePresent_(settings.mousePresent),
      nameCodeset_(std::move(nameCodeset)),
      sound_(std::move(sound)) {}

HostLoop::~HostLoop() {
    pc_ = nullptr;
    finish();
}

int HostLoop::run(const std::function<int()>& program) {
    int status = 0;
    try {
        status = platform::statusOfRun(program);
    } catch (...) {
        finish();
        pc_ = nullptr;
        throw;
    }
    finish();
    pc_ = nullptr;
    return status;
}

void HostLoop::finish() {
    if (finished_) return;
    if (pc_) present(pc_->view());
    finished_ = true;
    device_->handBack();
}

void HostLoop::holdLastScreen() {
    if (device_->ownWindow() && !device_->endedBy()) device_->holdLastScreen();
}

std::string HostLoop::closeSound() { return closeSoundOutput(sound_); }

void HostLoop::present(const platform::ScreenView& view) {
    if (!finished_) device_->present(view);
}

void HostLoop::tone(double hz) {
    if (sound_) sound_->setToneAt(hz, programAt_ >= 0 ? programAt_ : steadyMicros());
}

// A BEL from a problem file sounds only where the learner chose sound.
void HostLoop::bell() {
    if (sound_) sound_->bell();
}

// The Pc presents the screen before it waits, so the waits here only wait: but for the
// screen's own changes while the program sleeps past its frame.
bool HostLoop::sleepUntil(std::int64_t deadline, platform::FrameWait how) {
    using platform::FrameWait;
    arrived_ = false;
    programAt_ = -1;
    // a timed ESC needs the frames to come on time
    const bool idle = how == FrameWait::Idle && feed_.idle();
    constexpr std::int64_t Never = std::numeric_limits<std::int64_t>::max();
    std::int64_t until = deadline;
    if (idle) {
        // without a bound: until input or the device's own deadlines
        auto bound = device_->idleBound();
        until = bound ? std::max(deadline, steadyMicros() + *bound) : Never;
    }
    bool boundOnRedraw = false;
    for (bool woke = false;; woke = true) {
        settle();
        // input for the program is drawn with what it does about it, one frame for both
        if (arrived_ && how != FrameWait::Full) return true;
        if (woke && idle && pc_) present(pc_->view());  // a blink, a new window size
        std::int64_t now = steadyMicros();
        auto redraw = idle ? device_->redrawDeadline() : std::nullopt;
        if (redraw && until != Never && *redraw > until && !boundOnRedraw) {
            until = *redraw;  // the bound shares the wake-up of the redraw after it
            boundOnRedraw = true;
        }
        if (now >= until) {
            programAt_ = until;  // a wake-up late by load is not the program's delay
            return false;
        }
        std::optional<std::int64_t> wake;
        if (until != Never) wake = until;
        auto sooner = [&wake](std::optional<std::int64_t> t) {
            if (t && (!wake || *t < *wake)) wake = t;
        };
        sooner(device_->inputDeadline());
        sooner(redraw);
        waitInput(wake);
    }
}

void HostLoop::pollInput(platform::InputKind) {
    // A program reads keys, ESC and mouse one after the other each frame: one look at the
    // device serves them all.
    std::int64_t now = steadyMicros();
    if (now - lastLook_ >= RelookMicros) waitInput(now);
    settle();
}

// Returns without a key too; the Pc presents again and asks once more.
void HostLoop::waitForKey() {
    programAt_ = -1;
    settle();
    if (pc_ && !pc_->keyboard().empty()) return;
    std::optional<std::int64_t> wake = device_->inputDeadline();
    auto sooner = [&wake](std::optional<std::int64_t> t) {
        if (t && (!wake || *t < *wake)) wake = t;
    };
    sooner(device_->redrawDeadline());
    // a timed ESC is let go on time
    if (!feed_.idle()) sooner(steadyMicros() + 1'000'000 / platform::FrameClock::FramesPerSecond);
    waitInput(wake);
    settle();
}

void HostLoop::waitInput(std::optional<std::int64_t> deadline) {
    device_->waitInput(deadline);
    lastLook_ = steadyMicros();
}

void HostLoop::settle() {
    std::int64_t now = steadyMicros();
    events_.clear();
    device_->takeInput(now, events_);
    if (!finished_ && pc_) {
        feed_.setReleaseReports(device_->reportsReleases());
        for (const auto& e : events_)
            if (feed_.take(e, now, *pc_)) arrived_ = true;
        feed_.update(now, *pc_);
    }
    if (int sig = device_->endedBy(); sig && !finished_) throw platform::ProgramEnded{sig};
}

}  // namespace tvk::host
