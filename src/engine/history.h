#pragma once
// The history file drilllog.dat: one fixed-column line per completed run, summed at the
// next start for the learner's cumulative time, accuracy and speed.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/history_reader.h"
#include "machine/dos_services.h"

namespace tvk::engine {

constexpr const char* HistoryFileName = "drilllog.dat";

// Sums over every line of a history file. 64 bits, so no file the reader can hold overflows.
struct HistorySums {
    std::int64_t totalSeconds = 0;
    std::int64_t rightCount = 0;
    std::int64_t wrongCount = 0;
    std::int64_t speedSeconds = 0;  // seconds of the lines whose right + wrong is not 0
};

// The panel's sums: every line counts as its columns read, damaged or not; columns a short
// line lacks count 0.
HistorySums readHistorySums(machine::DosFile& file);
// The same over a history file's bytes.
HistorySums sumHistoryText(std::string_view bytes);

// A run's accuracy (percent) and speed (right picks per minute) as the closing message
// computes them, its guard against a run of no time included.
struct RunFigures {
    double accuracy;
    double speed;
};
RunFigures runFigures(std::int64_t right, std::int64_t wrong, std::int64_t seconds);
// The cumulative accuracy and speed of the panel, over a history's sums.
RunFigures historyFigures(const HistorySums& sums);

// A completed run's record that could not be appended, the file's name and why (errno's
// values): tvk prints it once the terminal is handed back, so that the learner can keep it.
struct LostRecord {
    std::string text;  // Shift-JIS, ending in "\n"; empty when no record was lost
    std::string file;
    int error = 0;
};
extern LostRecord lostRecord;
// The run's question line (drillq.dat) where it could not be written; error 0 when it was not
// tried, its run's record being lost.
extern LostRecord lostQuestions;
// The record appendHistory made for the run, written or not.
extern std::string historyLine;
void resetHistory();

// Tells the learner, before the first question, when the history (or the question file beside
// it) cannot take the run's record (a read-only folder, a directory of that name): its name
// and why, then a key. Asked of the file system: nothing is created or changed.
void checkHistoryWritable();
void showHistoryTotals();
// 0 when the record was written; 1 when the file could not be opened or written, after
// showing the message with the file and why, and keeping the record in lostRecord. Nothing
// is left in the file of a record that was not written.
int appendHistory();
// One append of a whole line to the file `name`: 0 when written; else 1, after the closing
// line's "ファイルが開けません" with the file and why, the line kept in `lost`.
int appendWhole(const std::string& name, const std::string& line, LostRecord& lost);
void showCompletion();
void showGiveUp();

}  // namespace tvk::engine
