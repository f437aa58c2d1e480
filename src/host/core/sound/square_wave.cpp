#include "host/core/sound/square_wave.h"

namespace tvk::host {

namespace {
// Highest pitch played: above it one sample could hold both edges of a cycle, and nobody
// hears it anyway.
constexpr double HighestFraction = 0.45;
}  // namespace

void SquareWave::setFrequency(double hz) {
    bool audible = hz > 0.0 && hz < sampleRate_ * HighestFraction;  // false for NaN too
    if (!audible) {
        starting_ = false;
        if (sounding_) stopping_ = true;
        return;
    }
    step_ = hz / sampleRate_;
    stopping_ = false;
    if (!sounding_) starting_ = true;
}

void SquareWave::render(float* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out[i] = nextSample();
}

// The output runs one sample late: a step between samples n-1 and n corrects both, so
// sample n-1 is given out only once the interval after it is known.
float SquareWave::nextSample() {
    double correction = 0.0;  // for the new sample
    if (starting_) {
        // a rising step from silence exactly at the new sample
        starting_ = false;
        sounding_ = true;
        phase_ = 0.0;
        level_ = Amplitude;
        correction = -Amplitude / 2;
    } else if (sounding_) {
        double from = phase_;
        double to = phase_ + step_;
        double at = -1.0;  // where in the interval the edge falls, 0..1
        double target = 0.0;
        if (from < 0.5 && to >= 0.5) {
            at = (0.5 - from) / step_;
            target = -Amplitude;
        } else if (to >= 1.0) {
            at = (1.0 - from) / step_;
            target = Amplitude;
            to -= 1.0;
        }
        phase_ = to;
        if (at >= 0.0) {
            if (stopping_) {
                target = 0.0;
                stopping_ = false;
                sounding_ = false;
                phase_ = 0.0;
            }
            double h = target - level_;
            held_ += h * (1.0 - at) * (1.0 - at) / 2;
            correction = -h * at * at / 2;
            level_ = target;
        }
    }
    auto out = static_cast<float>(held_);
    held_ = level_ + correction;
    return out;
}

}  // namespace tvk::host
