#pragma once
#include <cstdint>

#include "platform/machine_kind.h"

namespace tvk::machine {

using platform::DosBoxBit;
using platform::Pc98Bit;
using platform::PcAtBit;

// Recorded once by detectMachine; every machine-dependent step tests it.
extern std::uint16_t MachineMode;

std::uint16_t detectMachine();

}  // namespace tvk::machine
