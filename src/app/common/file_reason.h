#pragma once
// Why a file named on the command line cannot be read, for the programs' messages.
#include <string>

namespace tvk::app {

std::string whyUnreadable(const std::string& name);  // Japanese, then English in parentheses

}  // namespace tvk::app
