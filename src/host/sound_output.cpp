/*
 * Maps the sound setting to one output owned by the caller; an empty or unrecognised setting tries
 * the card, then the bell.
 */
#include "host/sound_output.h"

#include <string_view>

#include "host/sound_bell_output.h"
#include "host/sound_card_output.h"
#include "host/sound_wav_output.h"

namespace tvk::host {

namespace {
class Silence : public SoundOutput {
public:
    void setTone(double) override {}
};
}  // namespace

std::unique_ptr<SoundOutput> openSoundOutput(const std::string& setting, std::function<void()> bell) {
    constexpr std::string_view WavPrefix = "wav:";
    if (setting == "off") return std::make_unique<Silence>();
    if (setting == "bell") return std::make_unique<BellOutput>(std::move(bell));
    // "wav:a.wav" passes on "a.wav".
    if (setting.starts_with(WavPrefix)) return std::make_unique<WavOutput>(setting.substr(WavPrefix.size()));
    // Opening does not take the bell callback, so it is still intact for the fallback.
    if (auto card = CardOutput::open()) return card;
    return std::make_unique<BellOutput>(std::move(bell));
}

}  // namespace tvk::host
