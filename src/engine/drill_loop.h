#pragma once

namespace tvk::engine {

constexpr int WrongChoiceFrames = 20;  // a wrong choice stays in its blank this long

// Asks the questions until every one is done (returns 1) or ESC is held (returns 0);
// leaves the run's counted time in totalSeconds.
int drillLoop();

}  // namespace tvk::engine
