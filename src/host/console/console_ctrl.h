#pragma once
// Ctrl-C, Ctrl-Break, the window's close, logoff and shutdown, in place of the signals of a
// POSIX terminal: each is told to the program's thread by an event it waits on, as the
// signal number the same end would have on Linux (the exit status is 128 + that).
#include <windows.h>

namespace tvk::host::console_ctrl {

// Installs the handler; the event is signalled when one comes.
HANDLE watch();
// The signal number of the first one that came, 0 while none has.
int taken();
// The program has finished with the console: a handler held for a close may return.
void done();

// The signal number each control event stands for.
int signalFor(DWORD ctrlType);

}  // namespace tvk::host::console_ctrl
