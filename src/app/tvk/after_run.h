#pragma once
// What tvk tells on standard error once the terminal or console is handed back, so that it
// stays readable: a history record that could not be written, a problem file's fault, and
// what went wrong with the sound output.
#include <string>

namespace tvk::app {

// The run's status, 1 where only the sound failed.
int tellAfterRun(int status, const std::string& soundFault);

}  // namespace tvk::app
