#include "host/core/sound/wav_output.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <cmath>
#include <csignal>
#include <stdexcept>

#include "support/emulated_pc.h"
#include "support/sound_analysis.h"

namespace tvk::host {
namespace {

constexpr std::int64_t Frame = 1'000'000 / 60;

struct WavFixture : ::testing::Test {
    test::TempDir dir;
    std::filesystem::path path = dir.path / "cue.wav";
    std::int64_t now = 5'000'000;  // the clock need not start at zero
    WavOutput::Clock clock = [this] { return now; };
};

// The console's beep sounds over a tone without cutting it: the tone plays on through it.
TEST_F(WavFixture, BellIsABeepMixedOverTheTone) {
    {
        WavOutput wav(path, clock);
        wav.bell();
        now += 300'000;
        wav.setTone(440);
        now += 50'000;
        wav.bell();
        now += 300'000;
        wav.setTone(0);
        now += 100'000;
    }
    auto w = test::readWav(path);
    ASSERT_TRUE(w);
    auto beepAlone =
        test::notesIn(std::vector<float>(w->samples.begin(), w->samples.begin() + 48000 * 3 / 10), w->rate);
    ASSERT_EQ(beepAlone.size(), 1u);
    EXPECT_NEAR(beepAlone[0].hz, Beep::Hz, Beep::Hz * 0.005);
    EXPECT_NEAR(beepAlone[0].length, Beep::Seconds, 0.002);
    float peakTogether = 0, peakAlone = 0;
    for (std::size_t i = 48000 * 36 / 100; i < 48000 * 46 / 100; ++i)
        peakTogether = std::max(peakTogether, std::abs(w->samples[i]));
    for (std::size_t i = 48000 * 50 / 100; i < 48000 * 60 / 100; ++i)
        peakAlone = std::max(peakAlone, std::abs(w->samples[i]));
    EXPECT_NEAR(peakAlone, SquareWave::Amplitude, 0.05) << "the tone goes on after the beep";
    EXPECT_GT(peakTogether, peakAlone * 1.5) << "the beep adds to the tone";
    for (std::size_t i = 48000 * 66 / 100; i < w->samples.size(); ++i) ASSERT_EQ(w->samples[i], 0.0f) << i;
}

TEST_F(WavFixture, HeaderDescribesTheSamplesWritten) {
    {
        WavOutput wav(path, clock);
        now += 100'000;
        wav.setTone(440);
        now += 250'000;
    }
    auto w = test::readWav(path);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->format, 1);
    EXPECT_EQ(w->channels, 1);
    EXPECT_EQ(w->rate, 48000u);
    EXPECT_EQ(w->bits, 16);
    EXPECT_EQ(w->riffSize, w->fileSize - 8);
    EXPECT_EQ(w->dataSize, w->fileSize - 44);
    EXPECT_EQ(w->samples.size(), 48000u * 350 / 1000);  // up to the close
}

// Each tone lasts from the moment it is set until the next change.
TEST_F(WavFixture, TonesLastFromOneChangeToTheNext) {
    struct Change {
        std::int64_t after;
        double hz;
    };
    const Change script[] = {
        {10 * Frame, 880.576}, {6 * Frame, 785.5}, {3 * Frame, 0}, {4 * Frame, 220.02}, {8 * Frame, 0}};
    {
        WavOutput wav(path, clock);
        for (auto c : script) {
            now += c.after;
            wav.setTone(c.hz);
        }
        now += 10 * Frame;
    }
    auto w = test::readWav(path);
    ASSERT_TRUE(w);
    EXPECT_NEAR(w->samples.size() / 48000.0, 41 / 60.0, 1e-4);
    auto notes = test::notesIn(w->samples, 48000);
    ASSERT_EQ(notes.size(), 3u);
    const double start[] = {10, 16, 23}, frames[] = {6, 3, 8}, hz[] = {880.576, 785.5, 220.02};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(notes[i].hz, hz[i], hz[i] * 0.001) << i;
        EXPECT_NEAR(notes[i].start * 60, start[i], 0.5) << i;
        EXPECT_NEAR(notes[i].length * 60, frames[i], 0.5) << i;
    }
}

// A change the program made at a moment the process reached late starts at that moment; one
// dated after the clock's now starts now.
TEST_F(WavFixture, AToneDatedInThePastStartsThen) {
    const std::int64_t began = now;
    {
        WavOutput wav(path, clock);
        now += 12 * Frame;
        wav.setToneAt(880, began + 10 * Frame);
        now += 6 * Frame;
        wav.setToneAt(0, now + 5 * Frame);
        now += 10 * Frame;
    }
    auto w = test::readWav(path);
    ASSERT_TRUE(w);
    auto notes = test::notesIn(w->samples, 48000);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NEAR(notes[0].start * 60, 10, 0.5);
    EXPECT_NEAR(notes[0].length * 60, 8, 0.5);
}

// A file that cannot even take its header is refused at once, so the program can still say
// so before it starts; one that fills up later loses the sound, not the run, and close() says
// what was lost.
TEST_F(WavFixture, AFileThatCannotBeWrittenIsReported) {
    EXPECT_THROW(WavOutput(dir.path / "missing" / "cue.wav", clock), std::runtime_error);
#ifndef _WIN32  // Linux only: /dev/full, RLIMIT
    if (std::filesystem::exists("/dev/full")) {
        try {
            WavOutput wav("/dev/full", clock);
            ADD_FAILURE() << "/dev/full opened";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("/dev/full: No space left"), std::string::npos) << e.what();
        }
    }

    WavOutput whole(path, clock);
    EXPECT_EQ(whole.close(), "");

    // a size limit stands in for a disk that fills up mid-run
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 8192;
    setrlimit(RLIMIT_FSIZE, &small);
    std::string said;
    {
        WavOutput wav(dir.path / "full.wav", clock);
        for (int i = 0; i < 20; ++i) {
            now += 30 * Frame;
            wav.setTone(i % 2 ? 0 : 880);
        }
        said = wav.close();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_NE(said.find("full.wav is incomplete: File too large"), std::string::npos) << said;
#endif
}

}  // namespace
}  // namespace tvk::host
