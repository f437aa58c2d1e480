#pragma once
// The history file drilllog.dat: one fixed-column line per completed run, summed at the
// next start for the learner's cumulative time, accuracy and speed.
#include <cstdint>
#include <string_view>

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

// Lines are read whole whatever their length; a last line without a line end still counts,
// and columns a short line lacks count 0.
HistorySums readHistorySums(machine::DosFile& file);
// The same over text as the text-mode reader delivers it (CR dropped, nothing after 0x1A).
HistorySums sumHistoryText(std::string_view text);

void showHistoryTotals();
// 0 when the record was written; 1 when the file could not be opened or written, after
// showing the message. Nothing is left of a record that was not written.
int appendHistory();
void showCompletion();
void showGiveUp();

}  // namespace tvk::engine
