#pragma once
// Another history file's records taken into a history kept elsewhere (the page's Import),
// read as tvk-log reads them: each record whole, its label in Shift-JIS, and every line that
// is not taken named with its place.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/log/summary.h"
#include "app/log/view.h"

namespace tvk::app {

struct ImportedRecords {
    std::string records;  // the records taken, each ended by CR LF, labels in Shift-JIS
    std::int64_t added = 0;
    DamagedLines damaged;  // not a record
    DamagedLines unconvertible;  // a record whose label has no Shift-JIS form
};

// `name` is the file's own name, as its lines are named.
ImportedRecords importRecords(std::string_view bytes, const std::string& name);

// What the learner is told: the records added, then the lines left out, if any.
std::string importReport(const ImportedRecords& imported, const LogStyle& style);

// The runs a history holds, as tvk-log counts them (damaged lines are none).
std::int64_t countRuns(std::string_view bytes);

}  // namespace tvk::app
