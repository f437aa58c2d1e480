/*
 * Plays a scripted session against the emulated machine on a simulated clock, and turns screens
 * into text that can be compared. The builder calls append events to one queue; `pollInput` and
 * `waitForKey` take them from its head, strictly in order, when the program asks for input, and
 * `deliverHead` applies each to the machine. Time moves forward in `sleepUntil`, or by a jump when
 * a blocking wait meets a pause. Both paths share the running pause's deadline and the time of
 * last progress, from which a program that stops taking events is recognised and ended with an
 * exception.
 */
#include "host/script/script_host.h"

#include <algorithm>
#include <chrono>

#include "host/core/sjis_text.h"

namespace tvk::host {

namespace {
constexpr std::uint8_t EscKey = 0x1B;

// One character per cell: colours 30 to 37 give '0' to '7', or 'a' to 'h' when blinking, so 33 is
// '3' and blinking 33 is 'd'. A colour outside that range shows only whether it blinks.
char colourCode(const platform::Cell& c) {
    if (c.colour >= 30 && c.colour <= 37) return static_cast<char>((c.blink ? 'a' : '0') + (c.colour - 30));
    return c.blink ? '*' : '.';
}

void trimRight(std::string& s, char pad) {
    while (!s.empty() && s.back() == pad) s.pop_back();
}
}  // namespace

// Every screen row keeps its line even when trimming empties it, so a line's place within its
// section is still the row number.
std::string snapshotText(const platform::ScreenView& view) {
    const auto& s = view.screen;
    using platform::TextScreen;
    std::string out;
    for (int r = 0; r < TextScreen::Rows; ++r) {
        std::string line;
        for (int c = 0; c < TextScreen::Cols; ++c) line += cellGlyphUtf8(s, r, c);
        trimRight(line, ' ');
        out += line + "\n";
    }
    out += "-- colours\n";
    bool anyBox = false;
    for (int r = 0; r < TextScreen::Rows; ++r) {
        std::string line;
        for (int c = 0; c < TextScreen::Cols; ++c) {
            line += colourCode(s.at(r, c));
            anyBox = anyBox || s.at(r, c).box >= 0;
        }
        trimRight(line, '.');
        out += line + "\n";
    }
    // Left out when no cell has a box, so such screens give the same text as if boxes did not
    // exist.
    if (anyBox) {
        out += "-- boxes\n";
        for (int r = 0; r < TextScreen::Rows; ++r) {
            std::string line;
            for (int c = 0; c < TextScreen::Cols; ++c) {
                std::int8_t b = s.at(r, c).box;
                // Only the low four bits show: boxes 1 and 17 both print as '1'.
                line += b < 0 ? '.' : "0123456789abcdef"[b & 15];
            }
            trimRight(line, '.');
            out += line + "\n";
        }
    }
    out += "-- cursor " + std::to_string(s.cursorRow) + "," + std::to_string(s.cursorCol) +
           (s.cursorVisible ? " shown" : " hidden");
    if (view.pointerRow >= 0)
        out += " pointer " + std::to_string(view.pointerRow) + "," + std::to_string(view.pointerCol);
    out += "\n";
    return out;
}

// A fixed start, counted as UTC to match `localTime`, so the hour set here reads back as 9 in any
// time zone.
ScriptHost::ScriptHost() {
    using namespace std::chrono;
    auto start = sys_days{year{2026} / March / 3} + hours{9} + minutes{7};
    calendarStart_ = static_cast<std::time_t>(duration_cast<seconds>(start.time_since_epoch()).count());
}

ScriptHost& ScriptHost::key(std::uint8_t byte) {
    script_.emplace_back(Type::Key, byte);
    return *this;
}
ScriptHost& ScriptHost::keys(std::string_view bytes) {
    for (char c : bytes) key(static_cast<std::uint8_t>(c));
    return *this;
}
ScriptHost& ScriptHost::escDown() {
    script_.emplace_back(Type::EscDown);
    return *this;
}
ScriptHost& ScriptHost::escUp() {
    script_.emplace_back(Type::EscUp);
    return *this;
}
ScriptHost& ScriptHost::moveToCell(int row, int col) {
    script_.emplace_back(Type::MoveCell, row, col);
    return *this;
}
ScriptHost& ScriptHost::moveToPixel(int x, int y) {
    script_.emplace_back(Type::MovePixel, x, y);
    return *this;
}
ScriptHost& ScriptHost::press(std::uint16_t buttons) {
    script_.emplace_back(Type::Press, buttons);
    return *this;
}
ScriptHost& ScriptHost::release() {
    script_.emplace_back(Type::Release);
    return *this;
}
ScriptHost& ScriptHost::click(int row, int col, std::uint16_t buttons) {
    return moveToCell(row, col).press(buttons).release();
}
// Multiplied in 64 bits before dividing, and the fraction is dropped: at 60 frames a second, one
// frame would be 16666 microseconds. `sleepUntil` allows for the lost part.
ScriptHost& ScriptHost::pauseFrames(int frames) {
    Event e(Type::Pause);
    e.micros = static_cast<std::int64_t>(frames) * 1'000'000 / platform::FrameClock::FramesPerSecond;
    script_.push_back(e);
    return *this;
}
ScriptHost& ScriptHost::pauseSeconds(double seconds) {
    Event e(Type::Pause);
    e.micros = static_cast<std::int64_t>(seconds * 1e6);
    script_.push_back(e);
    return *this;
}
ScriptHost& ScriptHost::snap(std::string name) {
    Event e(Type::Snap);
    e.name = std::move(name);
    script_.push_back(e);
    return *this;
}

ScriptHost& ScriptHost::hangUp(int signal) {
    script_.emplace_back(Type::HangUp, signal);
    return *this;
}

// A name exists only once its event has been delivered, not when it is scripted; until then this
// throws. A name used twice keeps the later screen.
const std::string& ScriptHost::snapshot(const std::string& name) const {
    auto it = snapshots_.find(name);
    if (it == snapshots_.end()) throw std::out_of_range("no snapshot named " + name);
    return it->second;
}

std::string ScriptHost::screenText() const {
    if (!pc_) return {};
    return snapshotText(pc_->view());
}

std::tm ScriptHost::localTime(std::time_t t) {
    // tests run in UTC, wherever the machine is
    std::tm out{};
#ifdef _WIN32
    gmtime_s(&out, &t);
#else
    gmtime_r(&t, &out);
#endif
    return out;
}

void ScriptHost::present(const platform::ScreenView& view) {
    ++presents_;
    if (onPresent) onPresent(view, now_);
}

void ScriptHost::checkStall() {
    if (pauseDeadline_ >= 0 && now_ < pauseDeadline_) return;  // a long pause is not a stall
    if (now_ - lastProgress_ > StallMicros)
        throw ScriptExhausted(script_.empty() ? "script exhausted while the program waits for input"
                                              : "the program no longer asks for the script's next event");
}

void ScriptHost::advanceTo(std::int64_t micros) {
    now_ = std::max(now_, micros);
    // The stall allowance starts again at the end of a pause, so the time spent pausing is not
    // counted against the program.
    if (pauseDeadline_ >= 0 && now_ >= pauseDeadline_) lastProgress_ = std::max(lastProgress_, pauseDeadline_);
    checkStall();
}

// Returns true when a pause ends before the wait would, with the clock stopped at that moment.
// With a deadline of 1000, a pause ending at 998 wakes the program there; one ending at 999 counts
// as the boundary itself, so the clock goes to 1000 and the result is false. An idle wait may run
// past its deadline, but only while a pause is running or the script is empty.
bool ScriptHost::sleepUntil(std::int64_t deadline, platform::FrameWait how) {
    using platform::FrameWait;
    // Only the end of a running pause arrives during a wait; events at the head of the script
    // are there already and wait for the program's next request, as they always did.
    bool pausing = !script_.empty() && script_.front().type == Type::Pause && pauseDeadline_ >= 0;
    bool idle = how == FrameWait::Idle && (pausing || script_.empty());
    std::int64_t end = idle ? std::max(deadline, now_ + platform::IdleWaitBoundMicros) : deadline;
    bool arrives = how != FrameWait::Full && pausing && pauseDeadline_ < end;
    // A pause counted in frames ends a microsecond short of the boundary it was meant for.
    constexpr std::int64_t RoundingMicros = 1;
    if (arrives && pauseDeadline_ >= deadline - RoundingMicros) {
        end = std::max(deadline, pauseDeadline_);
        arrives = pauseDeadline_ > deadline;
    } else if (arrives) {
        end = pauseDeadline_;
    }
    advanceTo(end);
    return arrives;
}

// True means the head is used up and the caller must pop it; false leaves it for a later request.
// `stop` tells the caller to hand control back to the program before the next event. The script
// must not be empty here.
bool ScriptHost::deliverHead(platform::InputKind kind, bool blocking, bool& stop) {
    using platform::InputKind;
    Event& e = script_.front();
    auto& pc = *pc_;
    switch (e.type) {
    case Type::Pause:
        // The pause is timed from when it first reaches the head, not from when it was scripted;
        // -1 means none is running.
        if (pauseDeadline_ < 0) pauseDeadline_ = now_ + e.micros;
        if (blocking && now_ < pauseDeadline_) now_ = pauseDeadline_;
        if (now_ < pauseDeadline_) return false;
        pauseEnds_.push_back(pauseDeadline_);
        pauseDeadline_ = -1;
        afterPause_ = true;
        return true;
    // Thrown before the caller can pop, so the event stays at the head of the script.
    case Type::HangUp: throw platform::ProgramEnded{e.a};
    case Type::Snap:
        // taken when the program next asks for a key: the screen the learner answers
        if (kind != InputKind::Keys && !blocking) return false;
        snapshots_[e.name] = snapshotText(pc.view());
        return true;
    case Type::Key:
        if (kind != InputKind::Keys && !blocking) return false;
        pc.typeKey(static_cast<std::uint8_t>(e.a));
        // One key per request, so the program can react to it before the next is typed.
        stop = true;
        afterPause_ = false;
        return true;
    case Type::EscDown:
    case Type::EscUp:
        if (kind != InputKind::HeldKeys && !blocking) return false;
        pc.setKeyHeld(EscKey, e.type == Type::EscDown);
        stop = true;
        afterPause_ = false;
        return true;
    case Type::MoveCell:
    case Type::MovePixel:
    case Type::Press:
    case Type::Release:
        // After a pause the mouse moves on whatever request comes first, until a key or ESC event
        // ends that.
        if (kind != InputKind::Mouse && !blocking && !afterPause_) return false;
        if (e.type == Type::MoveCell) pc.movePointerToCell(e.a, e.b);
        if (e.type == Type::MovePixel) pc.movePointerToPixel(e.a, e.b);
        if (e.type == Type::Press) pc.setButtons(static_cast<std::uint16_t>(e.a));
        if (e.type == Type::Release) pc.setButtons(0);
        // A move does not stop the loop: a `click` gives its move and press in one poll, and its
        // release in a later one.
        stop = e.type == Type::Press || e.type == Type::Release;
        return true;
    }
    return false;
}

void ScriptHost::pollInput(platform::InputKind kind) {
    if (!pc_) return;
    bool stop = false;
    while (!stop && !script_.empty()) {
        if (!deliverHead(kind, false, stop)) break;
        script_.pop_front();
        lastProgress_ = now_;
    }
    checkStall();
}

// Blocking delivers every kind of event, so each pass uses up the head or throws. It also returns
// after an ESC or button change, possibly with no key typed.
void ScriptHost::waitForKey() {
    if (!pc_) return;
    bool stop = false;
    while (!stop) {
        if (script_.empty()) throw ScriptExhausted("script exhausted while the program waits for a key");
        bool isKey = script_.front().type == Type::Key;
        if (!deliverHead(platform::InputKind::Keys, true, stop)) continue;
        script_.pop_front();
        lastProgress_ = now_;
        stop = stop || isKey;
    }
}

}  // namespace tvk::host
