/*
 * Asks the host for the machine's kind and records it in MachineMode and platform::pc().
 */
#include "machine/machine_mode.h"

#include "platform/pc.h"

namespace tvk::machine {

std::uint16_t MachineMode = 0;

std::uint16_t detectMachine() {
    auto& pc = platform::pc();
    MachineMode = pc.host().machineMode();
    pc.setMachineMode(MachineMode);
    return MachineMode;
}

}  // namespace tvk::machine
