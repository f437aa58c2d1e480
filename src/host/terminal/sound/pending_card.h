#pragma once
// The sound card, opened beside the start-up: PortAudio takes longer to probe the devices
// than tvk takes to show its first screen, so the first tone waits for it.
#include <functional>
#include <future>
#include <memory>

#include "host/core/sound/sound_output.h"
#include "host/terminal/sound/card_output.h"

namespace tvk::host {

class PendingCard : public SoundOutput {
public:
    // Where no device opens, the bell stands in.
    explicit PendingCard(std::function<void()> bell);

    void setTone(double hz) override { opened().setTone(hz); }
    void bell() override { opened().bell(); }

private:
    SoundOutput& opened();

    std::function<void()> bell_;
    std::future<std::unique_ptr<CardOutput>> opening_;  // its end waits for the open
    std::unique_ptr<SoundOutput> out_;
};

}  // namespace tvk::host
