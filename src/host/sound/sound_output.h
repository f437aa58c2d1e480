#pragma once
// Where the tones of the emulated sound hardware go: the sound card, a WAV file, the
// terminal bell, or nowhere.
#include <functional>
#include <memory>
#include <string>

namespace tvk::host {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void setTone(double hz) = 0;  // 0 for silence; takes effect at once
    virtual void bell() = 0;              // the console's BEL
    // Ends the output: what went wrong with it, empty when nothing did. Once.
    virtual std::string close() { return {}; }
};

// Chooses by TVK_SOUND ("off", "bell", "wav:FILE", or unset for the sound card, falling back
// to the bell when no device opens; the card opens in the background and the first tone waits
// for it). `bell` rings the terminal bell, and only bell outputs ring it: off is silent, the
// card and the WAV file sound a beep. Opening prints nothing.
// Throws std::runtime_error, with a message for the user, when the WAV file cannot be written.
std::unique_ptr<SoundOutput> openSoundOutput(const std::string& setting, std::function<void()> bell);

}  // namespace tvk::host
