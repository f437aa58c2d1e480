#pragma once
// A ScriptHost with its emulated PC installed, for tests of any layer.
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/script/script_host.h"
#include "platform/pc.h"

#ifdef _WIN32
// glibc's name for it, which the tests use
inline std::time_t timegm(std::tm* t) { return _mkgmtime(t); }
#endif

namespace tvk::test {

struct EmulatedPc {
    explicit EmulatedPc(std::uint16_t mode = platform::PcAtBit, bool mouse = true) {
        host.machine(mode).mouseDriver(mouse);
        pc = std::make_unique<platform::Pc>(host);
        install = std::make_unique<platform::PcInstall>(*pc);
        pc->setMachineMode(mode);
    }
    host::ScriptHost host;
    std::unique_ptr<platform::Pc> pc;
    std::unique_ptr<platform::PcInstall> install;
};

// A fresh temporary directory, removed at the end of the test.
struct TempDir {
    TempDir() {
        static std::atomic<unsigned> made{0};
        std::random_device random;
        auto base = std::filesystem::temp_directory_path();
        // create_directory says false for one that is there: another run's, never reused
        do {
            // short: Windows temporary folders are deep, and names shown on the screen hold it
            char name[32];
            std::snprintf(name, sizeof name, "tvk-%06x%u", random() & 0xFFFFFFu, made++);
            path = base / name;
        } while (!std::filesystem::create_directory(path));
    }
    ~TempDir() {
        std::error_code ec;
#ifdef _WIN32
        // A file still open cannot be removed there, and remove_all of GCC 12's library then
        // never returns: entry by entry, deepest first, leaving what will not go.
        std::vector<std::filesystem::path> entries;
        for (std::filesystem::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
            entries.push_back(it->path());
        for (auto e = entries.rbegin(); e != entries.rend(); ++e) std::filesystem::remove(*e, ec);
        std::filesystem::remove(path, ec);
#else
        std::filesystem::remove_all(path, ec);
#endif
    }
    std::filesystem::path path;
};

}  // namespace tvk::test
