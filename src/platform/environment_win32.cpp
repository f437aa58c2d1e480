/*
 * Fetches the value in two calls, one for its size and one for its text, then converts it.
 */
#include <windows.h>

#include "platform/environment.h"
#include "platform/path_text.h"

namespace tvk::platform {

std::string environmentText(const char* name) {
    std::wstring wideName;
    for (const char* c = name; *c; ++c) wideName += static_cast<wchar_t>(*c);  // the names are ASCII
    DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    DWORD n = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    // On success n leaves out the terminator: "ja" gives size 3, then n 2. A value that grew in
    // between gives n >= size and is dropped.
    value.resize(n < size ? n : 0);
    return textFromPath(std::filesystem::path(value));
}

bool systemLanguageJapanese() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE; }

}  // namespace tvk::platform
