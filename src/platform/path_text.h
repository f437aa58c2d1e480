#pragma once
// Names as the program holds them (bytes: the locale's encoding on POSIX, UTF-8 on Windows)
// and as the file system takes them (wide characters on Windows).
#include <filesystem>
#include <string>
#include <string_view>

namespace tvk::platform {

std::filesystem::path pathFromText(std::string_view name);
std::string textFromPath(const std::filesystem::path& path);

#ifdef _WIN32
// The path as the wide calls take it: where it comes to MAX_PATH or more once made absolute,
// that absolute path with the \\?\ prefix (\\?\UNC\ for a share), so that no call needs the
// system's long-path setting; else as it is.
std::wstring systemPath(const std::filesystem::path& path);
#endif

}  // namespace tvk::platform
