/*
 * Turns the arguments of tvk-check into a CheckCommandLine in one pass from left to right. Each
 * argument goes to the first branch that accepts it, so the order of the branches decides what a
 * word means, and what no branch takes is refused with its reason in `error`. Whether a file was
 * named, and whether --show has exactly one, can only be judged once the pass is over.
 */
#include "app/check/command_line.h"

#include <charconv>
#include <string_view>

#include "app/common/long_option.h"
#include "app/common/program_output.h"
#include "engine/drill_options.h"

namespace tvk::app {

namespace {
bool isOptionLetter(char c) { return engine::drillOption(c) != nullptr; }

// "-Ac" as for the drill, which reads the third byte alone ("-S!x" is -S!); "/Ac" too, though
// a longer word that begins with "/" is a path.
bool isDrillOption(std::string_view arg) {
    bool shaped = arg.size() == 3 ? arg[0] == '-' || arg[0] == '/' : arg.size() > 3 && arg[0] == '-';
    return shaped && isOptionLetter(arg[1]);
}

std::optional<int> questionNumber(std::string_view text) {
    int n = 0;
    // The number must fill the whole text: "12" gives 12, but "12x" stops short of the end, ""
    // does not parse, and "0" falls below 1. A number too large for int is refused through ec.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1) return std::nullopt;
    return n;
}
}  // namespace

std::optional<CheckCommandLine> parseCheckCommandLine(const std::vector<std::string>& args, std::string& error) {
    CheckCommandLine line;
    bool filesOnly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (filesOnly || arg.empty() || (arg[0] != '-' && !isDrillOption(arg))) {
            line.files.emplace_back(arg);
        } else if (arg == "--") {
            filesOnly = true;
        } else if (auto common = commonOption(arg); common != CommonOption::None) {
            (common == CommonOption::Help ? line.help : line.version) = true;
        } else if (auto show = longOption(args, i, "--show"); show.given) {
            if (!show.value) {
                error = "--show needs a question number";
                return std::nullopt;
            }
            std::string_view value = *show.value;
            auto n = questionNumber(value);
            if (!n) {
                error = "--show needs a question number from 1, not '" + std::string(value) + "'";
                return std::nullopt;
            }
            line.showQuestion = *n;
        } else if (isDrillOption(arg)) {
            // isDrillOption has already found the letter in the table and a third byte in the
            // argument, so neither access can miss.
            line.options.push_back({engine::drillOption(arg[1])->letter, engine::optionValue(arg[2])});
        } else if (arg.size() == 2 && isOptionLetter(arg[1])) {
            error =
                "option " + std::string(arg) + " needs its character right after it, as in " + std::string(arg) + "@";
            return std::nullopt;
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    // Help and version need no file, so they leave before the tests below; an unknown option
    // beside them has already been refused.
    if (line.help || line.version) return line;
    if (line.files.empty()) {
        error = "no problem file named";
        return std::nullopt;
    }
    if (line.showQuestion && line.files.size() != 1) {
        error = "--show takes one problem file";
        return std::nullopt;
    }
    return line;
}

}  // namespace tvk::app
