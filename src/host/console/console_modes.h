#pragma once
// The console's modes and code pages while tvk runs, and the console as it was found, given
// back once on every way out: the normal end, an end by Ctrl-C, Ctrl-Break or the window's
// close, an exception that reaches the top, and exit().
#include <windows.h>

namespace tvk::host::console_modes {

// The console reads VT sequences (Windows 10 1511 on); asked by turning it on and back off.
bool readsVt(HANDLE output);
// Saves what the console has, then: VT processing and UTF-8 out, the keys, the mouse and
// size changes as records in, quick-edit (which would take the clicks to select text) off.
// False when the handles are not a console.
bool enter(HANDLE input, HANDLE output);
// The console as it was; the bytes first (colours, the cursor below the last used row).
// Safe to call again and from the control handler's thread.
void restore();
// The bytes that end our screen: set by the host after each frame.
void noteLeaveBytes(const char* bytes);

}  // namespace tvk::host::console_modes
