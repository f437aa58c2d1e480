#include "app/common/file_reason.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/path_text.h"

namespace tvk::app {

namespace {
// A reason the system gives, in the programs' pairs of Japanese and English.
std::string reasonFor(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return "ファイルがない (no such file)";
    case EACCES:
    case EPERM: return "許可がない (permission denied)";
    case ELOOP: return "シンボリックリンクが循環している (too many levels of symbolic links)";
    case ENAMETOOLONG: return "名前が長すぎる (file name too long)";
    default: return std::string("ファイルを読めない (") + std::strerror(error) + ")";
    }
}
}  // namespace

std::string whyUnreadable(const std::string& name) {
    std::error_code ec;
    auto status = std::filesystem::status(platform::pathFromText(name), ec);
    // a folder on the way that cannot be entered leaves the file's state unknown, not absent
    if (ec && ec.value() != ENOENT) return reasonFor(ec.value());
    if (!std::filesystem::exists(status)) return reasonFor(ENOENT);
    if (std::filesystem::is_directory(status)) return "ディレクトリである (a directory)";
    if (!std::filesystem::is_regular_file(status)) return "普通のファイルでない (not a regular file)";
#ifndef _WIN32
    if (access(name.c_str(), R_OK) != 0) return reasonFor(errno);
#endif
    return "ファイルを読めない (the file cannot be read)";
}

}  // namespace tvk::app
