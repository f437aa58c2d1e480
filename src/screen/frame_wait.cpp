/*
 * Counts frames off one by one on the PC/AT or PC-98; zero or a negative n returns at once.
 */
#include "screen/frame_wait.h"

#include "machine/kit.h"
#include "machine/machine_mode.h"

namespace tvk::screen {

void waitFrames(int n) {
    for (int i = 0; i < n; ++i) {
        if (machine::MachineMode & machine::PcAtBit) {
            machine::at::waitFrame();
        } else {
            machine::pc98::waitFrame();
        }
    }
}

}  // namespace tvk::screen
