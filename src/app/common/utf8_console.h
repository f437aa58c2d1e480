#pragma once
// The programs' output on Windows: UTF-8 bytes as on Linux, LF as it is (no CR added), in a
// console shown as UTF-8 and reading VT colours until the program ends.
namespace tvk::app {

// Once, at the start of main.
void useUtf8Console();

}  // namespace tvk::app
