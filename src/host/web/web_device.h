#pragma once
// The device of the browser page's host (emscripten): the emulated screen handed to the
// page's canvas and its text mirror, keys, pointer and touch from the page, Web Audio for the
// tones, and the files the drill appends to (its history) kept in the browser's storage. Every
// wait suspends the program (Asyncify) until input comes or its deadline passes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/host_loop.h"

#include "host/core/host_device.h"
#include "host/core/sound/sound_output.h"
#include "platform/pc.h"

namespace tvk::host {

class WebDevice final : public HostDevice {
public:
    static constexpr int HangUpSignal = 1;

    // keptFiles: the files (in the working folder) whose appends the page keeps in the
    // browser's storage, each handed over in this order (the history before the question file
    // beside it).
    explicit WebDevice(const std::vector<std::string>& keptFiles);

    void waitInput(std::optional<std::int64_t> deadline) override;
    void takeInput(std::int64_t now, std::vector<InputEvent>& out) override;
    std::int64_t steadyMicros() override;
    void present(const platform::ScreenView& view) override;
    bool reportsReleases() const override { return true; }  // keyup is a real release
    // The page's handlers queue input and resume the suspended wait themselves: no wake-up
    // can be missed, so an idle wait needs no bound and the page sleeps until something comes.
    std::optional<std::int64_t> idleBound() const override { return std::nullopt; }
    // The page is going away (the tab closed or reloaded).
    int endedBy() const override { return hungUp_ ? HangUpSignal : 0; }
    void handBack() override { keepFiles(); }  // the last screen stays on the page

    // Hands the appends made to the kept files since the last look to the page's storage.
    void keepFiles();

private:
    struct KeptFile {
        std::string path;
        long long kept = 0;  // the file's size the page's storage holds
    };
    std::vector<KeptFile> kept_;
    std::uint64_t keptAfter_ = 0;  // DosFile::appendsClosed at the last look
    bool hungUp_ = false;
    bool presented_ = false;
    bool lastPc98_ = false;
    platform::TextScreen lastScreen_;
    int lastPointerRow_ = -2, lastPointerCol_ = -2;
    // what the last present handed over, kept to spare an allocation each frame
    std::string glyphs_;
    std::vector<std::uint16_t> changed_;
    std::vector<std::uint8_t> cellBytes_;
};

// The page's host, keeping the appends to `keptFiles` (the program's history files, in the
// folder it runs in) in the browser's storage. openHost keeps none.
std::unique_ptr<HostLoop> openPageHost(const std::vector<std::string>& keptFiles, std::string& whyNot);

// Web Audio through the page, for the tones and the console's BEL.
class PageSound final : public SoundOutput {
public:
    void setTone(double hz) override;
    void bell() override;
};

}  // namespace tvk::host
