#pragma once
// Sound written to a WAV file (48 kHz, mono, 16-bit) instead of played, so it can be checked.
// A tone lasts from the moment it is set until the next change; the file ends at close.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "host/core/sound/beep.h"
#include "host/core/sound/sound_output.h"
#include "host/core/sound/square_wave.h"

namespace tvk::host {

class WavOutput : public SoundOutput {
public:
    static constexpr int SampleRate = 48000;
    using Clock = std::function<std::int64_t()>;  // microseconds on a steady clock

    static std::int64_t steadyClock();

    // Throws std::runtime_error when the file cannot be created or takes no header.
    explicit WavOutput(const std::filesystem::path& path, Clock clock = steadyClock);
    ~WavOutput() override;  // closes, if close() has not
    WavOutput(const WavOutput&) = delete;
    WavOutput& operator=(const WavOutput&) = delete;

    void setTone(double hz) override;
    // The tone starts at `micros` (not past the clock's now): a change made late by a loaded
    // machine still falls where the program made it.
    void setToneAt(double hz, std::int64_t micros) override;
    void bell() override;
    // The sound up to now, then the header. Names the file and the cause of the first failed
    // write, when the file has lost sound.
    std::string close() override;

private:
    struct CloseFile {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    void renderUntilNow();
    void renderUntil(std::int64_t micros);
    void writeSamples(const float* samples, std::size_t count);
    void writeHeader();

    std::filesystem::path path_;
    std::unique_ptr<std::FILE, CloseFile> file_;
    Clock clock_;
    std::int64_t start_;
    std::int64_t rendered_ = 0;  // samples made so far
    std::uint32_t dataBytes_ = 0;  // sample bytes in the file
    std::string failure_;  // why a write failed; the rest is dropped
    SquareWave wave_{SampleRate};
    Beep beep_{SampleRate};
};

}  // namespace tvk::host
