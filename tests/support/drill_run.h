#pragma once
// Whole drills on the ScriptHost: a problem file written into a temporary directory, the
// drill's main run in-process, and what it left behind.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/drill_main.h"
#include "machine/sjis.h"
#include "platform/host.h"
#include "support/emulated_pc.h"

namespace tvk::test {

// The Shift-JIS form of a UTF-8 text, with CR LF line ends as a DOS editor saves them.
inline std::string dosText(const std::string& utf8) {
    std::string crlf;
    for (char c : utf8) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return machine::utf8ToSjis(crlf).value();
}

struct DrillRun {
    explicit DrillRun(std::uint16_t mode = platform::PcAtBit, bool mouse = true) : emu(mode, mouse) {
        emu.pc->files().setBaseDirectory(dir.path);
    }

    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(dir.path / name, std::ios::binary) << bytes;
    }
    void problem(const std::string& utf8, const std::string& name = "Q.TK") { writeFile(name, dosText(utf8)); }

    int run(std::vector<std::string> args = {"Q"}) {
        args.insert(args.begin(), "tvk");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // as every host ends it
        return platform::statusOfRun([&] { return engine::drillMain(static_cast<int>(args.size()), argv.data()); });
    }

    std::string history() const { return read("drilllog.dat"); }
    std::string questions() const { return read("drillq.dat"); }
    std::string read(const std::string& name) const {
        std::ifstream in(dir.path / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool hasHistory() const { return std::filesystem::exists(dir.path / "drilllog.dat"); }

    host::ScriptHost& script() { return emu.host; }
    std::string screen() const { return emu.host.screenText(); }

    TempDir dir;
    EmulatedPc emu;
};

// One row of a snapshot's text part.
inline std::string rowOf(const std::string& snapshot, int row) {
    std::istringstream in(snapshot);
    std::string line;
    for (int r = 0; r <= row && std::getline(in, line); ++r) {}
    return line;
}

// One row of a snapshot's colour map.
inline std::string colourRowOf(const std::string& snapshot, int row) {
    auto at = snapshot.find("-- colours\n");
    return rowOf(snapshot.substr(at + 11), row);
}

}  // namespace tvk::test
