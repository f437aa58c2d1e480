#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/sound_ports.h"
#include "support/emulated_pc.h"

namespace tvk::platform {
namespace {

using Writes = std::vector<std::pair<std::uint16_t, std::uint8_t>>;

struct PortsFixture : ::testing::Test {
    std::vector<double> heard;
    SoundPorts ports{[this](double hz) { heard.push_back(hz); }};
    void out(const Writes& writes) {
        for (auto [port, value] : writes) ports.out(port, value);
    }
};

// PC/AT: channel 2 loaded with 1355 (054Bh), the counter for 880 Hz.
const Writes AtLoad1355 = {{0x43, 0xB6}, {0x42, 0x4B}, {0x42, 0x05}};

TEST_F(PortsFixture, AtSoundsTheTimerClockOverTheCounter) {
    out(AtLoad1355);
    EXPECT_TRUE(heard.empty());  // the gate is still shut
    out({{0x61, 0x03}});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0], 880.6, 0.05);
    EXPECT_DOUBLE_EQ(heard[0], 1193181.0 / 1355);
    out({{0x61, 0x00}});
    EXPECT_EQ(heard.back(), 0.0);
}

TEST_F(PortsFixture, AtNeedsBothGateBits) {
    out(AtLoad1355);
    for (std::uint8_t gate : {0x01, 0x02, 0xFC, 0x00}) {
        out({{0x61, gate}});
        EXPECT_EQ(ports.sounding(), 0.0) << "port 61h = " << int(gate);
    }
    out({{0x61, 0xFF}});
    EXPECT_NEAR(ports.sounding(), 880.6, 0.05);
    EXPECT_EQ(ports.in(0x61), 0xFF);
}

TEST_F(PortsFixture, AtPitchChangesOnlyWhenTheCounterIsWhole) {
    out(AtLoad1355);
    out({{0x61, 0x03}});
    out({{0x43, 0xB6}, {0x42, 0xA9}});  // the low byte of 0AA9h
    EXPECT_EQ(heard.size(), 1u);  // half a counter is not heard
    out({{0x61, 0x03}});  // nor does a gate write in between make it so
    EXPECT_EQ(heard.size(), 1u);
    out({{0x42, 0x0A}});
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_DOUBLE_EQ(heard[1], 1193181.0 / 0x0AA9);
}

TEST_F(PortsFixture, AtAccessModesOfTheControlWord) {
    out({{0x61, 0x03}});
    out({{0x43, 0x96}, {0x42, 200}});  // low byte only
    EXPECT_DOUBLE_EQ(ports.sounding(), 1193181.0 / 200);
    out({{0x43, 0xA6}, {0x42, 0x02}});  // high byte only: 0200h
    EXPECT_DOUBLE_EQ(ports.sounding(), 1193181.0 / 0x200);
    out({{0x43, 0x80}});  // latching channel 2 keeps its mode
    out({{0x42, 0x03}});
    EXPECT_DOUBLE_EQ(ports.sounding(), 1193181.0 / 0x300);
    out({{0x43, 0xB6}, {0x42, 0}, {0x42, 0}});  // 0 counts 65536
    EXPECT_DOUBLE_EQ(ports.sounding(), 1193181.0 / 65536);
}

TEST_F(PortsFixture, AtControlWordForAnotherChannelLeavesChannelTwo) {
    out({{0x43, 0xB6}, {0x42, 0x4B}});
    out({{0x43, 0x36}});  // channel 0
    out({{0x42, 0x05}, {0x61, 0x03}});
    EXPECT_DOUBLE_EQ(ports.sounding(), 1193181.0 / 1355);
}

TEST_F(PortsFixture, Pc98BeeperCounterLowThenHighAndPort37) {
    ports.setPc98Clock(1996800.0);
    out({{0x3FDB, 0xE6}, {0x3FDB, 0x03}});  // 998 = 03E6h, the counter for 2000 Hz
    EXPECT_TRUE(heard.empty());
    out({{0x37, 0x06}});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_DOUBLE_EQ(heard[0], 1996800.0 / 998);
    out({{0x3FDB, 0xCC}});  // half a new counter: still the old pitch
    EXPECT_EQ(heard.size(), 1u);
    out({{0x3FDB, 0x01}});
    EXPECT_DOUBLE_EQ(heard.back(), 1996800.0 / 0x1CC);
    out({{0x37, 0x07}});
    EXPECT_EQ(heard.back(), 0.0);
    out({{0x37, 0x04}, {0x37, 0x05}, {0x37, 0x08}});  // other bits of the system port
    EXPECT_EQ(ports.sounding(), 0.0);
}

TEST_F(PortsFixture, Pc98ControlWordRestartsTheByteOrder) {
    out({{0x3FDB, 0x10}});  // a stray low byte
    out({{0x3FDF, 0x76}});  // channel 1, low then high
    out({{0x3FDB, 0xE6}, {0x3FDB, 0x03}, {0x37, 0x06}});
    EXPECT_DOUBLE_EQ(ports.sounding(), 1996800.0 / 998);
}

TEST_F(PortsFixture, OtherPortsMakeNoSound) {
    out({{0x40, 1}, {0x41, 2}, {0x60, 3}, {0x3DA, 4}, {0xA0, 5}});
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(ports.in(0x42), 0xFF);
}

// Through the Pc: the PC-98 clock follows BIOS byte 0000:0501h bit 7.
TEST(PcSound, Pc98ClockFollowsTheBiosByte) {
    test::EmulatedPc e(Pc98Bit);
    EXPECT_EQ(e.pc->biosMemory()[Pc::Pc98ClockTypeByte] & 0x80, 0x80);  // our machine: 8 MHz family
    EXPECT_DOUBLE_EQ(e.pc->pc98TimerClock(), 1996800.0);
    e.pc->outPort(0x3FDB, 0x00);
    e.pc->outPort(0x3FDB, 0x04);  // 1024
    e.pc->outPort(0x37, 0x06);
    ASSERT_FALSE(e.host.tones().empty());
    EXPECT_DOUBLE_EQ(e.host.tones().back().hz, 1996800.0 / 1024);

    e.pc->biosMemory()[Pc::Pc98ClockTypeByte] = 0x00;  // the 5 / 10 MHz family
    EXPECT_DOUBLE_EQ(e.pc->pc98TimerClock(), 2457600.0);
    e.pc->outPort(0x3FDB, 0x00);
    e.pc->outPort(0x3FDB, 0x04);
    EXPECT_DOUBLE_EQ(e.host.tones().back().hz, 2457600.0 / 1024);
}

}  // namespace
}  // namespace tvk::platform
