#pragma once
// A band-limited square wave, the sound of the PC speaker and the PC-98 beeper.
//
// Every step of the wave is smoothed with a polyBLEP over the two samples around it, so the
// edges do not alias. The phase runs on across a change of pitch, so a new note carries on
// from where the last one was. A note starts after silence on a rising edge and stops on the
// next edge after it is silenced, each a half-size step, so neither clicks.
#include <cstddef>

namespace tvk::host {

class SquareWave {
public:
    static constexpr double Amplitude = 0.25;  // peak, of a full scale of 1

    explicit SquareWave(double sampleRate) : sampleRate_(sampleRate) {}

    // 0, or anything not audible at this sample rate, for silence. Takes effect from the
    // next sample rendered.
    void setFrequency(double hz);
    void render(float* out, std::size_t count);

    double sampleRate() const { return sampleRate_; }
    bool sounding() const { return sounding_ || starting_; }

private:
    float nextSample();

    double sampleRate_;
    double step_ = 0.0;  // phase advance per sample, in cycles
    double phase_ = 0.0;  // 0 the rising edge, 0.5 the falling edge
    double level_ = 0.0;  // the unsmoothed wave: +A, -A or 0
    double held_ = 0.0;  // the sample before the one being made, still taking corrections
    bool sounding_ = false;
    bool starting_ = false;
    bool stopping_ = false;
};

}  // namespace tvk::host
