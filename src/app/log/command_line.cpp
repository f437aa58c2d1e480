#include "app/log/command_line.h"

#include <string_view>
#include <utility>

#include "app/common/long_option.h"
#include "app/common/program_output.h"

namespace tvk::app {

const char* const LogUsage =
    "Usage: tvk-log [--csv] [--by label|file|day] [FILE ...]\n"
    "       tvk-log -h | --help | -V | --version\n"
    "\n"
    "Shows the runs in the drill's history files (drilllog.dat in this directory when no\n"
    "FILE is named), read as the drill reads them: for each drill the runs, the time, the\n"
    "accuracy and speed of the last and the best run, and a chart of both over the runs.\n"
    "\n"
    "  --by label     one block per drill, the files merged (the default)\n"
    "  --by file      one block per file, named by its path, its drills inside\n"
    "  --by day       the runs and time of each day\n"
    "  --csv          one row per run, UTF-8, for spreadsheets; a cell that begins\n"
    "                 with = + - or @ gets a ' before it, so it is not run as a formula\n"
    "  -h, --help     print this help\n"
    "  -V, --version  print the version\n"
    "\n"
    "Records hold month, day, hour and minute but no year: runs are taken in the order of\n"
    "their file, and a month that goes back starts a new year. Damaged lines are skipped\n"
    "and counted at the end. Colour only on a terminal, not with NO_COLOR or TERM=dumb.\n"
    "\n"
    "Exit status: 0 shown; 2 a file cannot be read, or the command line cannot be used.\n";

namespace {
std::optional<LogGrouping> grouping(std::string_view name) {
    constexpr std::pair<std::string_view, LogGrouping> names[] = {
        {"label", LogGrouping::Label}, {"file", LogGrouping::File}, {"day", LogGrouping::Day}};
    for (const auto& [text, by] : names)
        if (name == text) return by;
    return std::nullopt;
}
}  // namespace

std::optional<LogCommandLine> parseLogCommandLine(const std::vector<std::string>& args, std::string& error) {
    LogCommandLine line;
    bool filesOnly = false, byGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (filesOnly || arg.empty() || arg[0] != '-' || arg == "-") {
            line.files.emplace_back(arg);
        } else if (arg == "--") {
            filesOnly = true;
        } else if (auto common = commonOption(arg); common != CommonOption::None) {
            (common == CommonOption::Help ? line.help : line.version) = true;
        } else if (arg == "--csv") {
            line.csv = true;
        } else if (auto by = longOption(args, i, "--by"); by.given) {
            if (!by.value) {
                error = "--by needs label, file or day";
                return std::nullopt;
            }
            std::string_view value = *by.value;
            auto grouped = grouping(value);
            if (!grouped) {
                error = "--by takes label, file or day, not '" + std::string(value) + "'";
                return std::nullopt;
            }
            line.by = *grouped;
            byGiven = true;
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    if (line.csv && byGiven && !line.help && !line.version) {
        error = "--csv gives one row per run; it takes no --by";
        return std::nullopt;
    }
    return line;
}

}  // namespace tvk::app
