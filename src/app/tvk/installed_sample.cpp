#include "app/tvk/installed_sample.h"

#include <filesystem>
#include <system_error>

namespace tvk::app {

namespace fs = std::filesystem;

namespace {
constexpr const char* SampleName = "RENSYU00.TK";

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}
}  // namespace

std::string installedSample() {
    std::error_code ec;
    // Linux names the running program here; elsewhere the configured directory serves alone.
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = (program.parent_path() / TVK_DATA_FROM_BIN / SampleName).lexically_normal();
        if (isFile(beside)) return beside.string();
    }
    fs::path configured = fs::path(TVK_DATA_DIR) / SampleName;
    return isFile(configured) ? configured.string() : std::string();
}

}  // namespace tvk::app
