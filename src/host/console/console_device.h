#pragma once
// The device of the Windows console host: the emulated screen drawn with our renderer's VT
// sequences, input records (keys down and up, the mouse, window sizes), waits on a waitable
// timer, and the control events in place of signals; sound through WinMM. No alternate screen: the last screen stays in
// the console, the prompt below it.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/console/console_input.h"
#include "host/console/console_output.h"
#include "host/core/host_device.h"
#include "host/core/host_loop.h"
#include "host/core/host_settings.h"
#include "host/core/terminal_encoding.h"
#include "host/core/vt_renderer.h"
#include "platform/pc.h"

namespace tvk::host {

class ConsoleDevice final : public HostDevice {
    struct Token {
        explicit Token() = default;
    };

public:
    ConsoleDevice(Token, HANDLE input, HANDLE output, const HostSettings& settings);
    ~ConsoleDevice() override;
    ConsoleDevice(const ConsoleDevice&) = delete;
    ConsoleDevice& operator=(const ConsoleDevice&) = delete;

    void waitInput(std::optional<std::int64_t> deadline) override;
    void takeInput(std::int64_t now, std::vector<InputEvent>& out) override;
    std::optional<std::int64_t> redrawDeadline() const override { return renderer_.nextChangeMicros(); }
    void present(const platform::ScreenView& view) override;
    bool reportsReleases() const override { return true; }
    // Ctrl-C, Ctrl-Break, a close, logoff or shutdown: 128 + the signal number the same end
    // has on Linux.
    int endedBy() const override { return ending_; }
    void handBack() override;
    // The console is tvk's alone (started from Explorer by a double-click or a drop): it
    // closes when tvk ends.
    bool ownWindow() const override { return ownWindow_; }
    void holdLastScreen() override;

private:
    friend std::unique_ptr<HostLoop> openHost(std::string& whyNot);

    void waitFor(std::int64_t timeoutMicros);  // -1: until something comes
    void readRecords();
    void measure();
    void measureGlyphs();
    void fitOwnWindow();
    void write(const std::string& bytes);
    std::string leaveBytes() const;

    HANDLE input_;
    HANDLE output_;
    HANDLE ctrl_;
    HANDLE timer_ = nullptr;
    ConsoleOutput out_;
    GlyphEncoder glyphs_;
    VtRenderer renderer_;
    ConsoleInputTranslator translator_;
    bool ownWindow_ = false;
    bool periodSet_ = false;
    std::vector<InputEvent> events_;  // of one record
    std::vector<InputEvent> pending_;  // for the PC, until taken
    int ending_ = 0;
    bool leaving_ = false;
    bool handedBack_ = false;
    bool gone_ = false;
};

}  // namespace tvk::host
