/*
 * Defines the run's shared time and question counters, which start at zero, and the one call that
 * returns them there.
 */
#include "engine/run_totals.h"

namespace tvk::engine {

std::int32_t startTime = 0;
std::int32_t questionStart = 0;
std::int32_t questionEnd = 0;
std::int16_t totalSeconds = 0;
std::int16_t questionCount = 0;
std::int16_t rightCount = 0;
std::int16_t wrongCount = 0;

void resetRunTotals() {
    startTime = questionStart = questionEnd = 0;
    totalSeconds = questionCount = rightCount = wrongCount = 0;
}

}  // namespace tvk::engine
