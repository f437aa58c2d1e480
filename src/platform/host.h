#pragma once
// What the emulated PC needs of the real world. One Host serves one Pc.
#include <cstdint>
#include <ctime>

#include "platform/machine_kind.h"

namespace tvk::platform {

class Pc;
struct ScreenView;

// What the program is asking for when it consults the host for input.
enum class InputKind { Keys, HeldKeys, Mouse, Frame };

// How a frame wait may end.
enum class FrameWait {
    Full,  // at its deadline, whatever arrives: the program is pausing
    Input,  // as soon as input reaches the PC, else at its deadline: the program is polling
    Idle,  // as Input, but it may also last past its deadline: polling where nothing can change
};
// Thrown out of a host's waits when the real world ends the program at once: an ending signal,
// a hang-up, a closed window or page (which counts as SIGHUP). The program ends with
// 128 + signal; on the way out of its closing wait the drill still records a completed run.
struct ProgramEnded {
    int signal;
};

// What a host returns for a run of the program: its own status, or 128 + signal where the host
// ended it out of a wait.
template <class Program>
int statusOfRun(Program&& program) {
    try {
        return program();
    } catch (const ProgramEnded& e) {
        return 128 + e.signal;
    }
}

// How long an Idle wait lasts at most without input: a safety net, not a tick, for a host whose
// wait can miss a wake-up (a signal or readiness edge lost between a look and the wait). A host
// whose wait cannot miss one (the page's) may wait without it.
constexpr std::int64_t IdleWaitBoundMicros = 4'000'000;

class Host {
public:
    virtual ~Host() = default;

    virtual void attach(Pc& pc) = 0;  // the Pc whose input this host feeds
    virtual std::uint16_t machineMode() = 0;  // what detectMachine reports: PcAtBit, Pc98Bit
    virtual bool mouseDriverPresent() = 0;

    virtual std::int64_t steadyMicros() = 0;  // the clock the frames are counted on
    // Waits until the steady clock reaches the deadline, feeding input meanwhile, or as `how`
    // allows; true when input ended the wait.
    virtual bool sleepUntil(std::int64_t micros, FrameWait how) = 0;
    // The program asks for input of this kind now; deliver what has arrived.
    virtual void pollInput(InputKind kind) = 0;
    // The program blocks until a key is typed (DOS function 07h).
    virtual void waitForKey() = 0;

    virtual std::time_t calendarNow() = 0;
    virtual std::tm localTime(std::time_t t) = 0;

    virtual void present(const ScreenView& view) = 0;  // show the screen as it stands
    virtual void tone(double hz) = 0;  // 0 for silence
    virtual void bell() = 0;

    // The codeset (by its iconv name) that file names and command-line arguments are in.
    virtual const char* nameCodeset() { return "UTF-8"; }
};

}  // namespace tvk::platform
