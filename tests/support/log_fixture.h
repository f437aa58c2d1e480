#pragma once
// tvk-log runs in a scratch directory: history files as bytes in, stdout and stderr out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/common/locale_text.h"
#include "app/log/run.h"
#include "platform/path_text.h"
#include "support/emulated_pc.h"
#include "support/environment.h"

namespace tvk::test {

// A record as the drill writes it, CR LF included.
inline std::string logRecord(const char* start, const char* end, int seconds, int questions, int right, int wrong,
                             const std::string& label) {
    char numbers[32];
    // Zero-padded fields with the question count repeated last: 65 seconds, 10 questions, 8 right
    // and 2 wrong give "065010008002010".
    std::snprintf(numbers, sizeof numbers, "%03d%03d%03d%03d%03d", seconds, questions, right, wrong, questions);
    return std::string(start) + "," + end + "," + numbers + " " + label + "\r\n";
}

struct LogOutput {
    int status = 0;
    std::string out, err;
};

struct LogTest : ::testing::Test {
    EmulatedPc emu;
    TempDir dir;
    // Captured at construction, before SetUp changes directory; TearDown returns there before dir
    // is destroyed.
    std::filesystem::path before = std::filesystem::current_path();

    void SetUp() override { std::filesystem::current_path(dir.path); }
    void TearDown() override { std::filesystem::current_path(before); }

    // `name` as the programs hold names (UTF-8 on Windows), so that a learner's name in
    // Japanese is one there too
    void write(const std::string& name, const std::string& bytes) const {
        std::filesystem::path path = dir.path / platform::pathFromText(name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    static LogOutput run(const app::LogCommandLine& line, bool colour = false) {
        setenv("LC_ALL", "C.UTF-8", 1);
        app::LocaleText text;
        app::LogStyle style{text, colour, true};
        LogOutput o;
        // Both callbacks append, so text arriving in several calls is kept in order.
        o.status = app::runLog(
            line, style, [&](const std::string& s) { o.out += s; }, [&](const std::string& s) { o.err += s; });
        return o;
    }
};

}  // namespace tvk::test
