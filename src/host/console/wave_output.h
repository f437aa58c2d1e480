#pragma once
// Sound through WinMM: a waveOut stream kept a few short buffers ahead by a thread of its
// own, each filled from the square wave at the tone last set.
#include <memory>

#include "host/core/sound/sound_output.h"

namespace tvk::host {

class WaveOutput : public SoundOutput {
public:
    // nullptr when no device opens.
    static std::unique_ptr<WaveOutput> open();

    struct Stream;
    explicit WaveOutput(std::unique_ptr<Stream> stream);
    ~WaveOutput() override;
    WaveOutput(const WaveOutput&) = delete;
    WaveOutput& operator=(const WaveOutput&) = delete;

    void setTone(double hz) override;
    void bell() override;
    std::string close() override;

private:
    std::unique_ptr<Stream> stream_;
};

}  // namespace tvk::host
