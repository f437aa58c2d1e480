#include "host/terminal/terminal_host.h"

#include <poll.h>
#include <sys/ioctl.h>
#if TVK_LINUX_CALLS
#include <sys/epoll.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "host/core/host_settings.h"
#include "host/terminal/locale_codeset.h"
#include "host/terminal/restore.h"
#if TVK_SOUND_CARD
#include "host/terminal/sound/pending_card.h"
#endif
#include "host/terminal/terminfo.h"
#include "host/terminal/write_all.h"

namespace tvk::host {

namespace {

constexpr const char* MouseOn = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
// The kitty keyboard flags: disambiguate (1), event types (2), alternate keys (4), all keys
// as escape codes (8), associated text (16). With 8 every key, Enter included, comes as a
// report with its press, repeat and release told apart, its text inside; without 8 a
// terminal may send the release of Enter as a plain CR, so only 1 is kept then.
constexpr int KittyWanted = 1 | 2 | 4 | 8 | 16;
constexpr int KittyEvents = 2 | 8;
constexpr int KittyFallback = 1;
constexpr const char* KittyQuery = "\x1b[?u";
// The kitty keyboard flags, synchronized output, then device attributes, which every
// terminal answers: once that reply is in, the others have come or never will.
constexpr const char* Queries = "\x1b[?u\x1b[?2026$p\x1b[c";
constexpr const char* AttributesQuery = "\x1b[c";
constexpr std::int64_t ReplyWaitMicros = 300'000;
constexpr std::int64_t RelookMicros = 1'000;
constexpr std::int64_t SilentTerminalMicros = 1'000'000;  // no reply by then: none will come
// A terminal nearby answers within milliseconds; a later answer still counts, and redraws.
constexpr std::int64_t ProbeWaitMicros = 150'000;
// Keys still down when the terminal is handed back would repeat into the shell. Without
// release reports a key is up once nothing came for longer than the keyboard's repeat
// delay (660 ms by default under X, 500-600 ms in the desktops). A learner told to hold ESC
// may hold it some seconds past the give-up message: the bound only ends a hold beyond that.
constexpr std::int64_t HandBackMicros = 5'000'000;
constexpr std::int64_t QuietKeysMicros = 700'000;
constexpr std::int64_t HeldRelookMicros = 50'000;

std::string kittyFlags(char op, int flags) { return "\x1b[" + std::string(1, op) + std::to_string(flags) + "u"; }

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

#if TVK_LINUX_CALLS
// nullptr, waiting without end, for a negative timeout.
const timespec* timeoutSpec(std::int64_t micros, timespec& ts) {
    if (micros < 0) return nullptr;
    ts.tv_sec = static_cast<time_t>(micros / 1'000'000);
    ts.tv_nsec = static_cast<long>(micros % 1'000'000) * 1000;
    return &ts;
}
#endif

int pollFor(pollfd* fds, nfds_t count, std::int64_t micros) {
#if TVK_LINUX_CALLS
    timespec ts{};
    return ppoll(fds, count, timeoutSpec(micros, ts), nullptr);
#else
    // poll counts in milliseconds: rounded up, so that a wait never ends early and spins.
    return poll(fds, count, micros < 0 ? -1 : static_cast<int>((micros + 999) / 1000));
#endif
}

}  // namespace

std::unique_ptr<TerminalHost> TerminalHost::open(std::string& whyNot) {
    // A mistyped setting is told before anything else, with or without a terminal.
    auto settings = hostSettingsFromEnvironment(whyNot);
    if (!settings) return nullptr;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        whyNot = "standard input and output must be a terminal";
        return nullptr;
    }
    if (auto unfit = terminalUnfit(std::getenv("TERM"))) {
        whyNot = *unfit + "; run tvk in a terminal emulator such as xterm";
        return nullptr;
    }
    std::unique_ptr<SoundOutput> sound;
    try {
        sound = openSoundOutput(settings->sound, ringBell, openCard);
    } catch (const std::runtime_error& e) {
        whyNot = e.what();
        return nullptr;
    }
    return std::make_unique<TerminalHost>(Token{}, STDIN_FILENO, localeCodeset(), *settings, std::move(sound));
}

TerminalHost::TerminalHost(Token, int ttyFd, const std::string& codeset, const HostSettings& settings,
                           std::unique_ptr<SoundOutput> sound)
    : glyphs_(codeset),
      renderer_(glyphs_),
      decoder_(TextToSjis(codeset)),
      nameCodeset_(fileNameCodeset(codeset)),
      sound_(std::move(sound)) {
    machineMode_ = settings.machineMode;
    mousePresent_ = settings.mousePresent;
    const char* mlterm = std::getenv("MLTERM");  // mlterm's version, set for its children
    mlterm_ = mlterm && *mlterm;
    renderer_.setColours(settings.colours, (machineMode_ & platform::PcAtBit) == 0);
    startMicros_ = steadyMicros();
    static const bool atExitRestore = std::atexit(terminal_restore::restoreNow) == 0;
    (void)atExitRestore;
    tty_.open(ttyFd);
    signals_ = std::make_unique<SignalWatch>();
    watchInput();
    measure();
    enter(false);
    write(probe_.start(glyphs_, renderer_.columns()) + Queries);
    repliesAwaited_ = 1;
    decoder_.awaitReply(startMicros_ + SilentTerminalMicros);
}

TerminalHost::~TerminalHost() {
    pc_ = nullptr;
    finish();
    if (epoll_ >= 0) close(epoll_);
}

// Sixty waits a second: an epoll set asks the terminal for readiness once, where ppoll would
// poll it anew on every wait, a sixth of what an idle frame costs.
void TerminalHost::watchInput() {
#if TVK_LINUX_CALLS
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    if (epoll_ < 0) return;
    for (int fd : {STDIN_FILENO, signals_->fd()}) {
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.fd = fd;
        if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e) != 0) {
            close(epoll_);
            epoll_ = -1;
            return;
        }
    }
#endif
}

int TerminalHost::run(const std::function<int()>& program) {
    int status = 0;
    try {
        status = program();
    } catch (const Ended& e) {
        status = 128 + e.signal;
    } catch (...) {
        finish();
        pc_ = nullptr;
        throw;
    }
    finish();
    pc_ = nullptr;
    return status;
}

void TerminalHost::finish() {
    if (finished_) return;
    if (pc_) present(pc_->view());
    finished_ = true;
    // an end by a signal is wanted now: nothing is waited for
    leave(ending_ == 0);
}

std::string TerminalHost::closeSound() {
    if (!sound_) return {};
    std::string why = sound_->close();
    sound_.reset();
    return why;
}

std::int64_t TerminalHost::steadyMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

std::time_t TerminalHost::calendarNow() { return std::time(nullptr); }

std::tm TerminalHost::localTime(std::time_t t) {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void TerminalHost::tone(double hz) {
    if (sound_) sound_->setToneAt(hz, programAt_ >= 0 ? programAt_ : steadyMicros());
}

// A BEL from a problem file sounds only where the learner chose sound.
void TerminalHost::bell() {
    if (sound_) sound_->bell();
}

void TerminalHost::write(const std::string& bytes) {
    if (writeAll(STDOUT_FILENO, bytes)) return;
    gone_ = true;
    if (!ending_) ending_ = SIGHUP;
}

void TerminalHost::present(const platform::ScreenView& view) {
    if (finished_) return;
    if (!presented_) awaitProbe();
    presented_ = true;
    std::string out = renderer_.render(view, steadyMicros());
    if (out.empty()) return;
    write(out);
    terminal_restore::noteLastRow(renderer_.lastUsedRow());
}

void TerminalHost::awaitProbe() {
    std::int64_t until = startMicros_ + ProbeWaitMicros;
    for (std::int64_t now; probe_.waiting() && !ending_ && (now = steadyMicros()) < until;) waitInput(until - now);
}

void TerminalHost::probed() {
    // mlterm clips a one-cell ambiguous glyph drawn from a CJK font, and can be asked for two
    // cells until tvk ends: measured again then.
    if (probe_.ambiguous() == 1 && mlterm_ && !mltermWidened_ && !leaving_) {
        mltermWidened_ = true;
        terminal_restore::noteMltermWide(true);
        write(terminal_restore::MltermWide + probe_.start(glyphs_, renderer_.columns()) + AttributesQuery);
        if (presented_) renderer_.redrawWhole();  // the probe wrote on a line of the screen
        ++repliesAwaited_;
        decoder_.awaitReply(steadyMicros() + SilentTerminalMicros);
        fencesBeforeProbe_ = 1;  // the first probe's own fence is still on its way
        return;
    }
    renderer_.setGlyphWidths(probe_.ambiguous(), probe_.wideIsTwo());
}

// The Pc presents the screen before it waits, so the waits here only wait: but for the
// screen's own changes while the program sleeps past its frame.
bool TerminalHost::sleepUntil(std::int64_t deadline, platform::FrameWait how) {
    using platform::FrameWait;
    arrived_ = false;
    programAt_ = -1;
    // a timed ESC needs the frames to come on time
    const bool idle = how == FrameWait::Idle && feed_.idle();
    std::int64_t until = idle ? std::max(deadline, steadyMicros() + platform::IdleWaitBoundMicros) : deadline;
    bool boundOnRedraw = false;
    for (;;) {
        settle();
        if (arrived_ && how != FrameWait::Full) return true;
        std::int64_t now = steadyMicros();
        auto redraw = idle ? redrawDeadline() : std::nullopt;
        if (redraw && *redraw > until && !boundOnRedraw) {
            until = *redraw;  // the bound shares the wake-up of the redraw after it
            boundOnRedraw = true;
        }
        if (now >= until) {
            programAt_ = until;  // a wake-up late by load is not the program's delay
            return false;
        }
        std::int64_t wake = until;
        if (auto esc = decoder_.escDeadline()) wake = std::min(wake, *esc);
        if (redraw) wake = std::min(wake, *redraw);
        waitInput(std::max<std::int64_t>(wake - now, 0));
        if (idle && pc_) present(pc_->view());  // a blink, a new window size
    }
}

// When the terminal's picture changes by itself next, with nothing changed on the emulated
// screen: a blink.
std::optional<std::int64_t> TerminalHost::redrawDeadline() const { return renderer_.nextChangeMicros(); }

void TerminalHost::pollInput(platform::InputKind) {
    // A program reads keys, ESC and mouse one after the other each frame: one look at the
    // terminal serves them all.
    if (steadyMicros() - lastLook_ >= RelookMicros) waitInput(0);
    settle();
}

// Returns without a key too; the Pc presents again and asks once more.
void TerminalHost::waitForKey() {
    programAt_ = -1;
    settle();
    if (pc_ && !pc_->keyboard().empty()) return;
    std::optional<std::int64_t> wake = decoder_.escDeadline();
    if (auto redraw = redrawDeadline(); redraw && (!wake || *redraw < *wake)) wake = redraw;
    waitInput(wake ? std::max<std::int64_t>(*wake - steadyMicros(), 0) : -1);
    settle();
}

void TerminalHost::settle() {
    std::int64_t now = steadyMicros();
    events_.clear();
    decoder_.expire(now, events_);
    for (const auto& e : events_) handle(e, now);
    if (pc_ && !leaving_) feed_.update(now, *pc_);
    if (ending_ && !leaving_) throw Ended{ending_};
}

void TerminalHost::waitInput(std::int64_t timeout) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_->fd(), POLLIN, 0}};
    int ready = -1;
#if TVK_LINUX_CALLS
    if (epoll_ >= 0) {
        timespec ts{};
        epoll_event events[2];
        ready = epoll_pwait2(epoll_, events, 2, timeoutSpec(timeout, ts), nullptr);
        if (ready < 0 && errno == ENOSYS) {  // a kernel before 5.11
            close(epoll_);
            epoll_ = -1;
        }
        for (int i = 0; i < ready; ++i)
            fds[events[i].data.fd == STDIN_FILENO ? 0 : 1].revents =
                static_cast<short>(events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR));
    }
#endif
    if (epoll_ < 0) ready = pollFor(fds, 2, timeout);
    lastLook_ = steadyMicros();
    if (ready <= 0) return;
    if (fds[1].revents & POLLIN)
        for (int sig : signals_->take()) onSignal(sig);
    if (fds[0].revents & POLLIN) readTerminal();
    else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) hangUp();
}

void TerminalHost::readTerminal() {
    char buf[4096];
    for (bool first = true;; first = false) {
        ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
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

void TerminalHost::hangUp() {
    gone_ = true;
    onSignal(SIGHUP);
}

void TerminalHost::handle(const InputEvent& e, std::int64_t now) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::KittyReply:
        kittyReply(e.value);
        break;
    case K::SyncReply:
        renderer_.setSynchronized(e.value != 0);
        terminal_restore::noteSync(e.value != 0);
        break;
    case K::AttributesReply:
        attributesAnswer_ = true;
        if (repliesAwaited_ > 0) --repliesAwaited_;
        if (repliesAwaited_ == 0) decoder_.awaitReply(0);
        if (probe_.waiting() && fencesBeforeProbe_ > 0) {
            --fencesBeforeProbe_;
        } else if (probe_.waiting()) {
            probe_.close();
            probed();
        }
        break;
    case K::CursorReport:
        if (probe_.waiting()) {
            probe_.report(e.row, e.col);
            if (!probe_.waiting()) probed();
        }
        break;
    case K::Interrupt:
        lastKeyAt_ = now;
        onSignal(signalOfKey(e.value));
        break;
    default:
        if (e.kind != K::Mouse) lastKeyAt_ = now;
        if (pc_ && !leaving_ && feed_.take(e, now, *pc_)) arrived_ = true;
        break;
    }
}

// The first reply says the protocol is there: our flags are pushed and asked for again. The
// second says which of them the terminal took.
void TerminalHost::kittyReply(int flags) {
    if (kitty_ == Kitty::Absent) {
        if (leaving_) return;
        kitty_ = Kitty::Asked;
        pushKitty();
    } else if (kitty_ == Kitty::Asked) {
        kitty_ = Kitty::On;
        kittyFlags_ = flags;
        if ((flags & KittyEvents) != KittyEvents && flags != KittyFallback && kittyPushed_) {
            kittyFlags_ = KittyFallback;
            write(kittyFlags('=', kittyFlags_));
        }
        feed_.setReleaseReports(kittyReleases());
    }
}

void TerminalHost::pushKitty() {
    write(kittyFlags('>', kitty_ == Kitty::On ? kittyFlags_ : KittyWanted) + (kitty_ == Kitty::Asked ? KittyQuery : ""));
    kittyPushed_ = true;
    terminal_restore::noteKitty(true);
}

bool TerminalHost::kittyReleases() const { return kitty_ == Kitty::On && (kittyFlags_ & KittyEvents) == KittyEvents; }

void TerminalHost::onSignal(int sig) {
    switch (sig) {
    case SIGWINCH:
        measure();
        break;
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

void TerminalHost::measure() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 || ioctl(STDIN_FILENO, TIOCGWINSZ, &ws) == 0)
        renderer_.resize(ws.ws_row, ws.ws_col);
    else
        renderer_.resize(0, 0);
}

void TerminalHost::enter(bool kittyPush) {
    tty_.enterRaw();
    std::string s;
    if (mousePresent_) {
        s += MouseOn;
        terminal_restore::noteMouse(true);
    }
    if (mltermWidened_) {
        s += terminal_restore::MltermWide;
        terminal_restore::noteMltermWide(true);
    }
    if (!s.empty()) write(s);
    if (kittyPush && kitty_ != Kitty::Absent) pushKitty();
}

void TerminalHost::leave(bool waitForKeys) {
    leaving_ = true;
    if (waitForKeys) waitForKeysUp();
    char buf[terminal_restore::LeaveBytesMax];
    std::string s(buf, terminal_restore::leaveBytes(buf, sizeof buf));
    // Reports already on their way would reach the shell: ask once more and read up to the
    // answer, which comes after all of them.
    bool answers = attributesAnswer_ || steadyMicros() - startMicros_ < SilentTerminalMicros;
    if (attributesAnswer_) {
        s += AttributesQuery;
        ++repliesAwaited_;
    }
    write(s);
    kittyPushed_ = false;
    terminal_restore::noteMouse(false);
    terminal_restore::noteKitty(false);
    terminal_restore::noteMltermWide(false);
    std::int64_t until = steadyMicros() + ReplyWaitMicros;
    // signals go on coming during a burst of Ctrl-C: each only shortens a wait
    for (std::int64_t now = steadyMicros(); answers && !gone_ && repliesAwaited_ > 0 && now < until; now = steadyMicros())
        waitInput(until - now);
    repliesAwaited_ = 0;
    tty_.restore();
}

void TerminalHost::waitForKeysUp() {
    std::int64_t until = steadyMicros() + HandBackMicros;
    // a Ctrl-C meanwhile wants out at once
    for (std::int64_t now = steadyMicros(); !gone_ && !ending_ && now < until; now = steadyMicros()) {
        std::int64_t upAt = kittyReleases() ? (decoder_.keysHeld(now) ? now + HeldRelookMicros : now)
                                            : lastKeyAt_ + QuietKeysMicros;
        if (upAt <= now) return;
        waitInput(std::min(upAt, until) - now);
    }
}

// Stopped, the learner is at the shell at once: nothing is waited for. What was typed for
// tvk is discarded, as the kernel itself does on Ctrl-Z.
void TerminalHost::suspend() {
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
void TerminalHost::continued() {
    tty_.enterRaw();
    std::string s = mousePresent_ ? MouseOn : "";
    if (mltermWidened_) s += terminal_restore::MltermWide;
    if (kittyPushed_) s += kittyFlags('=', kitty_ == Kitty::On ? kittyFlags_ : KittyWanted);
    if (!s.empty()) write(s);
    renderer_.redrawWhole();
    measure();
}

}  // namespace tvk::host
