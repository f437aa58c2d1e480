/*
 * Passes each graphics library call on to the graphics object of platform::pc(), which holds the
 * drawing state.
 */
#include "machine/bgi.h"

#include "platform/pc.h"

namespace tvk::machine {

const unsigned char DOSVGA_driver[] = {'D', 'O', 'S', 'V', 'G', 'A', 0};

int registerbgidriver(const void* driver) {
    // The driver is known by its address, so a copy of the array is refused too.
    if (driver != DOSVGA_driver) return -4;  // grInvalidDriver
    return platform::pc().graphics().registerDriver();
}

void detectgraph(int* graphdriver, int* graphmode) { platform::pc().graphics().detect(*graphdriver, *graphmode); }

// The driver path goes unused, as the driver is linked in.
void initgraph(int* graphdriver, int* graphmode, const char*) {
    platform::pc().graphics().init(*graphdriver, *graphmode);
}

void setfillstyle(int pattern, int colour) { platform::pc().graphics().setFillStyle(pattern, colour); }
void bar(int left, int top, int right, int bottom) { platform::pc().graphics().bar(left, top, right, bottom); }
void closegraph() { platform::pc().graphics().close(); }

}  // namespace tvk::machine
