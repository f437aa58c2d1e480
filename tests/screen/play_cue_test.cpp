#include "screen/play_cue.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/core/sound/wav_output.h"
#include "machine/kit.h"
#include "machine/machine_mode.h"
#include "support/emulated_pc.h"
#include "support/sound_analysis.h"

namespace tvk::screen {
namespace {

using host::ToneEvent;

// The pitch a counter loaded with clock / f really sounds.
double counted(double clock, int hz) { return clock / static_cast<long>(clock / hz); }

struct Machine {
    const char* name;
    std::uint16_t mode;
    bool eightMhzClock;  // PC-98 BIOS byte 0501h bit 7
    double clock;
};

const Machine Machines[] = {
    {"PcAt", platform::PcAtBit, false, 1193181.0},
    {"Pc98_8MHz", platform::Pc98Bit, true, 1996800.0},
    {"Pc98_5MHz", platform::Pc98Bit, false, 2457600.0},
    {"Other", 0x00, false, 2457600.0},
};

struct PlayCue : ::testing::TestWithParam<Machine> {
    PlayCue() : emu(GetParam().mode, false) {
        auto& clockType = emu.pc->biosMemory()[platform::Pc::Pc98ClockTypeByte];
        clockType = GetParam().eightMhzClock ? 0x80 : 0x00;
        machine::detectMachine();
    }
    const std::vector<ToneEvent>& tones() const { return emu.host.tones(); }
    double hz(int f) const { return counted(GetParam().clock, f); }
    test::EmulatedPc emu;
};

// Frames are counted on a microsecond clock, so boundaries may lie a microsecond late.
void expectLog(const std::vector<ToneEvent>& got, const std::vector<ToneEvent>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].frame, want[i].frame, 1e-3) << "event " << i;
        EXPECT_NEAR(got[i].hz, want[i].hz, 1e-9) << "event " << i;
    }
}

// The tone log has one event per change of sound, so a PC-98 beeper switched on and off
// per note would show silences between the notes; there are none on either form.
TEST_P(PlayCue, RightCueIsFourNotesOf6_3_6_3FramesWithoutGaps) {
    playCue(1);
    expectLog(tones(), {{0, hz(880)}, {6, hz(785)}, {9, hz(880)}, {15, hz(780)}, {18, 0}});
    EXPECT_NE(hz(785), hz(780));
}

TEST_P(PlayCue, EveryOtherKindIsTheWrongCueOf8Frames) {
    for (int kind : {0, 2, -1, 255}) {
        double start = emu.host.frames();
        std::size_t first = tones().size();
        playCue(kind);
        std::vector<ToneEvent> cue(tones().begin() + static_cast<long>(first), tones().end());
        expectLog(cue, {{start, hz(220)}, {start + 8, 0}});
    }
}

TEST_P(PlayCue, LeavesTheSoundSilentAndThePc98BeeperAt2000Hz) {
    playCue(1);
    playCue(0);
    ASSERT_EQ(tones().back().hz, 0);
    if (GetParam().mode & machine::PcAtBit) return;
    // Switching the beeper on by hand sounds whatever counter the cue left behind.
    machine::outportb(0x37, 6);
    EXPECT_NEAR(tones().back().hz, hz(2000), 1e-9);
}

// The cue as heard: the emulated PC's tones drive the WAV output on the same virtual clock.
struct WavHost : host::ScriptHost {
    host::WavOutput* wav = nullptr;
    void tone(double hz) override {
        ScriptHost::tone(hz);
        if (wav) wav->setTone(hz);
    }
};

TEST_P(PlayCue, RightCueSoundsAsFourNotesOf6_3_6_3Frames) {
    test::TempDir dir;
    auto path = dir.path / "right.wav";
    {
        WavHost host;
        host.machine(GetParam().mode);
        platform::Pc pc(host);
        platform::PcInstall install(pc);
        pc.biosMemory()[platform::Pc::Pc98ClockTypeByte] = GetParam().eightMhzClock ? 0x80 : 0x00;
        machine::detectMachine();
        host::WavOutput wav(path, [&] { return host.steadyMicros(); });
        host.wav = &wav;
        for (int i = 0; i < 5; ++i) pc.waitFrame();
        playCue(1);
        for (int i = 0; i < 5; ++i) pc.waitFrame();
        host.wav = nullptr;
    }
    auto w = test::readWav(path);
    ASSERT_TRUE(w);
    auto notes = test::notesIn(w->samples, w->rate);
    ASSERT_EQ(notes.size(), 4u);
    const int frequency[] = {880, 785, 880, 780}, frames[] = {6, 3, 6, 3};
    double start = 5;
    for (int i = 0; i < 4; ++i) {
        // 785 and 780 Hz lie 0.6 % apart; the notes must tell them apart
        EXPECT_NEAR(notes[i].hz, hz(frequency[i]), hz(frequency[i]) * 0.001) << "note " << i;
        EXPECT_NEAR(notes[i].start * 60, start, 0.5) << "note " << i;
        EXPECT_NEAR(notes[i].length * 60, frames[i], 0.5) << "note " << i;
        start += frames[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, PlayCue, ::testing::ValuesIn(Machines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tvk::screen
