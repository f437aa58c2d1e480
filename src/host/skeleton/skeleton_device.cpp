#include "host/skeleton/skeleton_device.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "host/core/open_host.h"
#include "host/core/sjis_text.h"

namespace tvk::host {

namespace {
// With no input to wake on, a wait for ever is a sleep this long: the loop asks again.
constexpr std::int64_t ForEverStepMicros = 1'000'000;
}  // namespace

// The settings (TVK_MACHINE, TVK_MOUSE, TVK_SOUND...) read as every host reads them; the sound
// output here is what needs no device: off, bell (BEL on standard output) or a WAV file.
std::unique_ptr<HostLoop> openHost(std::string& whyNot) {
    auto settings = hostSettingsFromEnvironment(whyNot);
    if (!settings) return nullptr;
    std::unique_ptr<SoundOutput> sound;
    try {
        sound = openSoundOutput(settings->sound, [] { std::fputs("\a", stdout); });
    } catch (const std::runtime_error& e) {
        whyNot = e.what();
        return nullptr;
    }
    return std::make_unique<HostLoop>(std::make_unique<SkeletonDevice>(), *settings, std::move(sound));
}

void SkeletonDevice::waitInput(std::optional<std::int64_t> deadline) {
    std::int64_t now = steadyMicros();
    std::int64_t until = deadline ? *deadline : now + ForEverStepMicros;
    if (until > now) std::this_thread::sleep_for(std::chrono::microseconds(until - now));
}

void SkeletonDevice::takeInput(std::int64_t, std::vector<InputEvent>&) {}

void SkeletonDevice::present(const platform::ScreenView& view) {
    std::string text;
    for (int r = 0; r < platform::TextScreen::Rows; ++r) {
        for (int c = 0; c < platform::TextScreen::Cols; ++c)
            if (view.screen.at(r, c).part != platform::CellPart::Trail) text += cellGlyphUtf8(view.screen, r, c);
        text += '\n';
    }
    if (text == shown_) return;
    shown_ = text;
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace tvk::host
