#pragma once
// What tvk-log is given: history files, folders of a class's histories and, for the question
// view, problem files; and the learner each history belongs to.
#include <string>
#include <string_view>
#include <vector>

namespace tvk::app {

enum class InputKind { History, Questions };

struct LogInput {
    std::string path;
    std::string error;  // "NAME: why" where a folder gave nothing to read; then no path
};

struct LogInputs {
    std::vector<LogInput> files;  // in the order given, a folder's in name order
    std::vector<std::string> drills;  // problem files (.TK) named or found
};

// A FILE stands for itself (for Questions, a history stands for the question file beside it:
// drilllog-NAME.dat for drillq-NAME.dat); a DIR for its drilllog*.dat (drillq*.dat) files and
// its subfolders' drilllog.dat (drillq.dat), found whatever their case; a name ending in .TK
// is a problem file. For Questions, the .TK files beside each question file are taken too.
LogInputs expandInputs(const std::vector<std::string>& args, InputKind kind);

// The question file beside a history: drilllog.dat gives drillq.dat, drilllog-aki.dat gives
// drillq-aki.dat; any other name stands for itself.
std::string questionFileFor(const std::string& history);

// The learner a history (or question file) belongs to, as UTF-8: NAME in drilllog-NAME.dat
// or drillq-NAME.dat, else the folder's name for drilllog.dat (drillq.dat), else the file's
// name without .dat. A browser's " (1)" for a second download of the same name is dropped.
std::string learnerOf(const std::string& path);

}  // namespace tvk::app
