#pragma once

namespace tvk::screen {

// Waits n frames with the frame wait of the machine the run is on.
void waitFrames(int n);

}  // namespace tvk::screen
