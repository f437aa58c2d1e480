#pragma once
// tvk-check's and tvk-log's output on Windows: UTF-8 bytes as on Linux, LF as it is (no
// CR added), in a console shown as UTF-8 until the program ends.
namespace tvk::app {

// Once, at the start of main.
void useUtf8Console();

}  // namespace tvk::app
