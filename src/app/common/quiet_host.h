#pragma once
// The host of tvk-check: the emulated PC only lays questions out, so nothing is shown, heard or
// waited for. A wait for a key would never end; it is a fault of the checker and says so.
#include <cstdint>
#include <ctime>
#include <stdexcept>

#include "host/core/program_host.h"

namespace tvk::app {

class QuietHost : public host::ProgramHost {
public:
    void attach(platform::Pc&) override {}
    std::uint16_t machineMode() override { return platform::PcAtBit; }
    bool mouseDriverPresent() override { return false; }
    std::int64_t steadyMicros() override { return now_; }
    bool sleepUntil(std::int64_t micros, platform::FrameWait) override {
        if (micros > now_) now_ = micros;
        return false;
    }
    void pollInput(platform::InputKind) override {}
    void waitForKey() override { throw std::logic_error("tvk-check waited for a key"); }
    std::time_t calendarNow() override { return 0; }
    std::tm localTime(std::time_t t) override {
        std::tm out{};
#ifdef _WIN32
        gmtime_s(&out, &t);
#else
        gmtime_r(&t, &out);
#endif
        return out;
    }
    void present(const platform::ScreenView&) override {}
    void tone(double) override {}
    void bell() override {}

private:
    std::int64_t now_ = 0;
};

}  // namespace tvk::app
