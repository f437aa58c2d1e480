#pragma once
// The screen, graphics, held-key sensing and mouse for the machine the run is on, the
// header, and the give-back of all of them at the end of the run.
#include <cstdint>

namespace tvk::screen {

// BGI driver and mode, filled by detectgraph (PC/AT only).
extern int graphDriver;
extern int graphMode;

// The PC-98 mouse arrow, hot spot top left: sixteen outline rows, then sixteen body rows,
// most significant bit leftmost.
extern const std::uint16_t ArrowCursorPattern[32];

void setUpScreen();
// The title, the instruction line and the key legend, in their colours; setUpScreen ends with it.
void drawHeader();
void shutDownScreen();
void restoreConsole();

void resetScreenSetup();

}  // namespace tvk::screen
