#pragma once
// What a real host gives the host loop: its input, its screen and its clocks. The loop holds
// the policy (frame waits, the idle and redraw bounds, the ESC feed, sound, the lifecycle);
// a device holds only its own I/O. src/host/README.md tells what each call must do.
#include <cstdint>
#include <ctime>
#include <optional>
#include <vector>

#include "host/core/input_event.h"
#include "host/core/real_clock.h"
#include "platform/host.h"
#include "platform/pc.h"

namespace tvk::host {

class HostDevice {
public:
    virtual ~HostDevice() = default;

    virtual std::int64_t steadyMicros() { return steadyClockMicros(); }
    virtual std::time_t calendarNow() { return std::time(nullptr); }
    virtual std::tm localTime(std::time_t t) { return localTimeOf(t); }

    // Waits until input comes or the steady clock reaches `deadline` (none: for ever); a
    // deadline already passed is a look without waiting. It may end early for the device's own
    // reasons (a signal, a reply): the loop looks at the clock and waits again.
    virtual void waitInput(std::optional<std::int64_t> deadline) = 0;
    // The input for the PC that came since the last take, in order; also what the device held
    // back until `now` (a lone ESC old enough to be a key).
    virtual void takeInput(std::int64_t now, std::vector<InputEvent>& out) = 0;
    // When the device needs a look though nothing comes: a lone ESC becoming a key.
    virtual std::optional<std::int64_t> inputDeadline() const { return std::nullopt; }
    // When its picture changes by itself next with nothing changed on the emulated screen (a
    // blink the device draws): the loop presents the screen again then.
    virtual std::optional<std::int64_t> redrawDeadline() const { return std::nullopt; }
    // How long an Idle wait lasts at most with nothing coming: the net for a wait that can miss
    // a wake-up (a signal or a readiness edge lost between a look and the wait). None where
    // nothing can be missed: the wait then lasts until input or a redraw.
    virtual std::optional<std::int64_t> idleBound() const { return platform::IdleWaitBoundMicros; }

    virtual void present(const platform::ScreenView& view) = 0;

    // ESC's release is reported (EscRelease): a press holds it until then. Otherwise a press
    // is timed as a lone ESC byte is. It may change as the device learns what it speaks.
    virtual bool reportsReleases() const { return false; }

    // The signal that ends the program (an ending signal, Ctrl-C, a hang-up, a closed window
    // or page, counted as SIGHUP = 1); 0 while none came.
    virtual int endedBy() const = 0;
    // Gives the terminal, console or page back as it was found, after the last screen: once.
    virtual void handBack() = 0;
    // The window is the program's own and closes when it ends (a console started from
    // Explorer): its last screen is held until a key.
    virtual bool ownWindow() const { return false; }
    virtual void holdLastScreen() {}
};

}  // namespace tvk::host
