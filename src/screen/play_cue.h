#pragma once
// The two sound cues: the right tune (kind 1) and the wrong tune (any other kind).
namespace tvk::screen {

// Plays the tune on the machine's speaker or beeper and returns when it is over.
// Callers check beepEnabled; this does not.
void playCue(int kind);

}  // namespace tvk::screen
