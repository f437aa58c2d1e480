#include "host/terminal/terminal_device.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "host/core/host_settings.h"
#include "host/core/open_host.h"
#include "host/core/two_languages.h"
#include "host/terminal/restore.h"
#include "platform/locale_codeset.h"
#if TVK_SOUND_CARD
#include "host/terminal/sound/pending_card.h"
#endif
#include "host/terminal/terminfo.h"
#include "host/terminal/write_all.h"

namespace tvk::host {

namespace {

constexpr std::int64_t ReplyWaitMicros = 300'000;
// Keys still down when the terminal is handed back would repeat into the shell. Without
// release reports a key is up once nothing came for longer than the keyboard's repeat
// delay (660 ms by default under X, 500-600 ms in the desktops). A learner told to hold ESC
// may hold it some seconds past the give-up message: the bound only ends a hold beyond that.
constexpr std::int64_t HandBackMicros = 5'000'000;
constexpr std::int64_t QuietKeysMicros = 700'000;
constexpr std::int64_t HeldRelookMicros = 50'000;

// The signal the terminal's line discipline would raise for this control byte.
int signalOfKey(int control) {
    static constexpr std::pair<int, int> signals[] = {{0x03, SIGINT}, {0x1A, SIGTSTP}, {0x1C, SIGQUIT}};
    for (auto [key, sig] : signals)
        if (key == control) return sig;
    return SIGINT;
}

void ringBell() { writeAll(STDOUT_FILENO, "\a"); }

#if TVK_SOUND_CARD
std::unique_ptr<SoundOutput> openCard(std::function<void()> bell) {
    return std::make_unique<PendingCard>(std::move(bell));
}
#else
constexpr std::nullptr_t openCard = nullptr;
#endif

}  // namespace

std::unique_ptr<HostLoop> openHost(std::string& whyNot) {
    // A mistyped setting is told before anything else, with or without a terminal.
    auto settings = hostSettingsFromEnvironment(whyNot);
    if (!settings) return nullptr;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        whyNot = inTwoLanguages("標準入力と標準出力が端末ではありません。端末の中で起動してください。",
                                "standard input and output must be a terminal");
        return nullptr;
    }
    const char* term = std::getenv("TERM");
    TerminfoEntry entry = readTerminfo(term);
    if (auto unfit = terminalUnfit(term, entry)) {
        whyNot = *unfit;
        return nullptr;
    }
    std::unique_ptr<SoundOutput> sound;
    try {
        sound = openSoundOutput(settings->sound, ringBell, openCard);
    } catch (const std::runtime_error& e) {
        whyNot = e.what();
        return nullptr;
    }
    const char* mlterm = std::getenv("MLTERM");  // mlterm's version, set for its children
    const char* colorterm = std::getenv("COLORTERM");
    ColourDepth colours = colourDepthFor(terminfoColours(entry), colorterm ? colorterm : "");
    TerminalSide side{STDIN_FILENO, STDOUT_FILENO, platform::localeCodeset(), mlterm && *mlterm, colours};
    return openTerminalHost(side, *settings, std::move(sound));
}

std::unique_ptr<HostLoop> openTerminalHost(const TerminalSide& side, const HostSettings& settings,
                                           std::unique_ptr<SoundOutput> sound) {
    return std::make_unique<HostLoop>(std::make_unique<TerminalDevice>(side, settings), settings, std::move(sound),
                                      fileNameCodeset(side.codeset));
}

TerminalDevice::TerminalDevice(const TerminalSide& side, const HostSettings& settings)
    : in_(side.in),
      out_(side.out),
      glyphs_(side.codeset),
      renderer_(glyphs_),
      decoder_(TextToSjis(side.codeset)),
      negotiation_(glyphs_, side.mlterm),
      mousePresent_(settings.mousePresent) {
    renderer_.setColours(settings.colours, (settings.machineMode & platform::PcAtBit) == 0, side.colours);
    renderer_.setUnderscoreResidue(side.mlterm);
    startMicros_ = steadyMicros();
    static const bool atExitRestore = std::atexit(terminal_restore::restoreNow) == 0;
    (void)atExitRestore;
    terminal_restore::writeTo(out_);
    tty_.open(in_);
    signals_ = std::make_unique<SignalWatch>();
    wait_ = std::make_unique<InputWait>(in_, signals_->fd());
    measure();
    enter(false);
    apply(negotiation_.start(renderer_.columns(), startMicros_));
}

// What handing back can throw (a string's memory) must not leave a destructor: the terminal is
// handed back as far as it goes.
TerminalDevice::~TerminalDevice() {
    try {
        handBack();
    } catch (...) {}
}

void TerminalDevice::handBack() {
    if (handedBack_) return;
    handedBack_ = true;
    leave(ending_ == 0);
}

void TerminalDevice::write(const std::string& bytes) {
    if (writeAll(out_, bytes)) return;
    gone_ = true;
    if (!ending_) ending_ = SIGHUP;
}

void TerminalDevice::present(const platform::ScreenView& view) {
    if (handedBack_) return;
    if (!presented_) takeEarlyReplies();
    presented_ = true;
    std::string out = renderer_.render(view, steadyMicros());
    if (out.empty()) return;
    write(out);
    terminal_restore::noteLastRow(renderer_.lastUsedRow());
}

// The first frame is not held back for the glyph widths: until they are known each wide or
// ambiguous glyph is placed with its own cursor move, which is right in every terminal, and
// the screen is drawn again once they come. What the terminal has answered already counts.
void TerminalDevice::takeEarlyReplies() {
    if (negotiation_.probing() && !ending_) waitFor(0);
}

void TerminalDevice::waitInput(std::optional<std::int64_t> deadline) {
    waitFor(deadline ? std::max<std::int64_t>(*deadline - steadyMicros(), 0) : -1);
}

void TerminalDevice::takeInput(std::int64_t now, std::vector<InputEvent>& out) {
    events_.clear();
    decoder_.expire(now, events_);
    for (const auto& e : events_) handle(e, now);
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

void TerminalDevice::waitFor(std::int64_t timeout) {
    InputWait::Ready ready = wait_->wait(timeout);
    if (ready.signal)
        for (int sig : signals_->take()) onSignal(sig);
    if (ready.input) readTerminal();
    else if (ready.hangUp) hangUp();
}

void TerminalDevice::readTerminal() {
    char buf[4096];
    for (bool first = true;; first = false) {
        ssize_t n = read(in_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // readable, yet nothing to read: the terminal hung up
            if (first && (n == 0 || errno == EIO)) hangUp();
            return;
        }
        std::int64_t now = steadyMicros();
        events_.clear();
        decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), now, events_);
        for (const auto& e : events_) handle(e, now);
        if (static_cast<std::size_t>(n) < sizeof buf) return;
    }
}

void TerminalDevice::hangUp() {
    gone_ = true;
    onSignal(SIGHUP);
}

void TerminalDevice::handle(const TerminalEvent& event, std::int64_t now) {
    if (const auto* reply = std::get_if<TerminalReply>(&event)) {
        apply(negotiation_.take(*reply, {now, renderer_.columns(), leaving_, presented_}));
        return;
    }
    const auto& e = std::get<InputEvent>(event);
    if (e.kind == InputEvent::Kind::Interrupt) {
        lastKeyAt_ = now;
        onSignal(signalOfKey(e.value));
        return;
    }
    if (e.kind != InputEvent::Kind::Mouse) lastKeyAt_ = now;
    if (!leaving_) pending_.push_back(e);
}

void TerminalDevice::apply(const NegotiationStep& step) {
    std::string bytes = terminal_restore::setModes(step.modes, step.again) + step.write;
    if (!bytes.empty()) write(bytes);
    if (step.synchronized) renderer_.setSynchronized(*step.synchronized);
    if (step.glyphWidths) renderer_.setGlyphWidths(step.glyphWidths->first, step.glyphWidths->second);
    if (step.releaseReports) releaseReports_ = *step.releaseReports;
    if (step.replyDeadline) decoder_.awaitReply(*step.replyDeadline);
    if (step.redrawWhole) renderer_.redrawWhole();
}

void TerminalDevice::onSignal(int sig) {
    switch (sig) {
    case SIGWINCH: measure(); break;
    case SIGTSTP:
        if (!leaving_) suspend();
        break;
    case SIGCONT:
        if (ownStop_) ownStop_ = false;
        else if (!leaving_) continued();
        break;
    default:
        if (!ending_) ending_ = sig;
        break;
    }
}

void TerminalDevice::measure() {
    winsize ws{};
    if (ioctl(out_, TIOCGWINSZ, &ws) == 0 || ioctl(in_, TIOCGWINSZ, &ws) == 0) renderer_.resize(ws.ws_row, ws.ws_col);
    else renderer_.resize(0, 0);
}

// The modes tvk wants on: the mouse where there is one, and what the terminal was found to take.
ModeSet TerminalDevice::wantedModes(bool kitty) const {
    return negotiation_.modes(kitty).set(Mode::Mouse, mousePresent_);
}

void TerminalDevice::enter(bool kittyPush) {
    tty_.enterRaw();
    std::string s = terminal_restore::setModes(wantedModes(kittyPush)) + negotiation_.reasking(kittyPush);
    if (!s.empty()) write(s);
}

void TerminalDevice::leave(bool waitForKeys) {
    leaving_ = true;
    if (waitForKeys) waitForKeysUp();
    bool answers = negotiation_.answers(steadyMicros());
    write(terminal_restore::leaveModes() + negotiation_.leave().write);
    std::int64_t until = steadyMicros() + ReplyWaitMicros;
    // signals go on coming during a burst of Ctrl-C: each only shortens a wait
    for (std::int64_t now = steadyMicros(); answers && !gone_ && negotiation_.awaiting() && now < until;
         now = steadyMicros())
        waitFor(until - now);
    negotiation_.stopAwaiting();
    tty_.restore();
}

void TerminalDevice::waitForKeysUp() {
    std::int64_t until = steadyMicros() + HandBackMicros;
    // a Ctrl-C meanwhile wants out at once
    for (std::int64_t now = steadyMicros(); !gone_ && !ending_ && now < until; now = steadyMicros()) {
        std::int64_t upAt = negotiation_.kittyReleases() ? (decoder_.keysHeld(now) ? now + HeldRelookMicros : now)
                                                         : lastKeyAt_ + QuietKeysMicros;
        if (upAt <= now) return;
        waitFor(std::min(upAt, until) - now);
    }
}

// Stopped, the learner is at the shell at once: nothing is waited for. What was typed for
// tvk is discarded, as the kernel itself does on Ctrl-Z.
void TerminalDevice::suspend() {
    leave(false);
    ownStop_ = true;
    signals_->stopSelf();
    leaving_ = false;
    enter(true);
    renderer_.redrawWhole();
    measure();
}

// Stopped and continued by someone else: the shell may have changed the line settings,
// while our modes may still be on.
void TerminalDevice::continued() {
    tty_.enterRaw();
    std::string s = terminal_restore::setModes(wantedModes(terminal_restore::modeOn(Mode::KittyKeys)), true);
    if (!s.empty()) write(s);
    renderer_.redrawWhole();
    measure();
}

}  // namespace tvk::host
