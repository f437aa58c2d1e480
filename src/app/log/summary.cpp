/*
 * Adds well-formed runs into totals per drill and per day, and notes where damaged lines were.
 * Records must come in file order: the last figures, the charts and the year count all depend on
 * it.
 */
#include "app/log/summary.h"

#include <algorithm>

#include "engine/history.h"

namespace tvk::app {

void DrillSummary::add(const engine::HistoryRecord& run) {
    engine::RunFigures figures = engine::runFigures(run.right, run.wrong, run.seconds);
    // The first run sets the best figures outright, so runs must not be raised before these lines.
    bestAccuracy = runs == 0 ? figures.accuracy : std::max(bestAccuracy, figures.accuracy);
    bestSpeed = runs == 0 ? figures.speed : std::max(bestSpeed, figures.speed);
    lastAccuracy = figures.accuracy;
    lastSpeed = figures.speed;
    ++runs;
    seconds += run.seconds;
    sums.totalSeconds += run.seconds;
    sums.rightCount += run.right;
    sums.wrongCount += run.wrong;
    // A run without answers adds to the total time but not to the time that speed is reckoned
    // over.
    if (run.right + run.wrong != 0) sums.speedSeconds += run.seconds;
    questions = run.questions;
    accuracy.add(figures.accuracy);
    speed.add(figures.speed);
}

engine::RunFigures DrillSummary::overall() const { return engine::historyFigures(sums); }

void DrillTable::add(const engine::HistoryRecord& run) {
    auto it = index_.find(run.label);
    if (it == index_.end()) {
        // The index holds positions, not pointers, because drills_ moves its elements as it grows.
        it = index_.emplace(std::string(run.label), drills_.size()).first;
        drills_.emplace_back().label = run.label;
    }
    drills_[it->second].add(run);
}

void DayTable::startFile() {
    year_ = 0;
    lastMonth_ = 0;
}

void DayTable::add(const engine::HistoryRecord& run) {
    // Months 11, 12, 1 give years 0, 0, 1. An equal or later month stays in the same year, however
    // long the gap.
    if (run.start.month < lastMonth_) ++year_;
    lastMonth_ = run.start.month;
    DayTotals& day = days_[{year_, run.start.month, run.start.day}];
    ++day.runs;
    day.seconds += run.seconds;
}

void DamagedLines::add(const std::string& file, std::int64_t line) {
    // The first ten places are kept by name; count_ goes on rising after that.
    if (named_.size() < Named) named_.push_back(file + ":" + std::to_string(line));
    ++count_;
}

}  // namespace tvk::app
