#include "host/terminal/terminal_host.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "host/terminal/terminal_output.h"
#include "host/terminal/terminal_restore.h"

namespace tvk::host {

namespace {

constexpr const char* MouseOn = "\x1b[?1000h\x1b[?1003h\x1b[?1006h";
constexpr const char* KittyPush = "\x1b[>3u";        // press, repeat and release events
constexpr const char* KittySet = "\x1b[=3;1u";       // the same flags, without a new stack entry
// The kitty keyboard flags, synchronized output, then device attributes, which every
// terminal answers: once that reply is in, the others have come or never will.
constexpr const char* Queries = "\x1b[?u\x1b[?2026$p\x1b[c";
constexpr const char* AttributesQuery = "\x1b[c";
constexpr std::int64_t ReplyWaitMicros = 300'000;
constexpr std::int64_t RelookMicros = 1'000;
constexpr std::int64_t SilentTerminalMicros = 1'000'000;  // no reply by then: none will come
// A terminal nearby answers within milliseconds; a later answer still counts, and redraws.
constexpr std::int64_t ProbeWaitMicros = 150'000;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::uint16_t machineFromEnvironment() {
    std::string m = env("TVK_MACHINE");
    if (m == "pc98") return 0x20;
    if (m == "other") return 0;
    return 0x10;
}

void ringBell() { writeAll(STDOUT_FILENO, "\a"); }

}  // namespace

std::unique_ptr<TerminalHost> TerminalHost::open(std::string& whyNot) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        whyNot = "standard input and output must be a terminal";
        return nullptr;
    }
    auto colours = parseColourMode(env("TVK_COLORS"));
    if (!colours) {
        whyNot = "TVK_COLORS must be dos or terminal, not \"" + env("TVK_COLORS") + "\"";
        return nullptr;
    }
    std::unique_ptr<SoundOutput> sound;
    try {
        sound = openSoundOutput(env("TVK_SOUND"), ringBell);
    } catch (const std::runtime_error& e) {
        whyNot = e.what();
        return nullptr;
    }
    return std::make_unique<TerminalHost>(Token{}, STDIN_FILENO, localeCodeset(), *colours, std::move(sound));
}

TerminalHost::TerminalHost(Token, int ttyFd, const std::string& codeset, ColourMode colours,
                           std::unique_ptr<SoundOutput> sound)
    : glyphs_(codeset), renderer_(glyphs_), decoder_(TextToSjis(codeset)), sound_(std::move(sound)) {
    machineMode_ = machineFromEnvironment();
    renderer_.setColours(colours, (machineMode_ & 0x10) == 0);
    mousePresent_ = env("TVK_MOUSE") != "off";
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
}

TerminalHost::~TerminalHost() {
    pc_ = nullptr;
    finish();
    if (epoll_ >= 0) close(epoll_);
}

// Sixty waits a second: an epoll set asks the terminal for readiness once, where ppoll would
// poll it anew on every wait, a sixth of what an idle frame costs.
void TerminalHost::watchInput() {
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
    leave();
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
    if (sound_) sound_->setTone(hz);
}

// A BEL from a problem file sounds only where the learner chose sound.
void TerminalHost::bell() {
    if (sound_) sound_->bell();
}

void TerminalHost::write(const std::string& bytes) {
    if (!writeAll(STDOUT_FILENO, bytes) && !ending_) ending_ = SIGHUP;  // the terminal is gone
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

void TerminalHost::probed() { renderer_.setGlyphWidths(probe_.ambiguous(), probe_.wideIsTwo()); }

// The Pc presents the screen before it waits, so the waits here only wait, but for a blink
// that falls within them.
void TerminalHost::sleepUntil(std::int64_t deadline) {
    for (;;) {
        settle(false);
        std::int64_t now = steadyMicros();
        auto blink = renderer_.nextChangeMicros();
        if (blink && now >= *blink && pc_) present(pc_->view());
        if (now >= deadline) return;
        std::int64_t until = deadline;
        if (auto esc = decoder_.escDeadline()) until = std::min(until, *esc);
        if (blink = renderer_.nextChangeMicros(); blink) until = std::min(until, *blink);
        waitInput(std::max<std::int64_t>(until - now, 0));
    }
}

void TerminalHost::pollInput(platform::InputKind kind) {
    // A program reads keys, ESC and mouse one after the other each frame: one look at the
    // terminal serves them all.
    if (steadyMicros() - lastLook_ >= RelookMicros) waitInput(0);
    settle(kind == platform::InputKind::Mouse);
}

void TerminalHost::waitForKey() {
    settle(false);
    if (pc_ && !pc_->keyboard().empty()) return;
    // the Pc presents again after this returns, which shows the next blink
    std::optional<std::int64_t> until = decoder_.escDeadline();
    if (auto blink = renderer_.nextChangeMicros()) until = std::min(until.value_or(*blink), *blink);
    waitInput(until ? std::max<std::int64_t>(*until - steadyMicros(), 0) : -1);
    settle(false);
}

void TerminalHost::settle(bool mouseRead) {
    std::int64_t now = steadyMicros();
    events_.clear();
    decoder_.expire(now, events_);
    for (const auto& e : events_) handle(e, now);
    if (pc_ && !leaving_) feed_.update(now, *pc_, mouseRead);
    if (ending_ && !leaving_) throw Ended{ending_};
}

void TerminalHost::waitInput(std::int64_t timeout) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_->fd(), POLLIN, 0}};
    timespec ts{};
    timespec* tsp = nullptr;
    if (timeout >= 0) {
        ts.tv_sec = static_cast<time_t>(timeout / 1'000'000);
        ts.tv_nsec = static_cast<long>(timeout % 1'000'000) * 1000;
        tsp = &ts;
    }
    int ready = -1;
    if (epoll_ >= 0) {
        epoll_event events[2];
        ready = epoll_pwait2(epoll_, events, 2, tsp, nullptr);
        if (ready < 0 && errno == ENOSYS) {  // a kernel before 5.11
            close(epoll_);
            epoll_ = -1;
        }
        for (int i = 0; i < ready; ++i)
            fds[events[i].data.fd == STDIN_FILENO ? 0 : 1].revents =
                static_cast<short>(events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR));
    }
    if (epoll_ < 0) ready = ppoll(fds, 2, tsp, nullptr);
    lastLook_ = steadyMicros();
    if (ready <= 0) return;
    if (fds[1].revents & POLLIN)
        for (int sig : signals_->take()) onSignal(sig);
    if (fds[0].revents & POLLIN) readTerminal();
    else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) onSignal(SIGHUP);
}

void TerminalHost::readTerminal() {
    char buf[4096];
    for (bool first = true;; first = false) {
        ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // readable, yet nothing to read: the terminal hung up
            if (first && (n == 0 || errno == EIO)) onSignal(SIGHUP);
            return;
        }
        std::int64_t now = steadyMicros();
        events_.clear();
        decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)), now, events_);
        for (const auto& e : events_) handle(e, now);
        if (static_cast<std::size_t>(n) < sizeof buf) return;
    }
}

void TerminalHost::handle(const InputEvent& e, std::int64_t now) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::KittyReply:
        kittySupported_ = true;
        if (!leaving_ && !kittyPushed_) {
            write(KittyPush);
            kittyPushed_ = true;
            terminal_restore::noteKitty(true);
        }
        break;
    case K::SyncReply:
        renderer_.setSynchronized(e.value != 0);
        terminal_restore::noteSync(e.value != 0);
        break;
    case K::AttributesReply:
        attributesAnswer_ = true;
        if (repliesAwaited_ > 0) --repliesAwaited_;
        if (probe_.waiting()) {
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
        onSignal(e.value);
        break;
    default:
        if (pc_ && !leaving_) feed_.take(e, now, *pc_);
        break;
    }
}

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
    if (kittyPush && kittySupported_) {
        s += KittyPush;
        kittyPushed_ = true;
        terminal_restore::noteKitty(true);
    }
    if (!s.empty()) write(s);
}

void TerminalHost::leave() {
    leaving_ = true;
    char buf[128];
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
    std::int64_t until = steadyMicros() + ReplyWaitMicros;
    while (answers && repliesAwaited_ > 0 && steadyMicros() < until) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        int ms = static_cast<int>((until - steadyMicros() + 999) / 1000);
        if (poll(&p, 1, std::max(ms, 0)) <= 0) break;
        if (!(p.revents & POLLIN)) break;
        readTerminal();
    }
    repliesAwaited_ = 0;
    tty_.restore();
}

void TerminalHost::suspend() {
    leave();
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
    if (kittyPushed_) s += KittySet;
    if (!s.empty()) write(s);
    renderer_.redrawWhole();
    measure();
}

}  // namespace tvk::host
