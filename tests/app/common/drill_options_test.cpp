// The drill's options as every program reads them: the drill itself (startUp), tvk's own look
// at the command line before the drill runs, and tvk-check. One table of argument lists, each
// taken by all three; where a program takes a list, it sets the options alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/check/command_line.h"
#include "app/tvk/command_line.h"
#include "engine/drill_options.h"
#include "engine/problem_file.h"
#include "engine/start_up.h"
#include "screen/drill_state.h"
#include "support/emulated_pc.h"

namespace tvk::app {
namespace {

struct Options {
    std::int16_t delimiter = '#', beep = 1, count = 5, skip = '#';
    bool operator==(const Options&) const = default;
};

Options current() { return {screen::delimiterChar, screen::beepEnabled, screen::choiceCount, screen::skipKey}; }

void reset() {
    screen::resetDrillState();
    engine::resetStartUp();
    engine::resetProblemFile();
}

struct Case {
    std::vector<std::string> args;  // after the problem file's name
    Options options;  // as the drill sets them
    bool tvkTakes = true;
    bool checkTakes = true;
};

// clang-format off
const Case Cases[] = {
    {{},                          {}},
    {{"-A%"},                     {'%', 1, 5, '#'}},
    {{"-b0", "-N8", "-S!"},       {'#', 0, '8', '!'}},
    {{"/a@", "/s?"},              {'@', 1, 5, '?'}},
    {{"-Bx"},                     {'#', 0, 5, '#'}},
    {{"-B1"},                     {'#', 1, 5, '#'}},
    {{"-N5", "-n9"},              {'#', 1, '9', '#'}},   // the later one wins
    {{"-A\xB1"},                  {-79, 1, 5, '#'}},     // a byte of 0x80 and above is negative
    {{"-S!x"},                    {'#', 1, 5, '!'}},     // the third byte alone counts
    {{"-B"},                      {'#', 0, 5, '#'}, true, false},
    {{"-S", "x"},                 {'#', 1, 5, 0}, false, false},
    {{"-x"},                      {}, false, false},
    {{"--bogus"},                 {}, false, false},
};
// clang-format on

std::string describe(const Case& c) {
    std::string text = "Q";
    for (const auto& arg : c.args) text += " " + arg;
    return text;
}

TEST(DrillOptions, EveryProgramReadsThemAlike) {
    test::EmulatedPc emu;
    test::TempDir dir;
    emu.pc->files().setBaseDirectory(dir.path);
    std::ofstream(dir.path / "Q.TK") << "T\r\nL\r\nq _\r\n#a#b\r\n1\r\n";
    for (const auto& c : Cases) {
        SCOPED_TRACE(describe(c));
        std::vector<std::string> words = {"Q"};
        words.insert(words.end(), c.args.begin(), c.args.end());

        reset();
        std::vector<std::string> argvStrings = {"tvk"};
        argvStrings.insert(argvStrings.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (auto& s : argvStrings) argv.push_back(s.data());
        argv.push_back(nullptr);
        ASSERT_EQ(engine::startUp(static_cast<int>(argvStrings.size()), argv.data()), 1);
        EXPECT_EQ(current(), c.options) << "the drill";

        std::string error;
        std::vector<std::string_view> views(words.begin(), words.end());
        auto request = tvkRequest(views, error, [](std::string_view) { return false; });
        EXPECT_EQ(request == TvkRequest::Run, c.tvkTakes) << "tvk: " << error;

        reset();
        auto line = parseCheckCommandLine(words, error);
        EXPECT_EQ(line.has_value(), c.checkTakes) << "tvk-check: " << error;
        if (!line) continue;
        for (const auto& option : line->options) engine::setDrillOption(option.letter, option.value);
        EXPECT_EQ(current(), c.options) << "tvk-check";
    }
}

}  // namespace
}  // namespace tvk::app
