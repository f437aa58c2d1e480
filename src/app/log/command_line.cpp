/*
 * Reads the arguments once from left to right into a LogCommandLine. The first one it cannot use
 * ends the parse with the reason in error. Whether the options fit together is judged only after
 * the last argument.
 */
#include "app/log/command_line.h"

#include <string_view>
#include <utility>

#include "app/common/long_option.h"
#include "app/common/program_output.h"

namespace tvk::app {

namespace {
// The match is exact: "Day" or an empty name gives nothing, and the caller makes that an error
// quoting the value.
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
        // An empty argument and a lone "-" are taken as file names. The empty test must stand
        // before arg[0].
        if (filesOnly || arg.empty() || arg[0] != '-' || arg == "-") {
            line.files.emplace_back(arg);
        } else if (arg == "--") {
            filesOnly = true;
        } else if (auto common = commonOption(arg); common != CommonOption::None) {
            (common == CommonOption::Help ? line.help : line.version) = true;
        } else if (arg == "--csv") {
            line.csv = true;
        } else if (arg == "--spreadsheet") {
            // csv is set as well because rows are chosen by csv alone; spreadsheet changes only
            // the line ends and the start of the output.
            line.csv = line.spreadsheet = true;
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
            // line.by cannot show that --by was typed, since Label is also its default; "--csv
            // --by label" is refused through this flag.
            byGiven = true;
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    // Checked here so that "--by day --csv" and "--csv --by day" fail alike, while a help or
    // version option anywhere lets the pair pass.
    if (line.csv && byGiven && !line.help && !line.version) {
        error = std::string(line.spreadsheet ? "--spreadsheet" : "--csv") + " gives one row per run; it takes no --by";
        return std::nullopt;
    }
    return line;
}

}  // namespace tvk::app
