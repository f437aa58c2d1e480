#include "engine/history.h"

#include <algorithm>
#include <cstdarg>
#include <string>

#include "engine/question_log.h"
#include "engine/run_totals.h"
#include "machine/console_output.h"
#include "machine/kit.h"
#include "machine/sjis.h"
#include "screen/clear_cells.h"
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

std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = machine::formatText(format, args);
    va_end(args);
    return text;
}

// The run's line, its end read from the clock now.
std::string historyRecord() {
    std::tm start = machine::localTimeOf(startTime);
    std::string record = format("%2d%2d%2d%2d,", start.tm_mon + 1, start.tm_mday, start.tm_hour, start.tm_min);
    std::tm end = machine::localTimeOf(machine::calendarTime());
    record += format("%2d%2d%2d%2d,", end.tm_mon + 1, end.tm_mday, end.tm_hour, end.tm_min);
    // The label's line end is the record's; without one the next record would join this line.
    std::string label = screen::labelLine();
    if (label.empty() || label.back() != '\n') label += '\n';
    record +=
        format("%03d%03d%03d%03d%03d %s", recordField(totalSeconds), recordField(questionCount),
               recordField(rightCount), recordField(wrongCount), recordField(screen::progressCount), label.c_str());
    return record;
}

// The history file as appendHistory takes it.
std::string historyName() { return machine::findDosName(HistoryFileName).name; }

std::string reasonText(int error) {
    return std::string(sjis("（")) + sjis(machine::fileReason(error).japanese) + sjis("）");
}

}  // namespace

LostRecord lostRecord;
LostRecord lostQuestions;
std::string historyLine;

void resetHistory() {
    lostRecord = lostQuestions = {};
    historyLine.clear();
}

void checkHistoryWritable() {
    // the question file is asked only when the history can be written: a folder that takes
    // neither is named once
    std::string name = historyName();
    int error = machine::fileAppendable(name.c_str());
    if (error == 0) {
        name = machine::findDosName(QuestionFileName).name;
        error = machine::fileAppendable(name.c_str());
    }
    if (error == 0) return;
    std::string shown = machine::screenName(name);
    const char* english = machine::fileReason(error).english;
    const std::string lines[] = {
        shown + sjis(" に学習の記録を書き込めません") + reasonText(error),
        shown + " cannot take this run's record: " + english + ".",
        sjis("書き込めないままなら、ドリルの終わりに記録を端末に表示します。"),
        "If it still cannot, the record is shown in the terminal at the end.",
        sjis("何かキーを押してください (press a key)"),
    };
    int row = 18;
    for (const std::string& line : lines) dosPrintf("\x1b[%d;%dH%s", ++row, 11, line.c_str());
    machine::readKey();
    screen::clearCells(5, 18, 79, 22);
}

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

// Over the whole closing line: "ファイルが開けません", the file a line could not be appended to,
// and why.
static void showAppendFault(const std::string& name, int error) {
    std::string message =
        std::string(sjis("ファイルが開けません")) + " " + machine::screenName(name) + reasonText(error);
    constexpr std::size_t LineCells = 80 - 14;  // a Shift-JIS byte is a cell
    if (message.size() < LineCells) message.append(LineCells - message.size(), ' ');
    dosPrintf("\x1b[%d;%dH%s", 22, 15, message.c_str());
}

int appendHistory() {
    std::string record = historyRecord();
    historyLine = record;
    return appendWhole(historyName(), record, lostRecord);
}

int appendWhole(const std::string& name, const std::string& line, LostRecord& lost) {
    machine::FileHandle file = machine::fileOpen(name.c_str(), "a");
    if (file) {
        machine::filePrintf(*file, "%s", line.c_str());
        if (machine::fileClose(file) == 0) return 0;
    }
    int error = machine::fileErrno();
    lost = {line, name, error};
    showAppendFault(name, error);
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
