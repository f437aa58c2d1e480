#pragma once
// The host for the Windows console: the emulated screen drawn with our renderer's VT
// sequences, input records (keys down and up, the mouse, window sizes) fed to the emulated
// PC, frames on a waitable timer, sound through WinMM, and the control events in place of
// signals. No alternate screen: the last screen stays in the console, the prompt below it.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/console/console_input.h"
#include "host/console/console_output.h"
#include "host/core/host_settings.h"
#include "host/core/pc_input_feed.h"
#include "host/core/sound/sound_output.h"
#include "host/core/terminal_encoding.h"
#include "host/core/vt_renderer.h"
#include "platform/host.h"
#include "platform/pc.h"

namespace tvk::host {

class ConsoleHost : public platform::Host {
    struct Token {
        explicit Token() = default;
    };

public:
    // Thrown out of the waits once Ctrl-C, Ctrl-Break, a close, logoff or shutdown came: the
    // program ends with 128 + the signal number the same end has on Linux.
    using Ended = platform::ProgramEnded;

    // Takes over the console on standard input and output; nullptr, with the reason, when a
    // TVK_* setting is not understood, either is not a console or the sound output chosen
    // cannot be opened.
    static std::unique_ptr<ConsoleHost> open(std::string& whyNot);
    ConsoleHost(Token, HANDLE input, HANDLE output, const HostSettings& settings, std::unique_ptr<SoundOutput> sound);
    ~ConsoleHost() override;
    ConsoleHost(const ConsoleHost&) = delete;
    ConsoleHost& operator=(const ConsoleHost&) = delete;

    // Runs the program on the attached PC and returns its status, 128 + n when control
    // event n ended it. The console is handed back afterwards, whatever happened.
    int run(const std::function<int()>& program);
    // Draws the last frame and hands the console back as it was found. Once.
    void finish();
    std::string closeSound();
    // The console is tvk's alone (started from Explorer by a double-click or a drop): it
    // closes when tvk ends, so the last screen is held until a key.
    bool ownWindow() const { return ownWindow_; }
    void holdLastScreen();
    int endedBy() const { return ending_; }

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

private:
    void waitInput(std::int64_t timeoutMicros);  // -1: until something comes
    void readRecords();
    void settle();
    void measure();
    void measureGlyphs();
    void fitOwnWindow();
    void write(const std::string& bytes);
    void leave();
    std::string leaveBytes() const;

    HANDLE input_;
    HANDLE output_;
    HANDLE ctrl_;
    HANDLE timer_ = nullptr;
    ConsoleOutput out_;
    GlyphEncoder glyphs_;
    VtRenderer renderer_;
    ConsoleInputTranslator translator_;
    PcInputFeed feed_;
    platform::Pc* pc_ = nullptr;
    std::uint16_t machineMode_;
    bool mousePresent_;
    bool ownWindow_ = false;
    bool periodSet_ = false;
    std::int64_t lastLook_ = -1'000'000;
    std::int64_t programAt_ = -1;  // as in the terminal host: the deadline the program is at
    std::vector<InputEvent> events_;
    bool arrived_ = false;
    int ending_ = 0;
    bool leaving_ = false;
    bool finished_ = false;
    bool gone_ = false;
    std::unique_ptr<SoundOutput> sound_;  // last: it may ring the bell through this host
};

}  // namespace tvk::host
