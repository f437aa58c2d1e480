#include "host/terminal/sound/pending_card.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "support/emulated_pc.h"

namespace tvk::host {
namespace {

#if TVK_SOUND_CARD
std::unique_ptr<SoundOutput> openCard(std::function<void()> bell) {
    return std::make_unique<PendingCard>(std::move(bell));
}

// Plays the tone changes of a right cue then a wrong cue.
void playTwoCues(SoundOutput& out) {
    for (double hz : {880.576, 785.5, 880.576, 780.37, 0.0, 220.02, 0.0}) out.setTone(hz);
}

// What the process wrote on standard error while `f` ran.
template <typename F>
std::string stderrOf(F f) {
    test::TempDir dir;
    auto path = dir.path / "stderr";
    std::fflush(stderr);
    int saved = ::dup(STDERR_FILENO);
    int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    f();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::stringstream ss;
    ss << std::ifstream(path).rdbuf();
    return ss.str();
}

// ALSA and JACK print pages of complaints when there is no card; none may reach the screen.
// Without a device, the bell stands in.
TEST(PendingCard, SoundCardOpensQuietlyOrFallsBackToTheBell) {
    for (std::string setting : {"", "card"}) {
        int bells = 0;
        auto ring = [&] { ++bells; };
        bool card = false;
        std::string said = stderrOf([&] {
            auto probe = CardOutput::open();
            card = probe != nullptr;
            probe.reset();
            auto out = openSoundOutput(setting, ring, openCard);
            out->setTone(0);  // nothing audible, in case there is a card
        });
        EXPECT_EQ(said, "") << "TVK_SOUND=" << setting;
        if (card) continue;
        auto out = openSoundOutput(setting, ring, openCard);
        playTwoCues(*out);
        EXPECT_EQ(bells, 2) << "TVK_SOUND=" << setting;
    }
}

#endif

}  // namespace
}  // namespace tvk::host
