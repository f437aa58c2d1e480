#pragma once
// The command line of tvk-log: history files, how their runs are grouped, CSV.
#include <optional>
#include <string>
#include <vector>

namespace tvk::app {

enum class LogGrouping { Label, File, Day, Learner, Question };

struct LogCommandLine {
    std::vector<std::string> files;  // empty: the drill's own history in this directory
    LogGrouping by = LogGrouping::Label;
    bool csv = false;
    bool spreadsheet = false;  // with csv: an .xlsx workbook in place of CSV text
    std::string output;  // empty: standard output
    bool help = false;
    bool version = false;
};

// The table views (--by learner, --by question) and the runs one by one (no --by) have CSV
// forms; the other views have none.
bool hasTable(const LogCommandLine& line, bool byGiven);

// Nothing, with the reason in `error`, when the command line cannot be used.
std::optional<LogCommandLine> parseLogCommandLine(const std::vector<std::string>& args, std::string& error);

extern const char* const LogUsage;
extern const char* const LogUsageJapanese;

}  // namespace tvk::app
