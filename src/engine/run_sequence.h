#pragma once
#include <functional>

namespace tvk::engine {

// The run after a successful load: screen set-up, the drill, its close. Returns the exit status.
int runSequence(int count);

// The question count at the top of the status panel, as the run shows it before the first
// question.
void showQuestionCount(int count);

// How a run came to its closing message.
enum class RunOutcome { Completed, GivenUp };
// Told once the closing message is on the screen, before its wait: a host that shows more than
// the screen (the page) learns from the program, not from the screen's text, that the run is
// done. None by default.
extern std::function<void(RunOutcome)> closingShown;

}  // namespace tvk::engine
