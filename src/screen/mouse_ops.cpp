/*
 * Talks to the mouse driver through interrupt 33h: each operation puts a function number and
 * arguments into zeroed registers and picks its result out of what comes back. mouseInstalled is
 * only kept here; the calls do not consult it.
 */
#include "screen/mouse_ops.h"

#include <cstdint>

#include "machine/mouse_services.h"

namespace tvk::screen {

using machine::Regs;

int mouseInstalled = 0;

namespace {
// Registers start at zero, so with no driver every read comes back 0.
Regs callDriver(int function, int cx = 0, int dx = 0) {
    Regs r;
    r.ax = static_cast<std::uint16_t>(function);
    r.cx = static_cast<std::uint16_t>(cx);
    r.dx = static_cast<std::uint16_t>(dx);
    machine::int33(r);
    return r;
}
// 0xFFFF comes back as -1.
int s16(std::uint16_t v) { return static_cast<std::int16_t>(v); }
}  // namespace

int mouseReset() { return s16(callDriver(0).ax); }
void mouseShowCursor() { callDriver(1); }
int mouseGetX() { return s16(callDriver(3).cx); }
int mouseGetY() { return s16(callDriver(3).dx); }
int mouseGetButtons() { return s16(callDriver(3).bx); }

// Function 7 takes the horizontal limits and 8 the vertical.
void mouseSetRange(int x1, int y1, int x2, int y2) {
    callDriver(7, x1, x2);
    callDriver(8, y1, y2);
}

void mouseSetPosition(int x, int y) { callDriver(4, x, y); }

void resetMouseOps() { mouseInstalled = 0; }

}  // namespace tvk::screen
