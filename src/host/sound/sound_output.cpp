#include "host/sound/sound_output.h"

#include <future>
#include <string_view>

#include "host/sound/sound_bell_output.h"
#include "host/sound/sound_wav_output.h"
#if TVK_SOUND_CARD
#include "host/sound/sound_card_output.h"
#endif

namespace tvk::host {

namespace {
class Silence : public SoundOutput {
public:
    void setTone(double) override {}
    void bell() override {}
};

#if TVK_SOUND_CARD
// PortAudio takes longer to probe the devices than tvk takes to show its first screen: the
// card opens beside the start-up, and the first tone waits for it.
class PendingCard : public SoundOutput {
public:
    explicit PendingCard(std::function<void()> bell)
        : bell_(std::move(bell)), opening_(std::async(std::launch::async, [] { return CardOutput::open(); })) {}

    void setTone(double hz) override { opened().setTone(hz); }
    void bell() override { opened().bell(); }

private:
    SoundOutput& opened() {
        if (!out_) {
            out_ = opening_.get();
            if (!out_) out_ = std::make_unique<BellOutput>(std::move(bell_));
        }
        return *out_;
    }

    std::function<void()> bell_;
    std::future<std::unique_ptr<CardOutput>> opening_;  // its end waits for the open
    std::unique_ptr<SoundOutput> out_;
};
#endif
}  // namespace

std::unique_ptr<SoundOutput> openSoundOutput(const std::string& setting, std::function<void()> bell) {
    constexpr std::string_view WavPrefix = "wav:";
    if (setting == "off") return std::make_unique<Silence>();
    if (setting == "bell") return std::make_unique<BellOutput>(std::move(bell));
    if (setting.starts_with(WavPrefix)) return std::make_unique<WavOutput>(setting.substr(WavPrefix.size()));
#if TVK_SOUND_CARD
    return std::make_unique<PendingCard>(std::move(bell));
#else
    return std::make_unique<BellOutput>(std::move(bell));
#endif
}

}  // namespace tvk::host
