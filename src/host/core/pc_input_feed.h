#pragma once
// Decoded terminal input handed to the emulated PC: keys at once, ESC held as the keyboard
// hook would see it, the mouse as it moves and its buttons as they change, when they change:
// the emulated mouse decides what a program that was not looking sees of a click.
#include <cstdint>

#include "host/core/input_event.h"
#include "platform/pc.h"

namespace tvk::host {

class PcInputFeed {
public:
    // Without release events a lone ESC counts as held this long; each repeat extends it,
    // so a tap and a hold both reach a program that looks once a frame.
    static constexpr std::int64_t EscHoldMicros = 8 * 1'000'000 / platform::FrameClock::FramesPerSecond;

    // The terminal reports ESC's release: a press holds it until then. Otherwise a press is
    // timed as a lone ESC byte is.
    void setReleaseReports(bool on) { releaseReports_ = on; }
    // False for what is no input of the PC's.
    bool take(const InputEvent& e, std::int64_t nowMicros, platform::Pc& pc);
    // Lets a timed ESC go.
    void update(std::int64_t nowMicros, platform::Pc& pc);
    // Nothing timed: the program may sleep until input comes.
    bool idle() const { return !timedEsc_; }

private:
    bool releaseReports_ = false;
    bool timedEsc_ = false;
    std::int64_t escUntil_ = 0;
};

}  // namespace tvk::host
