#pragma once
// A completed run's record that could not be appended to the history, told on standard error
// once the terminal is handed back, so that the learner can keep it (and add the line to
// drilllog.dat later).
#include <string>

#include "engine/history.h"

namespace tvk::app {

// The message, Japanese then English, and the record's line, as UTF-8; empty for no record.
std::string lostRecordText(const engine::LostRecord& lost);

}  // namespace tvk::app
