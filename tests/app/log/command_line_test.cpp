/*
 * Feeds argument lists to the log program's parser and compares what comes back with a table. A
 * row either parses, and then its grouping, CSV flag and files are compared, or is refused, and
 * then the exact error text is what counts.
 */
#include "app/log/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvk::app {
namespace {

// Where ok is false, by, csv and files are not compared, and their {} means nothing.
struct LineCase {
    std::vector<std::string> args;
    bool ok;
    LogGrouping by;
    bool csv;
    std::vector<std::string> files;
    std::string error;
};

TEST(LogCommandLine, ReadsGroupingCsvAndFiles) {
    // After -- even --csv is a file name, so csv stays false there; --spreadsheet alone turns csv
    // on.
    const std::vector<LineCase> cases = {
        {{}, true, LogGrouping::Label, false, {}, ""},
        {{"--by", "day", "a", "b"}, true, LogGrouping::Day, false, {"a", "b"}, ""},
        {{"a", "--by=file"}, true, LogGrouping::File, false, {"a"}, ""},
        {{"--csv", "x.dat"}, true, LogGrouping::Label, true, {"x.dat"}, ""},
        {{"--", "--csv", "-"}, true, LogGrouping::Label, false, {"--csv", "-"}, ""},
        {{"--by", "learner", "--csv", "class"}, true, LogGrouping::Learner, true, {"class"}, ""},
        {{"--spreadsheet", "--by=question"}, true, LogGrouping::Question, true, {}, ""},
        {{"--by"}, false, {}, false, {}, "--by needs label, file, day, learner or question"},
        {{"--by", "week"}, false, {}, false, {}, "--by takes label, file, day, learner or question, not 'week'"},
        {{"--csv", "--by", "day"},
         false,
         {},
         false,
         {},
         "--csv gives one row per run, or the table of --by learner or --by question; not --by day"},
        {{"--output"}, false, {}, false, {}, "--output needs a file name"},
        {{"-x"}, false, {}, false, {}, "unknown option '-x'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::string error;
        auto line = parseLogCommandLine(c.args, error);
        ASSERT_EQ(line.has_value(), c.ok);
        // Compared for accepted lines too, so a successful parse has to leave error empty.
        EXPECT_EQ(error, c.error);
        if (!line) continue;
        EXPECT_EQ(line->by, c.by);
        EXPECT_EQ(line->csv, c.csv);
        EXPECT_EQ(line->files, c.files);
    }
}

}  // namespace
}  // namespace tvk::app
