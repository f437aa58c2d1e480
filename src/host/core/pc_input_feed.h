#pragma once
// Decoded terminal input handed to the emulated PC: keys at once, ESC held as the keyboard
// hook would see it, mouse reports one button change per read of the mouse.
#include <cstdint>
#include <deque>

#include "host/core/terminal_input.h"
#include "platform/pc.h"

namespace tvk::host {

class PcInputFeed {
public:
    // Without release events a lone ESC counts as held this long; each repeat extends it,
    // so a tap and a hold both reach a program that looks once a frame.
    static constexpr std::int64_t EscHoldMicros = 8 * 1'000'000 / platform::FrameClock::FramesPerSecond;
    static constexpr std::size_t MaxQueuedReports = 64;

    // The terminal reports ESC's release: a press holds it until then. Otherwise a press is
    // timed as a lone ESC byte is.
    void setReleaseReports(bool on) { releaseReports_ = on; }
    // False for what is no input of the PC's.
    bool take(const InputEvent& e, std::int64_t nowMicros, platform::Pc& pc);
    // Lets a timed ESC go and delivers queued mouse reports in order: pointer moves always,
    // a button change only to a program reading the mouse and at most one a frame, so that a
    // press and its release that came in one read are both seen, each where it happened.
    void update(std::int64_t nowMicros, platform::Pc& pc, bool mouseRead);
    // Nothing queued or timed: the program may sleep until input comes.
    bool idle() const { return reports_.empty() && !timedEsc_; }

private:
    struct Report {
        int row, col;
        std::uint16_t buttons;
        bool move;  // the buttons as before it
    };
    bool releaseReports_ = false;
    bool timedEsc_ = false;
    std::int64_t escUntil_ = 0;
    std::deque<Report> reports_;
    std::uint16_t deliveredButtons_ = 0;
    std::int64_t changeFrame_ = -1;
};

}  // namespace tvk::host
