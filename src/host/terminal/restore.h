#pragma once
// What tvk changed in the terminal, kept where a signal handler can undo it: the settings
// from before, mouse reporting, the kitty keyboard flags, and where the prompt belongs.
#include <termios.h>

#include <cstddef>

namespace tvk::host::terminal_restore {

// From now on restoreNow() puts these settings back on fd.
void arm(int fd, const termios& saved);
void disarm();
bool armed();

void noteMouse(bool on);
void noteKitty(bool pushed);
void noteSync(bool on);
// mlterm was asked to give ambiguous glyphs two cells, and gave one before.
void noteMltermWide(bool on);
// The last row showing anything: -1 none, -2 nothing drawn (the cursor stays where it is).
void noteLastRow(int row);

// The bytes that hand the terminal back: colours reset, mouse reporting off, kitty flags
// popped, mlterm's ambiguous width back at one cell, the rows below the last one used erased, the cursor shown on the line below the last row used. Async-signal-safe.
std::size_t leaveBytes(char* buf, std::size_t size);
constexpr std::size_t LeaveBytesMax = 192;

// mlterm's own setting of the cells an ambiguous glyph takes (its col_size_of_width_a).
constexpr const char* MltermWide = "\x1b]5379;col_size_of_width_a=2\x07";
constexpr const char* MltermNarrow = "\x1b]5379;col_size_of_width_a=1\x07";

// Writes the leave bytes to standard output, discards unread input and puts the settings
// back, once, without waiting on the terminal.
// Async-signal-safe, for signal handlers and exit paths.
void restoreNow();

}  // namespace tvk::host::terminal_restore
