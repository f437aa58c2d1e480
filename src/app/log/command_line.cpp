/*
 * Reads the arguments in one pass into a LogCommandLine and then checks that the chosen options
 * fit together. The first option that cannot be used ends the pass with a message in `error` and
 * no result. Words that are file names are sorted out before options are looked at, so the option
 * branches see only words that begin with a dash.
 */
#include "app/log/command_line.h"

#include <string_view>
#include <utility>

#include "app/common/long_option.h"
#include "app/common/program_output.h"

namespace tvk::app {

namespace {
// Names match exactly, case included: "day" is taken, "Day" is not.
std::optional<LogGrouping> grouping(std::string_view name) {
    constexpr std::pair<std::string_view, LogGrouping> names[] = {{"label", LogGrouping::Label},
                                                                  {"file", LogGrouping::File},
                                                                  {"day", LogGrouping::Day},
                                                                  {"learner", LogGrouping::Learner},
                                                                  {"question", LogGrouping::Question}};
    for (const auto& [text, by] : names)
        if (name == text) return by;
    return std::nullopt;
}
}  // namespace

std::optional<LogCommandLine> parseLogCommandLine(const std::vector<std::string>& args, std::string& error) {
    LogCommandLine line;
    // line.by starts as Label, so it alone cannot tell "--by label" from no --by; byGiven keeps
    // the two apart for hasTable.
    bool filesOnly = false, byGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // A lone "-" and an empty word count as files, and so does each word after "--", even one
        // that begins with a dash.
        if (filesOnly || arg.empty() || arg[0] != '-' || arg == "-") {
            line.files.emplace_back(arg);
        } else if (arg == "--") {
            filesOnly = true;
        } else if (auto common = commonOption(arg); common != CommonOption::None) {
            (common == CommonOption::Help ? line.help : line.version) = true;
        } else if (arg == "--csv") {
            line.csv = true;
        } else if (arg == "--spreadsheet") {
            // Sets csv too, so the check after the loop covers both forms.
            line.csv = line.spreadsheet = true;
        } else if (auto output = longOption(args, i, "--output"); output.given) {
            // An empty name is refused because an empty `output` already stands for standard
            // output.
            if (!output.value || output.value->empty()) {
                error = "--output needs a file name";
                return std::nullopt;
            }
            line.output = *output.value;
        } else if (auto by = longOption(args, i, "--by"); by.given) {
            if (!by.value) {
                error = "--by needs label, file, day, learner or question";
                return std::nullopt;
            }
            std::string_view value = *by.value;
            auto grouped = grouping(value);
            if (!grouped) {
                error = "--by takes label, file, day, learner or question, not '" + std::string(value) + "'";
                return std::nullopt;
            }
            line.by = *grouped;
            byGiven = true;
        } else {
            error = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop, so that --csv and --by may come in either order. "--csv" alone
    // passes and "--csv --by day" is refused, but with --help or --version added the line is
    // accepted.
    if (line.csv && !hasTable(line, byGiven) && !line.help && !line.version) {
        // hasTable has let learner and question through, so once day and file are ruled out the
        // grouping can only be label.
        error = std::string(line.spreadsheet ? "--spreadsheet" : "--csv") +
                " gives one row per run, or the table of --by learner or --by question; not --by " +
                (line.by == LogGrouping::Day    ? "day"
                 : line.by == LogGrouping::File ? "file"
                                                : "label");
        return std::nullopt;
    }
    return line;
}

bool hasTable(const LogCommandLine& line, bool byGiven) {
    return !byGiven || line.by == LogGrouping::Learner || line.by == LogGrouping::Question;
}

}  // namespace tvk::app
