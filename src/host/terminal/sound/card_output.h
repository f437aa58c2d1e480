#pragma once
// Sound on the sound card: a PortAudio output stream whose callback plays the square wave at
// the frequency last set. Setting it is one atomic store, so a port write is heard within a
// buffer and the device's own latency.
#include <memory>

#include "host/core/sound/sound_output.h"

namespace tvk::host {

class CardOutput : public SoundOutput {
public:
    static constexpr int DefaultDevice = -1;

    // nullptr when no device can be opened. Prints nothing, whatever the libraries say.
    static std::unique_ptr<CardOutput> open(int device = DefaultDevice);

    struct Stream;  // the PortAudio side, known only to open
    explicit CardOutput(std::unique_ptr<Stream> stream);
    ~CardOutput() override;
    CardOutput(const CardOutput&) = delete;
    CardOutput& operator=(const CardOutput&) = delete;

    void setTone(double hz) override;
    void bell() override;

    double sampleRate() const;
    int framesPerBuffer() const;
    // From a change of tone to its sound: one buffer plus the latency the stream reports.
    double latencySeconds() const;
    // As measured on the last change of tone: from setTone to when its first sample is due at
    // the converter, by the stream's clock. Negative before the first change is heard.
    double measuredLatencySeconds() const;

private:
    std::unique_ptr<Stream> stream_;
};

}  // namespace tvk::host
