#pragma once
#include <cstdint>

namespace tvk::engine {

// RunTotals: the run's counters, for the whole run.
extern std::int32_t startTime;  // calendar seconds, set when the history totals are shown
extern std::int32_t questionStart;
extern std::int32_t questionEnd;
extern std::int16_t totalSeconds;  // set once, when the drill loop ends
extern std::int16_t questionCount;
extern std::int16_t rightCount;
extern std::int16_t wrongCount;

void resetRunTotals();

}  // namespace tvk::engine
