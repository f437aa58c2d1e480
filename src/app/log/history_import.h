#pragma once
// Another history file's records taken into a history kept elsewhere (the page's Import),
// read as tvk-log reads them: each record whole, its label in Shift-JIS, and every line that
// is not taken named with its place. A question file (drillq.dat) is taken the same way.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/log/summary.h"
#include "app/log/view.h"

namespace tvk::app {

// Which of a learner's files the records join.
enum class ImportedKind { History, Questions };

struct ImportedRecords {
    ImportedKind kind = ImportedKind::History;
    std::string records;  // the records taken, each ended by CR LF, labels in Shift-JIS
    std::int64_t added = 0;
    DamagedLines damaged;  // not a record
    DamagedLines unconvertible;  // a record whose label has no Shift-JIS form
};

// `name` is the file's own name, as its lines are named.
ImportedRecords importRecords(std::string_view bytes, const std::string& name);
// The same for a question file's lines, read by the question file's reader.
ImportedRecords importQuestionLines(std::string_view bytes, const std::string& name);
// A file taken as what it holds: the kind whose reader finds more runs in it; where neither
// finds any, a name like drillq*.dat says a question file, any other a history.
ImportedRecords importHistoryFile(std::string_view bytes, const std::string& name);

// What the learner is told: the records added, then the lines left out, if any.
std::string importReport(const ImportedRecords& imported, const LogStyle& style);

// The runs a history holds, as tvk-log counts them (damaged lines are none).
std::int64_t countRuns(std::string_view bytes);

}  // namespace tvk::app
