#pragma once
// The command line of tvk-check: problem files, the drill's options, and --show N.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tvk::app {

struct CheckOption {
    char letter;  // A, B, N or S, upper case
    std::int16_t value;  // the drill's reading of the value byte: a signed character
};

struct CheckCommandLine {
    std::vector<std::string> files;
    std::vector<CheckOption> options;  // in command-line order; a later one wins
    int showQuestion = 0;  // --show N; 0 to check
    bool help = false;
    bool version = false;
};

// Nothing, with the reason in `error`, when the command line cannot be used.
std::optional<CheckCommandLine> parseCheckCommandLine(const std::vector<std::string>& args, std::string& error);

extern const char* const CheckUsage;
extern const char* const CheckUsageJapanese;

}  // namespace tvk::app
