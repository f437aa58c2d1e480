#pragma once
// The PC/AT mouse driver's interrupt and the kit's PC-98 bus mouse.
#include <cstdint>

#include "platform/mouse.h"

namespace tvk::machine {

using Regs = platform::Regs;
void int33(Regs& regs);  // INT 33h

// Pc98MouseState, which the kit's mouse interrupt keeps current: x 0..639, y 0..399 (from
// 320, 200), buttons bit 0 left, bit 1 right. Each read is a fresh sample, as each field was.
int pc98MouseX();
int pc98MouseY();
int pc98MouseButtons();

void pc98MouseStart(int outline, int body);
void pc98MouseSetCursor(int hotX, int hotY, int outline, int body, const std::uint16_t* pattern);
void pc98MouseShowCursor();
void pc98MouseSetRange(int x1, int y1, int x2, int y2);
void pc98MouseSetPosition(int x, int y);
void pc98MouseEnd();

}  // namespace tvk::machine
