#pragma once
// tvk-log --csv: one row per run, UTF-8, quoted as spreadsheets read CSV.
#include <string>

#include "engine/history_reader.h"

namespace tvk::app {

extern const char* const CsvHeader;  // with its line end

// What spreadsheet programs need to take a file as UTF-8 (Excel reads it as the system's code
// page otherwise), and the line end they expect.
constexpr const char* Utf8Bom = "\xEF\xBB\xBF";
std::string withCrLf(std::string line);

// `label` is the run's label already as UTF-8.
std::string csvRow(const std::string& file, const engine::HistoryRecord& run, const std::string& label);

}  // namespace tvk::app
