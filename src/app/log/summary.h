#pragma once
// What tvk-log keeps of the runs it reads: per drill, per day and the damaged lines, each
// of a size that does not grow with the number of runs.
#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/log/run_series.h"
#include "engine/history.h"
#include "engine/history_reader.h"

namespace tvk::app {

struct DrillSummary {
    std::string label;  // Shift-JIS, as in the file
    std::int64_t runs = 0, seconds = 0, questions = 0;
    double lastAccuracy = 0, bestAccuracy = 0, lastSpeed = 0, bestSpeed = 0;
    engine::HistorySums sums;  // over the drill's runs, as the drill's panel sums its history

    engine::RunFigures overall() const;  // the panel's accuracy and speed over those sums
    RunSeries accuracy, speed;

    void add(const engine::HistoryRecord& run);
};

// Drills in the order of their first run.
class DrillTable {
public:
    void add(const engine::HistoryRecord& run);
    const std::vector<DrillSummary>& drills() const { return drills_; }

private:
    std::vector<DrillSummary> drills_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

struct DayKey {
    int year = 0;  // 0 for the year a file starts in
    int month = 0, day = 0;
    auto operator<=>(const DayKey&) const = default;
};

struct DayTotals {
    std::int64_t runs = 0, seconds = 0;
};

// Runs by the day they started. Records have no year: each file starts in year 0, and a
// month earlier than the one before starts the next year.
class DayTable {
public:
    void startFile();
    void add(const engine::HistoryRecord& run);
    const std::map<DayKey, DayTotals>& days() const { return days_; }

private:
    std::map<DayKey, DayTotals> days_;
    int year_ = 0;
    int lastMonth_ = 0;
};

class DamagedLines {
public:
    static constexpr std::size_t Named = 10;  // places kept; the rest are only counted

    void add(const std::string& file, std::int64_t line);
    std::int64_t count() const { return count_; }
    const std::vector<std::string>& named() const { return named_; }  // "file:line"

private:
    std::int64_t count_ = 0;
    std::vector<std::string> named_;
};

}  // namespace tvk::app
