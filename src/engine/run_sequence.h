#pragma once

namespace tvk::engine {

// The run after a successful load: screen set-up, the drill, its close. Returns the exit status.
int runSequence(int count);

// The question count at the top of the status panel, as the run shows it before the first
// question.
void showQuestionCount(int count);

}  // namespace tvk::engine
