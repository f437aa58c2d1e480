#include "platform/path_text.h"

namespace tvk::platform {

#ifdef _WIN32
// A narrow path would be taken in the ANSI code page, which holds no Japanese folder name on
// most machines.
std::filesystem::path pathFromText(std::string_view name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string textFromPath(const std::filesystem::path& path) {
    std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}
#else
std::filesystem::path pathFromText(std::string_view name) { return std::filesystem::path(name); }

std::string textFromPath(const std::filesystem::path& path) { return path.string(); }
#endif

}  // namespace tvk::platform
