#include "app/log/csv.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "engine/history.h"

namespace tvk::app {

const char* const CsvHeader = "file,line,start,end,seconds,questions,right,wrong,accuracy,speed,label\n";

namespace {

// Labels come from teachers' files: a cell a spreadsheet would run as a formula gets a
// leading single quote, the form spreadsheets show as text.
bool formulaLike(const std::string& field) {
    return !field.empty() && std::string_view("=+-@\t\r").find(field[0]) != std::string_view::npos;
}

// A million rows go through here: numbers are put down with to_chars, not printf.
void quoted(std::string& row, const std::string& field) {
    const char* guard = formulaLike(field) ? "'" : "";
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        row += guard;
        row += field;
        return;
    }
    row += '"';
    row += guard;
    for (char c : field) {
        if (c == '"') row += '"';
        row += c;
    }
    row += '"';
}

void number(std::string& row, std::int64_t n) {
    char text[24];
    row.append(text, std::to_chars(text, text + sizeof text, n).ptr);
    row += ',';
}

// "%.1f", which to_chars rounds exactly as printf does
void tenths(std::string& row, double v) {
    char text[48];
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000  // emscripten's libc++ 14 has none for double
    row.append(text, static_cast<std::size_t>(std::snprintf(text, sizeof text, "%.1f", v)));
#else
    row.append(text, std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 1).ptr);
#endif
    row += ',';
}

void twoDigits(std::string& row, int n) {
    row += static_cast<char>('0' + n / 10);
    row += static_cast<char>('0' + n % 10);
}

void clock(std::string& row, const engine::HistoryClock& t) {
    twoDigits(row, t.month);
    row += '-';
    twoDigits(row, t.day);
    row += ' ';
    twoDigits(row, t.hour);
    row += ':';
    twoDigits(row, t.minute);
    row += ',';
}

}  // namespace

std::string csvRow(const std::string& file, const engine::HistoryRecord& run, const std::string& label) {
    engine::RunFigures figures = engine::runFigures(run.right, run.wrong, run.seconds);
    std::string row;
    row.reserve(96 + file.size() + label.size());
    quoted(row, file);
    row += ',';
    number(row, run.lineNumber);
    clock(row, run.start);
    clock(row, run.end);
    for (std::int64_t n : {run.seconds, run.questions, run.right, run.wrong}) number(row, n);
    tenths(row, figures.accuracy);
    tenths(row, figures.speed);
    quoted(row, label);
    row += '\n';
    return row;
}

std::vector<std::string> runHeader() {
    return {"file", "line", "start", "end", "seconds", "questions", "right", "wrong", "accuracy", "speed", "label"};
}

std::vector<bool> runNumeric() { return {false, true, false, false, true, true, true, true, true, true, false}; }

std::vector<std::string> runCells(const std::string& file, const engine::HistoryRecord& run, const std::string& label) {
    // the CSV row's cells, cut at its commas: only the file and the label can hold one, and
    // they are the first and the last cell
    std::string row;
    clock(row, run.start);
    clock(row, run.end);
    for (std::int64_t n : {run.seconds, run.questions, run.right, run.wrong}) number(row, n);
    engine::RunFigures figures = engine::runFigures(run.right, run.wrong, run.seconds);
    tenths(row, figures.accuracy);
    tenths(row, figures.speed);
    std::vector<std::string> cells{file, std::to_string(run.lineNumber)};
    for (std::size_t from = 0, at; (at = row.find(',', from)) != std::string::npos; from = at + 1)
        cells.push_back(row.substr(from, at - from));
    cells.push_back(label);
    return cells;
}

std::string csvLine(const std::vector<std::string>& cells) {
    std::string row;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) row += ',';
        quoted(row, cells[i]);
    }
    return row + '\n';
}

}  // namespace tvk::app
