#pragma once
// Sound as the terminal bell: one ring for each cue, that is for each tone after silence.
#include <functional>

#include "host/core/sound/sound_output.h"

namespace tvk::host {

class BellOutput : public SoundOutput {
public:
    explicit BellOutput(std::function<void()> bell) : bell_(std::move(bell)) {}
    void setTone(double hz) override;
    void bell() override {
        if (bell_) bell_();
    }

private:
    std::function<void()> bell_;
    bool sounding_ = false;
};

}  // namespace tvk::host
