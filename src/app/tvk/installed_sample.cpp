#include "app/tvk/installed_sample.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/start_up.h"
#include "platform/path_text.h"

namespace tvk::app {

namespace fs = std::filesystem;

namespace {
constexpr const char* SampleName = engine::DefaultFile;

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The running program's own file; empty where the system cannot say.
fs::path programFile() {
#ifdef _WIN32
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return {};
        if (n < name.size()) return fs::path(name.substr(0, n));
        name.resize(name.size() * 2);
    }
#else
    // Linux names the running program here; elsewhere the configured directory serves alone.
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : program;
#endif
}
}  // namespace

std::string installedSample() {
    fs::path program = programFile();
    if (!program.empty()) {
        std::vector<fs::path> folders{program.parent_path() / TVK_DATA_FROM_BIN};
#ifdef _WIN32
        folders.insert(folders.begin(), program.parent_path());  // the unpacked archive keeps it there
#endif
        for (const fs::path& folder : folders) {
            fs::path beside = (folder / SampleName).lexically_normal();
            if (isFile(beside)) return platform::textFromPath(beside);
        }
    }
    fs::path configured = fs::path(TVK_DATA_DIR) / SampleName;
    return isFile(configured) ? platform::textFromPath(configured) : std::string();
}

}  // namespace tvk::app
