#include "host/sound/sound_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#if TVK_SOUND_CARD
#include "host/sound/sound_card_output.h"
#endif
#include "support/emulated_pc.h"
#include "support/sound_analysis.h"

namespace tvk::host {
namespace {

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

TEST(OpenSoundOutput, BellRingsOncePerCue) {
    int bells = 0;
    auto out = openSoundOutput("bell", [&] { ++bells; });
    playTwoCues(*out);
    EXPECT_EQ(bells, 2);
}

TEST(OpenSoundOutput, OffIsSilent) {
    int bells = 0;
    auto out = openSoundOutput("off", [&] { ++bells; });
    playTwoCues(*out);
    EXPECT_EQ(bells, 0);
}

// A BEL byte in a problem file is sound too: it rings the terminal only where the bell is the
// chosen output.
TEST(OpenSoundOutput, ConsoleBellGoesWhereTheSoundGoes) {
    test::TempDir dir;
    const struct {
        std::string setting;
        int rings;
    } cases[] = {{"off", 0}, {"bell", 2}, {"wav:" + (dir.path / "bel.wav").string(), 0}};
    for (const auto& c : cases) {
        int bells = 0;
        auto out = openSoundOutput(c.setting, [&] { ++bells; });
        out->bell();
        out->bell();
        EXPECT_EQ(bells, c.rings) << c.setting;
    }
}

TEST(OpenSoundOutput, WavWritesTheSoundToTheNamedFile) {
    test::TempDir dir;
    auto path = dir.path / "out.wav";
    int bells = 0;
    {
        auto out = openSoundOutput("wav:" + path.string(), [&] { ++bells; });
        out->setTone(880.576);
        usleep(20'000);
        out->setTone(0);
    }
    EXPECT_EQ(bells, 0);
    auto w = test::readWav(path);
    ASSERT_TRUE(w);
    auto notes = test::notesIn(w->samples, w->rate);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NEAR(notes[0].hz, 880.576, 880.576 * 0.005);
    EXPECT_GE(notes[0].length, 0.019);
}

TEST(OpenSoundOutput, WavThatCannotBeWrittenIsAnError) {
    test::TempDir dir;
    for (std::string setting : {"wav:" + (dir.path / "no" / "such.wav").string(), std::string("wav:")}) {
        try {
            openSoundOutput(setting, [] {});
            ADD_FAILURE() << setting << " opened";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("cannot write"), std::string::npos) << e.what();
        }
    }
}

// ALSA and JACK print pages of complaints when there is no card; none may reach the screen.
// Without a device, the bell stands in.
TEST(OpenSoundOutput, SoundCardOpensQuietlyOrFallsBackToTheBell) {
    for (std::string setting : {"", "card"}) {
        int bells = 0;
        bool card = false;
        std::string said = stderrOf([&] {
#if TVK_SOUND_CARD
            auto probe = CardOutput::open();
            card = probe != nullptr;
            probe.reset();
#endif
            auto out = openSoundOutput(setting, [&] { ++bells; });
            out->setTone(0);  // nothing audible, in case there is a card
        });
        EXPECT_EQ(said, "") << "TVK_SOUND=" << setting;
        if (card) continue;
        auto out = openSoundOutput(setting, [&] { ++bells; });
        playTwoCues(*out);
        EXPECT_EQ(bells, 2) << "TVK_SOUND=" << setting;
    }
}

}  // namespace
}  // namespace tvk::host
