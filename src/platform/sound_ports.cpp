#include "platform/sound_ports.h"

namespace tvk::platform {

namespace {
double divide(double clock, std::uint16_t counter) {
    return clock / (counter == 0 ? 65536.0 : counter);  // a counter of 0 counts 65536
}
}  // namespace

void SoundPorts::out(std::uint16_t port, std::uint8_t value) {
    switch (port) {
    case 0x43:
        control_ = value;
        if ((value >> 6) == 2) atLowNext_ = true;  // a control word for channel 2 restarts the byte order
        break;
    case 0x42:
        if (atLowNext_) {
            atCounter_ = static_cast<std::uint16_t>((atCounter_ & 0xFF00) | value);
        } else {
            atCounter_ = static_cast<std::uint16_t>((atCounter_ & 0x00FF) | (value << 8));
        }
        atLowNext_ = !atLowNext_;
        break;
    case 0x61:
        port61_ = value;
        break;
    case 0x3FDB:
        if (pc98LowNext_) {
            pc98Counter_ = static_cast<std::uint16_t>((pc98Counter_ & 0xFF00) | value);
        } else {
            pc98Counter_ = static_cast<std::uint16_t>((pc98Counter_ & 0x00FF) | (value << 8));
        }
        pc98LowNext_ = !pc98LowNext_;
        break;
    case 0x37:
        // bit-control: bit 0 the new value, bits 1-3 which bit; bit 3 low sounds the beeper
        if (((value >> 1) & 7) == 3) beeperOn_ = (value & 1) == 0;
        break;
    default:
        return;
    }
    update();
}

std::uint8_t SoundPorts::in(std::uint16_t port) const {
    return port == 0x61 ? port61_ : 0xFF;
}

void SoundPorts::update() {
    double hz = 0.0;
    if ((port61_ & 3) == 3) hz = divide(AtTimerClock, atCounter_);
    if (beeperOn_) hz = divide(pc98Clock_, pc98Counter_);
    // Half-written counters are not heard: the hardware sounds the old count until both bytes land.
    if (!atLowNext_ || !pc98LowNext_) return;
    if (hz != sounding_) {
        sounding_ = hz;
        if (tone_) tone_(hz);
    }
}

}  // namespace tvk::platform
