#include "app/common/file_reason.h"

#include <filesystem>

namespace tvk::app {

std::string whyUnreadable(const std::string& name) {
    std::error_code ec;
    auto status = std::filesystem::status(name, ec);
    if (!std::filesystem::exists(status)) return "ファイルがない (no such file)";
    if (std::filesystem::is_directory(status)) return "ディレクトリである (a directory)";
    if (!std::filesystem::is_regular_file(status)) return "普通のファイルでない (not a regular file)";
    return "ファイルを読めない (the file cannot be read)";
}

}  // namespace tvk::app
