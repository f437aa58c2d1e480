#pragma once
// setenv and unsetenv, which the tests use to set the TVK_* variables and the locale, where
// the C library has only _putenv_s (Windows).
#include <cstdlib>

#ifdef _WIN32
inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && std::getenv(name)) return 0;
    return _putenv_s(name, value);
}
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }
#endif
