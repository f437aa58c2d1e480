#pragma once
// Names as the program holds them (bytes: the locale's encoding on POSIX, UTF-8 on Windows)
// and as the file system takes them (wide characters on Windows).
#include <filesystem>
#include <string>
#include <string_view>

namespace tvk::platform {

std::filesystem::path pathFromText(std::string_view name);
std::string textFromPath(const std::filesystem::path& path);

}  // namespace tvk::platform
