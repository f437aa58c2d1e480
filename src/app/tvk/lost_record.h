#pragma once
// A completed run's record that could not be appended to the history, told on standard error
// once the terminal is handed back, so that the learner can keep it (and add the line to
// drilllog.dat later).
#include <string>

#include "engine/history.h"
#include "engine/start_up.h"

namespace tvk::app {

// The message, Japanese then English, and the record's line, as UTF-8; empty for no record.
std::string lostRecordText(const engine::LostRecord& lost);
// The same for the run's question line (drillq.dat); error 0: not tried, its record being lost.
std::string lostQuestionsText(const engine::LostRecord& lost);

// The one line naming a problem file that was found but could not be used, and why
// ("tvk: K3T1.TK: permission denied"), as UTF-8; empty when there is none.
std::string problemFileFaultText(const engine::ProblemFileFault& fault);

}  // namespace tvk::app
