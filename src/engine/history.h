#pragma once
// The history file drilllog.dat: one fixed-column line per completed run, summed at the
// next start for the learner's cumulative time, accuracy and speed.
#include <cstdint>
#include <string>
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

// One line of the history as the reader takes it: CR bytes dropped, ended by LF or by an
// end-of-file mark (0x1A) that follows some text; a mark at the start of a line is passed
// over, since later runs append their records after it. Only the first HistoryLineKept bytes
// are kept, however long the line.
constexpr std::size_t HistoryLineKept = 512;
struct HistoryLine {
    std::string text;        // without its line end
    std::size_t length = 0;  // every byte of the line but CR
};

// Takes one byte of the file into the line; true when it ends the line.
bool takeHistoryByte(HistoryLine& line, char c);
// The next line of a file opened with "rb"; false at the end. A last line without its end
// still counts.
bool readHistoryLine(machine::DosFile& file, HistoryLine& line);
// The number in the three columns from `from`, as atoi reads them: leading blanks, a sign,
// digits; columns past the end of the line are not there.
std::int64_t historyField(const HistoryLine& line, std::size_t from);

// Sums over every line of a history file opened with "rb"; columns a short line lacks count 0.
HistorySums readHistorySums(machine::DosFile& file);
// The same over a history file's bytes.
HistorySums sumHistoryText(std::string_view bytes);

void showHistoryTotals();
// 0 when the record was written; 1 when the file could not be opened or written, after
// showing the message. Nothing is left of a record that was not written.
int appendHistory();
void showCompletion();
void showGiveUp();

}  // namespace tvk::engine
