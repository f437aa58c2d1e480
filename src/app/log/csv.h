#pragma once
// tvk-log --csv: one row per run, UTF-8, quoted as spreadsheets read CSV.
#include <string>
#include <vector>

#include "engine/history_reader.h"

namespace tvk::app {

extern const char* const CsvHeader;  // with its line end

// `label` is the run's label already as UTF-8.
std::string csvRow(const std::string& file, const engine::HistoryRecord& run, const std::string& label);

// The same row as cells, for a workbook, with the header's cells and which hold numbers.
std::vector<std::string> runCells(const std::string& file, const engine::HistoryRecord& run, const std::string& label);
std::vector<std::string> runHeader();
std::vector<bool> runNumeric();

// Any table's row, quoted as csvRow quotes, with its line end.
std::string csvLine(const std::vector<std::string>& cells);

}  // namespace tvk::app
