#include "engine/history.h"

#include <algorithm>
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

void addToSums(HistorySums& sums, const HistoryRecord& r) {
    sums.totalSeconds += r.seconds;
    sums.rightCount += r.right;
    sums.wrongCount += r.wrong;
    if (r.right + r.wrong != 0) sums.speedSeconds += r.seconds;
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

HistorySums readHistorySums(machine::DosFile& file) {
    HistorySums sums;
    readHistory(file, [&](const HistoryRecord& r) { addToSums(sums, r); });
    return sums;
}

HistorySums sumHistoryText(std::string_view bytes) {
    HistorySums sums;
    readHistoryText(bytes, [&](const HistoryRecord& r) { addToSums(sums, r); });
    return sums;
}

RunFigures runFigures(std::int64_t right, std::int64_t wrong, std::int64_t seconds) {
    if (seconds == 0) {
        right = 0;
        seconds = 1;
    }
    // Taken after the zero-time guard: with no wrong picks it has just made the sum 0.
    std::int64_t divisor = (right + wrong == 0) ? 1 : wrong;
    return {static_cast<double>(right) * 100.0 / static_cast<double>(right + divisor),
            static_cast<double>(right) * 60.0 / static_cast<double>(seconds)};
}

RunFigures historyFigures(const HistorySums& sums) {
    std::int64_t right = sums.rightCount, wrong = sums.wrongCount;
    if (right + wrong == 0) {
        right = 0;
        wrong = 1;
    }
    double accuracy = static_cast<double>(right) * 100.0 / static_cast<double>(right + wrong);
    std::int64_t speedSeconds = sums.speedSeconds;
    if (speedSeconds == 0) {
        right = 0;
        speedSeconds = 1;
    }
    return {accuracy, static_cast<double>(right) * 60.0 / static_cast<double>(speedSeconds)};
}

void showHistoryTotals() {
    startTime = machine::calendarTime();
    dosPrintf("\x1b[%dm", 33);
    // Which of several files named alike holds the learner's record cannot be known: none is
    // taken, and the learner is told, where the line stays for the whole drill.
    if (machine::findDosName(HistoryFileName).alike.size() > 1)
        dosPrintf("\x1b[%d;%dH%s", 24, 1, sjis("drilllog.dat が複数（大文字小文字違い）"));
    machine::FileHandle file = openHistory(HistoryFileName);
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
    RunFigures figures = historyFigures(sums);
    dosPrintf("\x1b[%d;%dH", 4, 65);
    dosPrintf(sjis("正 解 率 %5.1f"), figures.accuracy);
    dosPrintf("\x1b[%d;%dH", 5, 65);
    dosPrintf(sjis("平均速度 %5.1f"), figures.speed);
    dosPrintf("\x1b[%dm", 0);
}

int appendHistory() {
    machine::FileHandle file = machine::fileOpen(machine::findDosName(HistoryFileName).name.c_str(), "a");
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
    RunFigures figures = runFigures(rightCount, wrongCount, totalSeconds);
    dosPrintf("\x1b[%d;%dH", 23, 15);
    dosPrintf("\x1b[%dm", 33);
    dosPrintf(sjis("正解率 %5.1f%%, 正解入力速度 %5.1f 問/分"), figures.accuracy, figures.speed);
    dosPrintf("\x1b[%dm", 0);
}

void showGiveUp() {
    dosPrintf("\x1b[%dm", 31);
    dosPrintf("\x1b[%d;%dH%s", 22, 15, sjis("次は最後までがんばれ！　 (・_・)/ ﾔﾙｿﾞ!"));
    dosPrintf("\x1b[%dm", 0);
}

}  // namespace tvk::engine
