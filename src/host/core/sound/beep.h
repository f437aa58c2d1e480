#pragma once
// The console's beep (BEL), mixed over whatever the speaker plays: a short square-wave note
// of its own, so the drill's tones and a bell from a problem file never cut each other off.
#include <cstddef>

#include "host/core/sound/square_wave.h"

namespace tvk::host {

class Beep {
public:
    static constexpr double Hz = 896.0;  // the PC BIOS's beep (timer divisor 1331)
    static constexpr double Seconds = 0.125;

    explicit Beep(double sampleRate) : wave_(sampleRate) {}

    void start();  // a beep under way starts again
    // Adds the beep's next `count` samples to `out`.
    void addTo(float* out, std::size_t count);

private:
    SquareWave wave_;
    std::size_t left_ = 0;  // samples before the note is let go
    std::size_t tail_ = 0;
};

}  // namespace tvk::host
