/*
 * Writes one history run as one CSV line, with the file name and label quoted where needed and the
 * figures worked out by the engine from right, wrong and seconds.
 */
#include "app/log_csv.h"

#include <cstdio>

#include "engine/history.h"

namespace tvk::app {

// The columns stand in the order csvRow writes them; a change to one needs the same change in the
// other.
const char* const CsvHeader = "file,line,start,end,seconds,questions,right,wrong,accuracy,speed,label\n";

namespace {
// Quotes only a field holding a comma, quote or line break, and doubles inner quotes: a"b becomes
// "a""b".
std::string quoted(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string out = "\"";
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string clock(const engine::HistoryClock& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d %02d:%02d", t.month, t.day, t.hour, t.minute);
    return text;
}
}  // namespace

std::string csvRow(const std::string& file, const engine::HistoryRecord& run, const std::string& label) {
    engine::RunFigures figures = engine::runFigures(run.right, run.wrong, run.seconds);
    char numbers[160];
    // The pattern begins and ends with a comma, which joins it to the file before and the label
    // after.
    std::snprintf(numbers, sizeof numbers, ",%lld,%s,%s,%lld,%lld,%lld,%lld,%.1f,%.1f,",
                  static_cast<long long>(run.lineNumber), clock(run.start).c_str(), clock(run.end).c_str(),
                  static_cast<long long>(run.seconds), static_cast<long long>(run.questions),
                  static_cast<long long>(run.right), static_cast<long long>(run.wrong), figures.accuracy,
                  figures.speed);
    return quoted(file) + numbers + quoted(label) + "\n";
}

}  // namespace tvk::app
