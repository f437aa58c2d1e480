/*
 * Copies the variable's bytes unchanged; unset and set-to-empty both give an empty string.
 */
#include <cstdlib>

#include "platform/environment.h"

namespace tvk::platform {

std::string environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool systemLanguageJapanese() { return false; }

}  // namespace tvk::platform
