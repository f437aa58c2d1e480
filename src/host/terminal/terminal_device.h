#pragma once
// The device of the terminal host: the emulated screen drawn in a real terminal, its keys and
// mouse decoded, its replies negotiated, and signals. No alternate screen: the last screen
// stays in the terminal, with the shell prompt below it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/host_device.h"
#include "host/core/host_loop.h"
#include "host/core/host_settings.h"
#include "host/core/terminal_encoding.h"
#include "host/core/terminal_input.h"
#include "host/core/vt_renderer.h"
#include "host/terminal/capability_negotiation.h"
#include "host/terminal/input_wait.h"
#include "host/terminal/modes.h"
#include "host/terminal/signal_watch.h"
#include "host/terminal/tty_mode.h"
#include "platform/pc.h"

namespace tvk::host {

// The terminal a host runs in: where it reads, where it writes, what it speaks.
struct TerminalSide {
    int in = 0;  // keys and replies; also the one whose line settings are changed
    int out = 1;  // the screen
    std::string codeset;  // the locale's, as platform::localeCodeset() reads it
    bool mlterm = false;  // mlterm, which sets MLTERM for its children
    ColourDepth colours = ColourDepth::Full;  // what terminfo promises
};

// The terminal host: this device under the host loop. Its input is not a terminal in tests.
std::unique_ptr<HostLoop> openTerminalHost(const TerminalSide& side, const HostSettings& settings,
                                           std::unique_ptr<SoundOutput> sound);

class TerminalDevice final : public HostDevice {
public:
    // Takes over the terminal on these descriptors, as openHost() does once it has checked
    // them; line settings are changed only where `side.in` is a terminal.
    TerminalDevice(const TerminalSide& side, const HostSettings& settings);
    ~TerminalDevice() override;
    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;

    void waitInput(std::optional<std::int64_t> deadline) override;
    void takeInput(std::int64_t now, std::vector<InputEvent>& out) override;
    std::optional<std::int64_t> inputDeadline() const override { return decoder_.escDeadline(); }
    std::optional<std::int64_t> redrawDeadline() const override { return renderer_.nextChangeMicros(); }
    void present(const platform::ScreenView& view) override;
    bool reportsReleases() const override { return releaseReports_; }
    int endedBy() const override { return ending_; }
    // The terminal as it was; an end by a signal is wanted now, so nothing is waited for.
    void handBack() override;

private:
    void waitFor(std::int64_t timeoutMicros);  // -1: until something comes
    void readTerminal();
    void handle(const TerminalEvent& e, std::int64_t now);
    void apply(const NegotiationStep& step);
    void onSignal(int sig);
    void hangUp();
    void measure();
    void takeEarlyReplies();  // before the first frame, without waiting
    void write(const std::string& bytes);
    // The terminal as it was, for an end or a stop; unread input is discarded. waitForKeys:
    // first until no key is held (bounded), so that no auto-repeat reaches the shell.
    void leave(bool waitForKeys);
    void waitForKeysUp();
    void enter(bool kittyPush);  // raw input, mouse and keyboard reporting
    ModeSet wantedModes(bool kitty) const;
    void suspend();
    void continued();

    int in_, out_;
    TtyMode tty_;
    std::unique_ptr<SignalWatch> signals_;
    std::unique_ptr<InputWait> wait_;  // on the terminal and the signal pipe
    GlyphEncoder glyphs_;
    VtRenderer renderer_;
    TerminalInputDecoder decoder_;
    CapabilityNegotiation negotiation_;
    bool mousePresent_ = true;
    std::int64_t startMicros_ = 0;

    std::vector<TerminalEvent> events_;  // decoded from one read
    std::vector<InputEvent> pending_;  // for the PC, until taken
    bool releaseReports_ = false;  // the kitty protocol's, once the terminal took it
    int ending_ = 0;
    bool leaving_ = false;
    bool handedBack_ = false;
    std::int64_t lastKeyAt_ = -1'000'000'000;
    bool gone_ = false;  // the terminal hung up
    bool presented_ = false;
    bool ownStop_ = false;  // the SIGCONT that follows our own stop is handled already
};

}  // namespace tvk::host
