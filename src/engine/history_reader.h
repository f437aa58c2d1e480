#pragma once
// The history file read one line at a time: every line as the status panel reads its
// numbers, with the rest of the fixed columns for those who show runs one by one.
#include <cstdint>
#include <functional>
#include <string_view>

#include "machine/dos_services.h"

namespace tvk::engine {

struct HistoryClock {
    int month = 0, day = 0, hour = 0, minute = 0;
};

struct HistoryRecord {
    std::int64_t lineNumber = 0;  // from 1, counting every line of the file
    // Columns 18 to 32, each three read as atoi reads them, whatever the line holds.
    std::int64_t seconds = 0, questions = 0, right = 0, wrong = 0, cells = 0;
    // Only when wellFormed: the columns hold a record as the drill writes it (two dates of
    // "%2d" numbers in their ranges, commas, fifteen digits, a space). Others are damaged.
    bool wellFormed = false;
    HistoryClock start, end;
    std::string_view label;  // Shift-JIS from column 34, no line end; lives for the call only
};

// The eight columns of a record's start or end ("%2d%2d%2d%2d"), when they hold a time in range.
bool readHistoryClock(std::string_view columns, HistoryClock& out);

using HistoryVisitor = std::function<void(const HistoryRecord&)>;

// The history file opened for its reader: found as DOS names are (DRILLLOG.DAT copied from a
// DOS disk serves for drilllog.dat), in binary, since the reader and not the file decides
// what an end-of-file mark means. nullptr when it cannot be opened.
machine::FileHandle openHistory(const char* name);

// Lines are read whole whatever their length (a label is kept to its first LabelKept bytes).
// A line ends at LF, CR LF (CRs before a LF count as one line end) or a lone CR, and at an
// end-of-file mark (0x1A) that follows some text, so records appended after a mark count. A
// last line without its end still counts.
constexpr std::size_t LabelKept = 1024;
void readHistory(machine::DosFile& file, const HistoryVisitor& visit);  // a file from openHistory
// The same over a history file's bytes.
void readHistoryText(std::string_view bytes, const HistoryVisitor& visit);

}  // namespace tvk::engine
