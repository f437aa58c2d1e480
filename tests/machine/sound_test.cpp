/*
 * Checks the pitches that the PC/AT speaker and the PC-98 beeper sound, as entries in the host's
 * tone log. Both divide a clock by a whole 16-bit counter, so the logged pitch is the clock over
 * the truncated counter and not the pitch asked for. A log entry appears when the sounding pitch
 * changes or stops, with 0 Hz for silence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "machine/kit.h"
#include "machine/machine_mode.h"
#include "support/emulated_pc.h"

namespace tvk::machine {
namespace {

std::vector<double> hzOf(const std::vector<host::ToneEvent>& tones) {
    std::vector<double> out;
    for (const auto& t : tones) out.push_back(t.hz);
    return out;
}

TEST(AtTone, StartChangeAndStopReachTheToneLog) {
    test::EmulatedPc e{PcAtBit};
    at::startTone(880);
    for (int i = 0; i < 3; ++i) at::waitFrame();
    at::startTone(440);  // a new pitch without a stop between
    at::waitFrame();
    at::stopTone();
    const auto& tones = e.host.tones();
    ASSERT_EQ(tones.size(), 3u);
    // 1193181 / 880 is 1355.9 and is cut to 1355, which sounds slightly high; 440 gives 2711 in
    // the same way.
    EXPECT_DOUBLE_EQ(tones[0].hz, 1193181.0 / 1355);  // 880.6 Hz, as the counter sounds it
    EXPECT_NEAR(tones[0].frame, 0, 1e-9);
    EXPECT_DOUBLE_EQ(tones[1].hz, 1193181.0 / 2711);
    EXPECT_NEAR(tones[1].frame, 3, 1e-3);
    EXPECT_EQ(tones[2].hz, 0.0);
    EXPECT_NEAR(tones[2].frame, 4, 1e-3);
}

TEST(AtTone, GateBitsAndOtherBitsOfPort61) {
    test::EmulatedPc e{PcAtBit};
    outportb(0x61, 0x40);  // an unrelated bit stays as it was
    at::startTone(1000);
    // Starting sets bits 0 and 1 and stopping clears them, while 40h has to survive both.
    EXPECT_EQ(inportb(0x61), 0x43);
    at::stopTone();
    EXPECT_EQ(inportb(0x61), 0x40);
    EXPECT_EQ(hzOf(e.host.tones()), (std::vector<double>{1193181.0 / 1193, 0.0}));
}

TEST(AtTone, PitchesOutsideTheCounterSoundAtItsEnds) {
    test::EmulatedPc e{PcAtBit};
    at::startTone(10);  // 119318 would not fit in 16 bits
    EXPECT_DOUBLE_EQ(e.host.tones().back().hz, 1193181.0 / 65535);
    // The division gives 0 here, which is raised to 1, so the counter's clock itself is the
    // highest pitch.
    at::startTone(5'000'000);
    EXPECT_DOUBLE_EQ(e.host.tones().back().hz, 1193181.0);
    std::size_t n = e.host.tones().size();
    at::startTone(0);  // no pitch: nothing changes
    at::startTone(-5);
    EXPECT_EQ(e.host.tones().size(), n);
}

// setBeeperFrequency loads clock / hz, the clock chosen by BIOS byte 0000:0501h bit 7.
struct BeeperCase {
    const char* name;
    std::uint8_t biosByte;
    int hz;
    double clock;
    // The expected divisor, cut to a whole number: 1996800 / 2000 is 998.4, so 998. A pitch of 20
    // needs 122880 and is held at 65535.
    int counter;
};

class Beeper : public ::testing::TestWithParam<BeeperCase> {};

TEST_P(Beeper, CounterFromTheClock) {
    const auto& p = GetParam();
    test::EmulatedPc e{Pc98Bit};
    // Set before the frequency call, which reads bit 7 to choose the clock.
    e.pc->biosMemory()[0x0501] = p.biosByte;
    pc98::setBeeperFrequency(p.hz);
    EXPECT_TRUE(e.host.tones().empty());  // the beeper is still off
    // Writing 6 to this port turns the beeper on and 7 turns it off.
    outportb(0x37, 6);
    ASSERT_EQ(e.host.tones().size(), 1u);
    EXPECT_DOUBLE_EQ(e.host.tones()[0].hz, p.clock / p.counter);
    outportb(0x37, 7);
    EXPECT_EQ(e.host.tones().back().hz, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Pc98, Beeper,
                         ::testing::Values(BeeperCase{"EightMhzFamily2000", 0x80, 2000, 1996800.0, 998},
                                           BeeperCase{"EightMhzFamilyOtherBitsSet", 0xFF, 2000, 1996800.0, 998},
                                           BeeperCase{"OtherFamily2000", 0x00, 2000, 2457600.0, 1228},
                                           BeeperCase{"OtherFamilyOtherBitsSet", 0x7F, 2000, 2457600.0, 1228},
                                           BeeperCase{"EightMhzFamily880", 0x80, 880, 1996800.0, 2269},
                                           BeeperCase{"TooLowForTheCounter", 0x00, 20, 2457600.0, 65535}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pc98Beeper, OurMachineIsOfTheEightMhzFamily) {
    test::EmulatedPc e{Pc98Bit};
    // The other tests that leave this byte alone rely on it: they expect the 1996800 Hz clock.
    EXPECT_EQ(e.pc->biosMemory()[0x0501] & 0x80, 0x80);
}

TEST(Pc98Beeper, PitchChangesWhileOnAndTheBeeperIsLeftSet) {
    test::EmulatedPc e{Pc98Bit};
    pc98::setBeeperFrequency(1000);
    outportb(0x37, 6);
    pc98::waitFrame();
    pc98::setBeeperFrequency(500);
    outportb(0x37, 7);
    pc98::setBeeperFrequency(2000);  // while off: silent
    // The change to 500 is logged at once since the beeper is on. The later 2000 adds no entry,
    // but its counter is kept and sounds at the next switch-on.
    EXPECT_EQ(hzOf(e.host.tones()), (std::vector<double>{1996800.0 / 1996, 1996800.0 / 3993, 0.0}));
    outportb(0x37, 6);
    EXPECT_DOUBLE_EQ(e.host.tones().back().hz, 1996800.0 / 998);
}

}  // namespace
}  // namespace tvk::machine
