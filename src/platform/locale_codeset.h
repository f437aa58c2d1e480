#pragma once
// What the terminal speaks, as the environment's locale says.
#include <string>

namespace tvk::platform {

// The codeset of the environment's LC_CTYPE, read without changing the process's locale.
// Windows: UTF-8, which the programs set their console to.
std::string localeCodeset();

}  // namespace tvk::platform
