#pragma once
// The drill's one input routine: waits for a key or a click and says what it was.

namespace tvk::screen {

// -1 while ESC is held, the skip key as typed, 32 for Enter, 2 for a left click in the
// nextSpot (PC/AT), or a choice key 49..80 (a clicked box's key, or a typed key mapped into
// the choice range; 58..64 name no choice).
int waitAnswer();

}  // namespace tvk::screen
