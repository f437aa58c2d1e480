#pragma once
// The host for a browser page (emscripten): the emulated screen handed to the page's canvas
// and its text mirror, keys, pointer and touch from the page, Web Audio for the tones, and
// the history file kept in the browser's storage. Every wait suspends the program (Asyncify)
// until input comes or its deadline passes; a wait where nothing can change has no deadline.
#include <cstdint>
#include <string>

#include "host/core/pc_input_feed.h"
#include "platform/host.h"
#include "platform/pc.h"

namespace tvk::host {

class WebHost : public platform::Host {
public:
    // Thrown out of a wait once the page is going away (the tab closed or reloaded).
    using Ended = platform::ProgramEnded;
    static constexpr int HangUpSignal = 1;

    // historyPath: the file whose appends the page keeps in the browser's storage.
    WebHost(std::uint16_t machineMode, bool mousePresent, std::string historyPath);

    // Runs the program and returns its status, 128 + 1 when the page went away.
    template <class Program>
    int run(Program program) {
        int status = platform::statusOfRun(program);
        keepHistory();
        if (pc_) present(pc_->view());  // the last screen stays on the page
        pc_ = nullptr;
        return status;
    }

    void attach(platform::Pc& pc) override { pc_ = &pc; }
    std::uint16_t machineMode() override { return machineMode_; }
    bool mouseDriverPresent() override { return mousePresent_; }
    std::int64_t steadyMicros() override;
    bool sleepUntil(std::int64_t micros, platform::FrameWait how) override;
    void pollInput(platform::InputKind kind) override;
    void waitForKey() override;
    std::time_t calendarNow() override;
    std::tm localTime(std::time_t t) override;
    void present(const platform::ScreenView& view) override;
    void tone(double hz) override;
    void bell() override;

    // Hands the appends made to the history since the last look to the page's storage.
    void keepHistory();

private:
    void settle();
    void wait(std::int64_t micros);  // -1: until input comes

    std::uint16_t machineMode_;
    bool mousePresent_;
    std::string historyPath_;
    long long historyKept_ = -1;  // the file's size the page's storage holds; -1: not yet read
    platform::Pc* pc_ = nullptr;
    PcInputFeed feed_;
    bool arrived_ = false;
    bool hungUp_ = false;
    bool presented_ = false;
    platform::TextScreen lastScreen_;
    int lastPointerRow_ = -2, lastPointerCol_ = -2;
};

}  // namespace tvk::host
