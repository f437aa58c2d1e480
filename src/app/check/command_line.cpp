#include "app/check/command_line.h"

#include <charconv>
#include <string_view>

#include "app/common/long_option.h"
#include "app/common/program_output.h"

namespace tvk::app {

const char* const CheckUsage =
    "Usage: tvk-check [-Ac] [-Nc] [-Sc] FILE ...\n"
    "       tvk-check --show N [-Ac] [-Nc] [-Sc] FILE\n"
    "       tvk-check -h | --help | -V | --version\n"
    "\n"
    "Checks problem files as the drill reads them, with its own loader and layout, and tells\n"
    "by line where a question cannot be answered or shown as written. FILE may be named as\n"
    "for tvk, without its .TK.\n"
    "\n"
    "Options, as for tvk (the character follows the letter without a space):\n"
    "  -Ac  the character that begins choice lines and separates choices (default #)\n"
    "  -Nc  the highest choice that can be picked: 5 to 9, or A to P for 10 to 25\n"
    "       (default 5); a /N line in the file wins over it\n"
    "  -Sc  the skip key (default #): an answer key equal to it cannot be picked\n"
    "  -Bc  accepted, as tvk takes it, and without effect on the check\n"
    "  --show N       print question N as the drill lays it out\n"
    "  -h, --help     print this help\n"
    "  -V, --version  print the version\n"
    "\n"
    "Exit status: 0 no problems; 1 problems found; 2 a file cannot be read, or the command\n"
    "line cannot be used.\n";

namespace {
bool isOptionLetter(char c) {
    switch (c) {
        case 'A': case 'a': case 'B': case 'b': case 'N': case 'n': case 'S': case 's': return true;
        default: return false;
    }
}

// "-Ac" as for the drill; "/Ac" too, though a longer name that begins with "/" is a path.
bool isDrillOption(std::string_view arg) {
    return arg.size() == 3 && (arg[0] == '-' || arg[0] == '/') && isOptionLetter(arg[1]);
}

std::optional<int> questionNumber(std::string_view text) {
    int n = 0;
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
            char letter = static_cast<char>(arg[1] & ~0x20);
            line.options.push_back({letter, static_cast<std::int16_t>(static_cast<signed char>(arg[2]))});
        } else if (arg.size() == 2 && isOptionLetter(arg[1])) {
            error = "option " + std::string(arg) + " needs its character right after it, as in " + std::string(arg) + "@";
            return std::nullopt;
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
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
