/*
 * Opens sound outputs by their setting string and checks where the sound ends up: rings of the
 * bell are counted by a callback, and a WAV file is read back and analysed. Three of the tests
 * play the same two cues through setTone(), so their ring counts can be compared between settings.
 */
#include "host/core/sound/sound_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "support/emulated_pc.h"
#include "support/sound_analysis.h"

namespace tvk::host {
namespace {

// Plays the tone changes of a right cue then a wrong cue.
void playTwoCues(SoundOutput& out) {
    // Seven changes make two runs of sound: four pitches ended by 0.0, then one pitch ended by
    // 0.0. The bell is therefore expected twice, not once for each pitch.
    for (double hz : {880.576, 785.5, 880.576, 780.37, 0.0, 220.02, 0.0}) out.setTone(hz);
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
        // The inner block destroys the output before the file is read back.
        auto out = openSoundOutput("wav:" + path.string(), [&] { ++bells; });
        out->setTone(880.576);
        // No clock is passed in, so the tone's length comes from real time. The sleep may overrun
        // 20 ms, hence only a lower bound of 0.019 s on the note below.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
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
    // The folder "no" is not created, and a bare "wav:" names no file.
    for (std::string setting : {"wav:" + (dir.path / "no" / "such.wav").string(), std::string("wav:")}) {
        try {
            openSoundOutput(setting, [] {});
            ADD_FAILURE() << setting << " opened";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("cannot write"), std::string::npos) << e.what();
        }
    }
}

// The default setting and "card" take the host's own device; a host without one rings the bell.
TEST(OpenSoundOutput, DefaultIsTheDeviceOrTheBell) {
    for (std::string setting : {"", "card"}) {
        int bells = 0, opened = 0;
        auto ring = [&] { ++bells; };
        // A silent device that counts how often it is opened. It gets the bell callback but must
        // not ring it.
        auto device = [&](std::function<void()> bell) -> std::unique_ptr<SoundOutput> {
            ++opened;
            return openSoundOutput("off", std::move(bell));
        };
        playTwoCues(*openSoundOutput(setting, ring, device));
        EXPECT_EQ(opened, 1) << "TVK_SOUND=" << setting;
        EXPECT_EQ(bells, 0) << "TVK_SOUND=" << setting;
        // Without a device argument the bell takes over. The count is still 0 before this call, so
        // both rings come from it.
        playTwoCues(*openSoundOutput(setting, ring));
        EXPECT_EQ(bells, 2) << "TVK_SOUND=" << setting;
    }
}

}  // namespace
}  // namespace tvk::host
