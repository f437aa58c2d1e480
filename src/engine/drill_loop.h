#pragma once

namespace tvk::engine {

// Asks the questions until every one is done (returns 1) or ESC is held (returns 0);
// leaves the run's counted time in totalSeconds.
int drillLoop();

}  // namespace tvk::engine
