#pragma once
// The bits of the machine mode that detection reports: which machine the drill runs on.
// Every machine-dependent step above tests them; the host chooses them.
#include <cstdint>

namespace tvk::platform {

constexpr std::uint16_t PcAtBit = 0x10;  // PC/AT under DOS/V
constexpr std::uint16_t Pc98Bit = 0x20;  // NEC PC-98
constexpr std::uint16_t DosBoxBit = 0x8000;

}  // namespace tvk::platform
