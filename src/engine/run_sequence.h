#pragma once

namespace tvk::engine {

// The run after a successful load: screen set-up, the drill, its close. Returns the exit status.
int runSequence(int count);

}  // namespace tvk::engine
