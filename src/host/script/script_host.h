#pragma once
// The host for tests: virtual time, a script of input events, screen snapshots and a tone log.
//
// Events are delivered in script order when the program next asks for input of their kind:
// key bytes when it reads keys, ESC down/up when it asks whether ESC is held, pointer moves
// and buttons when it reads the mouse; a snapshot when it next asks for a key. One key,
// one ESC change or one button change is delivered per request, so each reaches its own
// read. A pause holds back what follows until that much virtual time has passed since the
// program first asked for input with the pause at the head of the script; its end is when
// what follows arrives: it ends a frame of a polling program early, as input would, and a
// wait where nothing can change lasts until then. Mouse events right after a pause are made
// then, whatever the program is doing (as a learner clicks during a pause): the emulated
// mouse decides what a program that was not looking sees of them.
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/pc.h"

namespace tvk::host {

struct ScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A screen as text: rows of UTF-8, then the colour map, the box map when there are
// boxes, and the cursor. The format is described in tests/golden/README.md.
std::string snapshotText(const platform::ScreenView& view);

struct ToneEvent {
    double frame;  // virtual time in frames when the sound changed
    double hz;  // 0 for silence
};

class ScriptHost : public platform::Host {
public:
    ScriptHost();

    // Set-up
    ScriptHost& machine(std::uint16_t mode) {
        machineMode_ = mode;
        return *this;
    }
    ScriptHost& mouseDriver(bool present) {
        mousePresent_ = present;
        return *this;
    }
    ScriptHost& calendarStart(std::time_t t) {
        calendarStart_ = t;
        return *this;
    }

    // The script
    ScriptHost& key(std::uint8_t byte);
    ScriptHost& keys(std::string_view bytes);  // one key event per byte
    ScriptHost& escDown();
    ScriptHost& escUp();
    ScriptHost& moveToCell(int row, int col);
    ScriptHost& moveToPixel(int x, int y);
    ScriptHost& press(std::uint16_t buttons = 1);
    ScriptHost& release();
    ScriptHost& click(int row, int col, std::uint16_t buttons = 1);  // move, press, release
    ScriptHost& pauseFrames(int frames);
    ScriptHost& pauseSeconds(double seconds);
    ScriptHost& snap(std::string name);
    // The window closes, or a signal comes: every request from then on throws ProgramEnded.
    ScriptHost& hangUp(int signal);
    bool scriptDone() const { return script_.empty(); }

    // Results
    const std::map<std::string, std::string>& snapshots() const { return snapshots_; }
    const std::string& snapshot(const std::string& name) const;
    std::string screenText() const;  // the screen as it stands
    const std::vector<ToneEvent>& tones() const { return tones_; }
    int bells() const { return bells_; }
    int presents() const { return presents_; }
    const std::vector<std::int64_t>& pauseEnds() const { return pauseEnds_; }  // virtual times
    // Called with the screen at every present, at that virtual time.
    std::function<void(const platform::ScreenView&, std::int64_t micros)> onPresent;
    double frames() const { return static_cast<double>(now_) * platform::FrameClock::FramesPerSecond / 1e6; }

    // Host
    void attach(platform::Pc& pc) override { pc_ = &pc; }
    std::uint16_t machineMode() override { return machineMode_; }
    bool mouseDriverPresent() override { return mousePresent_; }
    std::int64_t steadyMicros() override { return now_; }
    bool sleepUntil(std::int64_t micros, platform::FrameWait how) override;
    void pollInput(platform::InputKind kind) override;
    void waitForKey() override;
    std::time_t calendarNow() override { return calendarStart_ + static_cast<std::time_t>(now_ / 1'000'000); }
    std::tm localTime(std::time_t t) override;
    void present(const platform::ScreenView& view) override;
    void tone(double hz) override { tones_.push_back({frames(), hz}); }
    void bell() override { ++bells_; }

    // No input for this long while the program keeps asking ends the run with ScriptExhausted.
    static constexpr std::int64_t StallMicros = 30LL * 60 * 1'000'000;

private:
    enum class Type { Key, EscDown, EscUp, MoveCell, MovePixel, Press, Release, Pause, Snap, HangUp };
    struct Event {
        explicit Event(Type t, int x = 0, int y = 0) : type(t), a(x), b(y) {}
        Type type;
        int a, b;
        std::int64_t micros = 0;
        std::string name;
    };
    // Delivers the head event if it suits the request; false when it must wait.
    bool deliverHead(platform::InputKind kind, bool blocking, bool& stop);
    void checkStall();
    void advanceTo(std::int64_t micros);

    platform::Pc* pc_ = nullptr;
    std::uint16_t machineMode_ = platform::PcAtBit;
    bool mousePresent_ = true;
    std::time_t calendarStart_;
    std::int64_t now_ = 0;
    std::int64_t lastProgress_ = 0;
    std::int64_t pauseDeadline_ = -1;
    bool afterPause_ = false;  // the mouse events at the head follow a pause that has ended
    std::deque<Event> script_;
    std::map<std::string, std::string> snapshots_;
    std::vector<ToneEvent> tones_;
    std::vector<std::int64_t> pauseEnds_;
    int bells_ = 0;
    int presents_ = 0;
};

}  // namespace tvk::host
