#pragma once
// The I/O ports that make sound: PC/AT interval timer channel 2 (43h, 42h) with the speaker
// gate (61h), and the PC-98 beeper counter (3FDBh, its control word at 3FDFh) with the
// bit-control port 37h.
#include <cstdint>
#include <functional>

namespace tvk::platform {

// The interval timers' input clocks in Hz: a tone sounds at the clock divided by its counter.
constexpr long AtTimerClock = 1193181;
constexpr long Pc98TimerClock8MHz = 1996800;  // the 8 MHz family
constexpr long Pc98TimerClock5MHz = 2457600;  // the 5 and 10 MHz families
// Bit 7 of the PC-98 BIOS byte 0501h tells the families apart.
constexpr long pc98TimerClockFor(std::uint8_t clockTypeByte) {
    return (clockTypeByte & 0x80) ? Pc98TimerClock8MHz : Pc98TimerClock5MHz;
}

class SoundPorts {
public:
    explicit SoundPorts(std::function<void(double)> tone) : tone_(std::move(tone)) {}

    void out(std::uint16_t port, std::uint8_t value);
    std::uint8_t in(std::uint16_t port) const;
    void setPc98Clock(double hz) { pc98Clock_ = hz; }
    double sounding() const { return sounding_; }

private:
    void update();

    std::function<void(double)> tone_;
    // PC/AT
    std::uint8_t atAccess_ = 3;  // control word bits 5-4: 1 low byte only, 2 high only, 3 both
    bool atLowNext_ = true;
    std::uint16_t atCounter_ = 0;  // as written so far
    std::uint16_t atLoaded_ = 0;  // what counts: a counter takes effect once fully written
    std::uint8_t port61_ = 0;
    // PC-98
    bool pc98LowNext_ = true;
    std::uint16_t pc98Counter_ = 0;
    std::uint16_t pc98Loaded_ = 0;
    bool beeperOn_ = false;
    double pc98Clock_ = Pc98TimerClock8MHz;
    double sounding_ = 0.0;
};

}  // namespace tvk::platform
