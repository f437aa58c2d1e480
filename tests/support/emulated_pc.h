#pragma once
// A ScriptHost with its emulated PC installed, for tests of any layer.
#include <filesystem>
#include <memory>

#include "host/script/script_host.h"
#include "platform/pc.h"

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
        char tmpl[] = "/tmp/tvk-test-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

}  // namespace tvk::test
