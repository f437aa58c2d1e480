#pragma once
// The command line of tvk-log: history files, how their runs are grouped, CSV.
#include <optional>
#include <string>
#include <vector>

namespace tvk::app {

enum class LogGrouping { Label, File, Day };

struct LogCommandLine {
    std::vector<std::string> files;  // empty: the drill's own history in this directory
    LogGrouping by = LogGrouping::Label;
    bool csv = false;
    bool spreadsheet = false;  // with csv: the byte-order mark and CR LF
    bool help = false;
    bool version = false;
};

// Nothing, with the reason in `error`, when the command line cannot be used.
std::optional<LogCommandLine> parseLogCommandLine(const std::vector<std::string>& args, std::string& error);

extern const char* const LogUsage;
extern const char* const LogUsageJapanese;

}  // namespace tvk::app
