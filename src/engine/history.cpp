#include "engine/history.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/run_totals.h"
#include "machine/console_output.h"
#include "machine/sjis.h"
#include "screen/drill_state.h"
#include "screen/progress_bar.h"

namespace tvk::engine {

using machine::dosPrintf;
using machine::sjis;

namespace {

constexpr std::size_t SecondsColumn = 18, RightColumn = 24, WrongColumn = 27;

void addLine(const HistoryLine& line, HistorySums& sums) {
    std::int64_t seconds = historyField(line, SecondsColumn), right = historyField(line, RightColumn),
                 wrong = historyField(line, WrongColumn);
    sums.totalSeconds += seconds;
    sums.rightCount += right;
    sums.wrongCount += wrong;
    if (right + wrong != 0) sums.speedSeconds += seconds;
}

// The record's numbers keep their three columns: a value past 999 is written as 999,
// so the fixed-column reader never takes a shifted field.
int recordField(int value) { return std::clamp(value, 0, 999); }

void writeRecord(machine::DosFile& file) {
    std::tm start = machine::localTimeOf(startTime);
    machine::filePrintf(file, "%2d%2d%2d%2d,", start.tm_mon + 1, start.tm_mday, start.tm_hour, start.tm_min);
    std::tm end = machine::localTimeOf(machine::calendarTime());
    machine::filePrintf(file, "%2d%2d%2d%2d,", end.tm_mon + 1, end.tm_mday, end.tm_hour, end.tm_min);
    // The label's line end is the record's; without one the next record would join this line.
    std::string label = screen::labelLine();
    if (label.empty() || label.back() != '\n') label += '\n';
    machine::filePrintf(file, "%03d%03d%03d%03d%03d %s", recordField(totalSeconds), recordField(questionCount),
                        recordField(rightCount), recordField(wrongCount), recordField(screen::progressCount),
                        label.c_str());
}

}  // namespace

bool takeHistoryByte(HistoryLine& line, char c) {
    if (c == '\n') return true;
    // Later runs append after the mark, so it ends a line rather than the file.
    if (c == '\x1A') return line.length > 0;
    if (c == '\r') return false;
    if (line.text.size() < HistoryLineKept) line.text += c;
    ++line.length;
    return false;
}

bool readHistoryLine(machine::DosFile& file, HistoryLine& line) {
    line = {};
    bool any = false;
    for (int c; (c = machine::fileGetc(file)) >= 0;) {
        any = true;
        if (takeHistoryByte(line, static_cast<char>(c))) return true;
    }
    return any && line.length > 0;
}

std::int64_t historyField(const HistoryLine& line, std::size_t from) {
    std::string_view text = line.text;
    std::size_t end = std::min(from + 3, text.size());
    std::size_t i = from;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; };
    while (i < end && blank(text[i])) ++i;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

HistorySums readHistorySums(machine::DosFile& file) {
    HistorySums sums;
    HistoryLine line;
    while (readHistoryLine(file, line)) addLine(line, sums);
    return sums;
}

HistorySums sumHistoryText(std::string_view bytes) {
    HistorySums sums;
    HistoryLine line;
    for (char c : bytes) {
        if (!takeHistoryByte(line, c)) continue;
        addLine(line, sums);
        line = {};
    }
    if (line.length > 0) addLine(line, sums);
    return sums;
}

void showHistoryTotals() {
    startTime = machine::calendarTime();
    dosPrintf("\x1b[%dm", 33);
    machine::FileHandle file = machine::fileOpen(HistoryFileName, "rb");
    HistorySums sums;
    bool readable = file != nullptr;
    if (file) {
        sums = readHistorySums(*file);
        // sums of a file cut short by a read error would pass for the learner's whole record
        readable = !machine::fileError(*file);
        machine::fileClose(file);
    }
    if (!readable) {
        dosPrintf("\x1b[%d;%dH%s", 3, 65, sjis("合計時間 00:00"));
        dosPrintf("\x1b[%d;%dH%s", 4, 65, sjis("正 解 率     0"));
        dosPrintf("\x1b[%d;%dH%s", 5, 65, sjis("平均速度  0.00"));
        dosPrintf("\x1b[%dm", 0);
        return;
    }

    dosPrintf("\x1b[%d;%dH", 3, 65);
    dosPrintf(sjis("累積時間%3lld:%02lld"), static_cast<long long>(sums.totalSeconds / 3600),
              static_cast<long long>(sums.totalSeconds / 60 % 60));
    std::int64_t right = sums.rightCount, wrong = sums.wrongCount;
    if (right + wrong == 0) {
        right = 0;
        wrong = 1;
    }
    dosPrintf("\x1b[%d;%dH", 4, 65);
    dosPrintf(sjis("正 解 率 %5.1f"), static_cast<double>(right) * 100.0 / static_cast<double>(right + wrong));
    std::int64_t speedSeconds = sums.speedSeconds;
    if (speedSeconds == 0) {
        right = 0;
        speedSeconds = 1;
    }
    dosPrintf("\x1b[%d;%dH", 5, 65);
    dosPrintf(sjis("平均速度 %5.1f"), static_cast<double>(right) * 60.0 / static_cast<double>(speedSeconds));
    dosPrintf("\x1b[%dm", 0);
}

int appendHistory() {
    machine::FileHandle file = machine::fileOpen(HistoryFileName, "a");
    if (file) {
        writeRecord(*file);
        if (machine::fileClose(file) == 0) return 0;
    }
    dosPrintf("\x1b[%d;%dH%s", 22, 15, sjis("ファイルが開けません"));
    return 1;
}

void showCompletion() {
    dosPrintf("\x1b[%d;%dH%s", 1, 65, "              ");
    dosPrintf("\x1b[%dm", 32);
    dosPrintf("\x1b[%d;%dH%s", 22, 15, sjis("おめでとう！   完全に終了！  (^_^)  (^_^)/"));
    if (totalSeconds == 0) {
        rightCount = 0;
        totalSeconds = 1;
    }
    // Taken after the zero-time guard: with no wrong picks it has just made the sum 0.
    int divisor = (rightCount + wrongCount == 0) ? 1 : wrongCount;
    dosPrintf("\x1b[%d;%dH", 23, 15);
    dosPrintf("\x1b[%dm", 33);
    dosPrintf(sjis("正解率 %5.1f%%, 正解入力速度 %5.1f 問/分"), rightCount * 100.0 / (rightCount + divisor),
              rightCount * 60.0 / totalSeconds);
    dosPrintf("\x1b[%dm", 0);
}

void showGiveUp() {
    dosPrintf("\x1b[%dm", 31);
    dosPrintf("\x1b[%d;%dH%s", 22, 15, sjis("次は最後までがんばれ！　 (・_・)/ ﾔﾙｿﾞ!"));
    dosPrintf("\x1b[%dm", 0);
}

}  // namespace tvk::engine
