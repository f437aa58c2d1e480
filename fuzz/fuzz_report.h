#pragma once
// What the targets share: a broken invariant ends the run the way a sanitizer does, so
// libFuzzer keeps the input; files go to a scratch directory in memory where there is one.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tvk::fuzz {

inline void require(const std::string& fault) {
    if (fault.empty()) return;
    std::fprintf(stderr, "invariant broken: %s\n", fault.c_str());
    std::abort();
}

// Removed when the process ends normally; a crash leaves it for the post-mortem.
class ScratchDir {
public:
    ScratchDir() {
        std::error_code ec;
        std::string base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
        std::string tmpl = base + "/tvk-fuzz-XXXXXX";
        if (!mkdtemp(tmpl.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::filesystem::path path;
};

}  // namespace tvk::fuzz
