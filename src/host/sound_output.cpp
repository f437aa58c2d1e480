#include "host/sound_output.h"

namespace tvk::host {

namespace {
class Silence : public SoundOutput {
public:
    void setTone(double) override {}
};
}  // namespace

std::unique_ptr<SoundOutput> openSoundOutput(const std::string&, std::function<void()>) {
    return std::make_unique<Silence>();
}

}  // namespace tvk::host
