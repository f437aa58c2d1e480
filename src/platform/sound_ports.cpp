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
        // a control word for channel 2 sets how its counter is loaded and restarts the byte order;
        // a latch command (access 0) only reads
        if ((value >> 6) == 2 && ((value >> 4) & 3) != 0) {
            atAccess_ = (value >> 4) & 3;
            atLowNext_ = true;
        }
        break;
    case 0x42:
        if (atAccess_ == 1) {
            atCounter_ = value;
        } else if (atAccess_ == 2) {
            atCounter_ = static_cast<std::uint16_t>(value << 8);
        } else if (atLowNext_) {
            atCounter_ = static_cast<std::uint16_t>((atCounter_ & 0xFF00) | value);
            atLowNext_ = false;
        } else {
            atCounter_ = static_cast<std::uint16_t>((atCounter_ & 0x00FF) | (value << 8));
            atLowNext_ = true;
        }
        if (atLowNext_) atLoaded_ = atCounter_;
        break;
    case 0x61: port61_ = value; break;
    case 0x3FDB:
        if (pc98LowNext_) {
            pc98Counter_ = static_cast<std::uint16_t>((pc98Counter_ & 0xFF00) | value);
        } else {
            pc98Counter_ = static_cast<std::uint16_t>((pc98Counter_ & 0x00FF) | (value << 8));
        }
        pc98LowNext_ = !pc98LowNext_;
        if (pc98LowNext_) pc98Loaded_ = pc98Counter_;
        break;
    case 0x3FDF:
        if ((value >> 6) == 1) pc98LowNext_ = true;  // channel 1's control word restarts the byte order
        break;
    case 0x37:
        // bit-control: bit 0 the new value, bits 1-3 which bit; bit 3 low sounds the beeper
        if (((value >> 1) & 7) == 3) beeperOn_ = (value & 1) == 0;
        break;
    default: return;
    }
    update();
}

std::uint8_t SoundPorts::in(std::uint16_t port) const { return port == 0x61 ? port61_ : 0xFF; }

void SoundPorts::update() {
    double hz = 0.0;
    if ((port61_ & 3) == 3) hz = divide(static_cast<double>(AtTimerClock), atLoaded_);
    if (beeperOn_) hz = divide(pc98Clock_, pc98Loaded_);
    if (hz != sounding_) {
        sounding_ = hz;
        if (tone_) tone_(hz);
    }
}

}  // namespace tvk::platform
