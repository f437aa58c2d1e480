#pragma once
// The loop every real host runs: frame waits by kind, the idle and redraw bounds, input fed
// to the emulated PC (ESC held as the keyboard hook would see it), tones at the program's
// time, and the run's lifecycle. A host gives it a device for its own I/O.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/core/host_device.h"
#include "host/core/host_settings.h"
#include "host/core/pc_input_feed.h"
#include "host/core/program_host.h"
#include "host/core/sound/sound_output.h"

namespace tvk::host {

class HostLoop final : public ProgramHost {
public:
    // nameCodeset: what file names and arguments are in (by its iconv name).
    HostLoop(std::unique_ptr<HostDevice> device, const HostSettings& settings, std::unique_ptr<SoundOutput> sound,
             std::string nameCodeset = "UTF-8");
    ~HostLoop() override;
    HostLoop(const HostLoop&) = delete;
    HostLoop& operator=(const HostLoop&) = delete;

    // How long a look at input serves the reads that follow it in a frame.
    static constexpr std::int64_t RelookMicros = 1'000;

    HostDevice& device() { return *device_; }

    int run(const std::function<int()>& program) override;
    void finish() override;
    void holdLastScreen() override;
    std::string closeSound() override;

    void attach(platform::Pc& pc) override { pc_ = &pc; }
    std::uint16_t machineMode() override { return machineMode_; }
    bool mouseDriverPresent() override { return mousePresent_; }
    std::int64_t steadyMicros() override { return device_->steadyMicros(); }
    bool sleepUntil(std::int64_t micros, platform::FrameWait how) override;
    void pollInput(platform::InputKind kind) override;
    void waitForKey() override;
    std::time_t calendarNow() override { return device_->calendarNow(); }
    std::tm localTime(std::time_t t) override { return device_->localTime(t); }
    void present(const platform::ScreenView& view) override;
    void tone(double hz) override;
    void bell() override;
    const char* nameCodeset() override { return nameCodeset_.c_str(); }

private:
    void waitInput(std::optional<std::int64_t> deadline);
    void settle();  // the input that came to the PC; ProgramEnded when the program must end

    std::unique_ptr<HostDevice> device_;
    PcInputFeed feed_;
    platform::Pc* pc_ = nullptr;
    std::uint16_t machineMode_;
    bool mousePresent_;
    std::string nameCodeset_;
    std::vector<InputEvent> events_;
    std::int64_t lastLook_ = -1'000'000;  // when the device was last asked for input
    // Where the program is on the clock: the deadline of the wait it came out of, if that wait
    // ran to its deadline and nothing was waited for since; -1: now.
    std::int64_t programAt_ = -1;
    bool arrived_ = false;  // input reached the PC since the wait began
    bool finished_ = false;
    std::unique_ptr<SoundOutput> sound_;  // last: it may ring the bell through the device
};

}  // namespace tvk::host
