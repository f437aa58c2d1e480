#include "machine/mouse_services.h"

#include "platform/pc.h"

namespace tvk::machine {

namespace {
platform::Pc98Mouse& bus() { return platform::pc().pc98Mouse(); }
platform::Pointer& busPointer() {
    platform::pc().readMouse();
    return bus().pointer();
}
}  // namespace

void int33(Regs& regs) {
    auto& pc = platform::pc();
    // only a read looks at the mouse; the other functions take no input
    if (regs.ax == 3) pc.readMouse();
    pc.mouseDriver().call(regs);
}

int pc98MouseX() { return busPointer().readX(); }
int pc98MouseY() { return busPointer().readY(); }
int pc98MouseButtons() { return bus().started() ? busPointer().readButtons() : 0; }

void pc98MouseStart(int, int) {
    bus().start();
    bus().pointer().resetLimits();
    bus().pointer().moveTo(320, 200);
}
void pc98MouseSetCursor(int hotX, int hotY, int outline, int body, const std::uint16_t*) {
    bus().setCursor(hotX, hotY, outline, body);
}
void pc98MouseShowCursor() { bus().show(); }
// The kit's interrupt applies the range to the moves that follow; the pointer stays put.
void pc98MouseSetRange(int x1, int y1, int x2, int y2) {
    bus().pointer().setLimitsX(x1, x2, false);
    bus().pointer().setLimitsY(y1, y2, false);
}
void pc98MouseSetPosition(int x, int y) { bus().pointer().place(x, y); }
void pc98MouseEnd() { bus().end(); }

}  // namespace tvk::machine
