#pragma once
// The host for a real terminal: the emulated screen drawn in it, its keys and mouse fed to
// the emulated PC, the real clocks, the sound output, and signals. No alternate screen: the
// last screen stays in the terminal, with the shell prompt below it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/host_settings.h"
#include "host/core/pc_input_feed.h"
#include "host/core/sound/sound_output.h"
#include "host/core/terminal_encoding.h"
#include "host/core/terminal_input.h"
#include "host/core/vt_renderer.h"
#include "host/terminal/capability_negotiation.h"
#include "host/terminal/input_wait.h"
#include "host/terminal/modes.h"
#include "host/terminal/signal_watch.h"
#include "host/terminal/tty_mode.h"
#include "platform/host.h"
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

class TerminalHost : public platform::Host {
public:
    // Thrown out of the waits for input or time once SIGINT, SIGTERM, SIGHUP or SIGQUIT
    // came (or Ctrl-C, Ctrl-\ as kitty key events): the program ends with 128 + signal.
    using Ended = platform::ProgramEnded;

    // Takes over the terminal on standard input and output; nullptr, with the reason, when a
    // TVK_* setting is not understood, either is not a terminal or the sound output chosen
    // cannot be opened.
    static std::unique_ptr<TerminalHost> open(std::string& whyNot);
    // Takes over the terminal on these descriptors, as open() does once it has checked them;
    // line settings are changed only where `side.in` is a terminal.
    TerminalHost(const TerminalSide& side, const HostSettings& settings, std::unique_ptr<SoundOutput> sound);
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    // Runs the program on the attached PC and returns its status, 128 + n when signal n
    // ended it. The terminal is handed back afterwards, whatever happened.
    int run(const std::function<int()>& program);
    // Draws the last frame and hands the terminal back as it was found. Once.
    void finish();
    // Ends the sound output: what went wrong with it, empty when nothing did.
    std::string closeSound();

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
    const char* nameCodeset() override { return nameCodeset_.c_str(); }

private:
    void waitInput(std::int64_t timeoutMicros);  // -1: until something comes
    void readTerminal();
    void handle(const InputEvent& e, std::int64_t now);
    void apply(const NegotiationStep& step);
    void onSignal(int sig);
    void hangUp();
    void settle();  // timeouts, then Ended when the program must end
    std::optional<std::int64_t> redrawDeadline() const;
    void measure();
    void awaitProbe();  // the glyph widths, briefly, before the first frame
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
    PcInputFeed feed_;
    CapabilityNegotiation negotiation_;
    platform::Pc* pc_ = nullptr;
    std::uint16_t machineMode_ = platform::PcAtBit;
    bool mousePresent_ = true;
    std::int64_t startMicros_ = 0;
    std::int64_t lastLook_ = -1'000'000;  // when the terminal was last asked for input
    // Where the program is on the clock: the deadline of the wait it came out of, if that wait
    // ran to its deadline and nothing was waited for since; -1: now.
    std::int64_t programAt_ = -1;

    std::vector<InputEvent> events_;
    bool arrived_ = false;  // input reached the PC since the wait began
    int ending_ = 0;
    bool leaving_ = false;
    bool finished_ = false;
    std::int64_t lastKeyAt_ = -1'000'000'000;
    bool gone_ = false;  // the terminal hung up
    bool presented_ = false;
    bool ownStop_ = false;  // the SIGCONT that follows our own stop is handled already
    std::string nameCodeset_;
    std::unique_ptr<SoundOutput> sound_;  // last: it may ring the bell through this host
};

}  // namespace tvk::host
