#pragma once
// The process's environment as the programs hold text: the bytes as they are on POSIX; on
// Windows UTF-8 from the UTF-16 environment, so that a value in Japanese passes whole
// whatever the code page.
#include <string>

namespace tvk::platform {

// Empty when unset.
std::string environmentText(const char* name);

// Whether the user reads the system in Japanese where no locale variable says: Windows's
// language for its own texts; elsewhere no.
bool systemLanguageJapanese();

}  // namespace tvk::platform
