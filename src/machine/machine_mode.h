#pragma once
#include <cstdint>

namespace tvk::machine {

constexpr std::uint16_t PcAtBit = 0x10;
constexpr std::uint16_t Pc98Bit = 0x20;
constexpr std::uint16_t DosBoxBit = 0x8000;

// Recorded once by detectMachine; every machine-dependent step tests it.
extern std::uint16_t MachineMode;

std::uint16_t detectMachine();

}  // namespace tvk::machine
