#pragma once
// The two sound cues: the right tune (kind 1) and the wrong tune (any other kind).
namespace tvk::screen {

// Plays the tune on the machine's speaker or beeper and returns when it is over.
// Callers check beepEnabled; this does not.
void playCue(int kind);

// The wrong tune's length in frames.
constexpr int WrongCueFrames = 8;

}  // namespace tvk::screen
