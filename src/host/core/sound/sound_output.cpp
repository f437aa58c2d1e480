/*
 * Creates the sound output that the setting's text asks for, and closes it at the end of its use
 * with a report of what went wrong.
 */
#include "host/core/sound/sound_output.h"

#include <string_view>

#include "host/core/sound/bell_output.h"
#include "host/core/sound/wav_output.h"
#include "platform/path_text.h"

namespace tvk::host {

namespace {
class Silence : public SoundOutput {
public:
    void setTone(double) override {}
    void bell() override {}
};
}  // namespace

std::unique_ptr<SoundOutput> openSoundOutput(const std::string& setting, std::function<void()> bell,
                                             const DeviceOpener& device) {
    constexpr std::string_view WavPrefix = "wav:";
    if (setting == "off") return std::make_unique<Silence>();
    if (setting == "bell") return std::make_unique<BellOutput>(std::move(bell));
    if (setting.starts_with(WavPrefix))
        return std::make_unique<WavOutput>(platform::pathFromText(setting.substr(WavPrefix.size())));
    // Reached for empty, "card" and any other text, as nothing is refused here; readSound does the
    // checking.
    if (device) return device(std::move(bell));
    return std::make_unique<BellOutput>(std::move(bell));
}

std::string closeSoundOutput(std::unique_ptr<SoundOutput>& sound) {
    if (!sound) return {};
    std::string why = sound->close();
    // Leaves the caller's pointer null, so a second call returns empty and close runs once.
    sound.reset();
    return why;
}

}  // namespace tvk::host
