#include "platform/path_text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tvk::platform {

#ifdef _WIN32
// A narrow path would be taken in the ANSI code page, which holds no Japanese folder name on
// most machines. Bytes that are no UTF-8 become U+FFFD, as the system converts them, rather
// than an exception out of the file layer.
std::filesystem::path pathFromText(std::string_view name) {
    if (name.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), wide.data(), n);
    return std::filesystem::path(wide);
}

std::string textFromPath(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    if (wide.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring systemPath(const std::filesystem::path& path) {
    const std::wstring& given = path.native();
    if (given.empty() || given.starts_with(LR"(\\?\)") || given.starts_with(LR"(\\.\)")) return given;
    DWORD size = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    // CreateDirectoryW's bound, MAX_PATH less room for a short name, serves every call
    if (size == 0 || size < MAX_PATH - 12) return given;
    std::wstring full(size, L'\0');
    DWORD n = GetFullPathNameW(given.c_str(), size, full.data(), nullptr);
    if (n == 0 || n >= size) return given;
    full.resize(n);
    if (full.starts_with(LR"(\\?\)") || full.starts_with(LR"(\\.\)")) return full;
    if (full.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + full.substr(2);
    return LR"(\\?\)" + full;
}
#else
std::filesystem::path pathFromText(std::string_view name) { return std::filesystem::path(name); }

std::string textFromPath(const std::filesystem::path& path) { return path.string(); }
#endif

}  // namespace tvk::platform
