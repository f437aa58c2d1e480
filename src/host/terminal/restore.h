#pragma once
// What tvk changed in the terminal, kept where a signal handler can undo it: the settings
// from before, the modes turned on, and where the prompt belongs.
#include <termios.h>

#include <cstddef>
#include <string>

#include "host/terminal/modes.h"

namespace tvk::host::terminal_restore {

// Where the terminal takes its output (standard output unless told).
void writeTo(int fd);
// From now on restoreNow() puts these settings back on fd.
void arm(int fd, const termios& saved);
void disarm();
bool armed();

// The bytes that set these modes (see modeOnBytes), each noted as on until leaveModes.
std::string setModes(const ModeSet& modes, bool again = false);
bool modeOn(Mode m);
// The last row showing anything: -1 none, -2 nothing drawn (the cursor stays where it is).
void noteLastRow(int row);

// The bytes that hand the terminal back: every mode on undone, colours reset, the rows below
// the last one used erased, the cursor shown on the line below the last row used.
// Async-signal-safe.
std::size_t leaveBytes(char* buf, std::size_t size);
constexpr std::size_t LeaveBytesMax = 192;
// The leave bytes; from now on no mode counts as on.
std::string leaveModes();

// Writes the leave bytes, discards unread input and puts the settings back, once, without
// waiting on the terminal. Async-signal-safe, for signal handlers and exit paths.
void restoreNow();

}  // namespace tvk::host::terminal_restore
