#pragma once
// Where the tones of the emulated sound hardware go: the sound card, a WAV file, the
// terminal bell, or nowhere.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tvk::host {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void setTone(double hz) = 0;  // 0 for silence; takes effect at once
    // The same, made by the program at `micros` on the steady clock, which may lie a little in
    // the past when the process ran late; only an output written after the fact can use it.
    virtual void setToneAt(double hz, std::int64_t micros) {
        (void)micros;
        setTone(hz);
    }
    virtual void bell() = 0;  // the console's BEL
    // Ends the output: what went wrong with it, empty when nothing did. Once.
    virtual std::string close() { return {}; }
};

// The host's own sound device, opened for the default setting; it takes the bell for where no
// device opens.
using DeviceOpener = std::function<std::unique_ptr<SoundOutput>(std::function<void()> bell)>;

// Chooses by TVK_SOUND ("off", "bell", "wav:FILE", or unset for the host's device, the bell
// where it has none). `bell` rings the terminal bell, and only bell outputs ring it: off is
// silent, a device and the WAV file sound a beep. Opening prints nothing.
// Throws std::runtime_error, with a message for the user, when the WAV file cannot be written.
std::unique_ptr<SoundOutput> openSoundOutput(const std::string& setting, std::function<void()> bell,
                                             const DeviceOpener& device = {});

// Closes and drops a host's output (none: nothing to say); what went wrong with it, if anything.
std::string closeSoundOutput(std::unique_ptr<SoundOutput>& sound);

}  // namespace tvk::host
