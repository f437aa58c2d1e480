#pragma once
// The utility kit: cursor, keys, frames, held keys, text screen and sound, each
// machine-dependent operation in its PC/AT form (namespace at) and PC-98 form (pc98).
#include <cstdint>

#include "platform/host.h"

namespace tvk::machine {

// The host ends the program out of a wait (a signal, a hang-up): see platform::ProgramEnded.
using ProgramEnded = platform::ProgramEnded;

int readKey();  // waits for a key, no echo: 0..255
int pollKey();  // the waiting key, 0 when none
void flushKeys();  // empties the type-ahead

// 1 when the byte at index i of s is the second byte of a double-byte character, by the
// drill's own count: an odd run of bytes 80-9F or E0-FF just before i. The run's bytes are
// wider than the lead bytes (platform::isSjisLeadByte) on purpose, and the byte at i is not
// looked at (platform::canFollowSjisLead says which bytes may follow a lead).
int isTrailByte(const char* s, int i);

void prepareTextScreen();

// The cursor moved in the form of the machine detected (MachineMode): the drill's
// "locate (for the machine)".
void locate(int row, int column);

namespace at {
void locate(int row, int column);
void startFrameSync();
void endFrameSync();
void waitFrame();
void startKeySense(int mode);
int escHeld();
void endKeySense();
std::uint16_t getCursorShape();
void setCursorShape(std::uint16_t shape);
void showSystemLine();
void startTone(int frequency);
void stopTone();
}  // namespace at

namespace pc98 {
void locate(int row, int column);
void startFrameSync();
void endFrameSync();
void waitFrame();
void startKeySense(int mode);
int escHeld();
void endKeySense();
void setBeeperFrequency(int hz);
void startGraphicsPlane();
void endGraphicsPlane();
}  // namespace pc98

// Port I/O, for the sound hardware.
void outportb(std::uint16_t port, std::uint8_t value);
std::uint8_t inportb(std::uint16_t port);

}  // namespace tvk::machine
