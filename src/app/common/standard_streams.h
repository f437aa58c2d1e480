#pragma once
// The programs' standard output and standard error. UTF-8 text, passed on as it is on Linux.
// On Windows a console takes it as UTF-16 through WriteConsoleW, whatever its code page, and
// reads VT colours; a pipe, a file or NUL takes the UTF-8 bytes, standard output buffered.
#include <string_view>

namespace tvk::app {

void writeOut(std::string_view text);
// Standard output is not flushed first: a caller that interleaves the two says so.
void writeErr(std::string_view text);
// Writes what standard output holds; false when some of it, now or before, did not arrive (a
// full disk, a closed pipe), errno then telling why.
bool flushOut();
// A terminal on Linux, a console on Windows: where colours may go.
bool outIsTerminal();

}  // namespace tvk::app
