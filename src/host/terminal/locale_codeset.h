#pragma once
// What the terminal speaks, as the environment's locale says.
#include <string>

namespace tvk::host {

// The codeset of the environment's LC_CTYPE, read without changing the process's locale.
std::string localeCodeset();

}  // namespace tvk::host
