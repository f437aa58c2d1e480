#include "host/console/console_device.h"

#include <mmsystem.h>

#include <algorithm>
#include <stdexcept>

#include "host/console/console_ctrl.h"
#include "host/console/console_modes.h"
#include "host/console/wave_output.h"
#include "host/core/open_host.h"
#include "host/core/two_languages.h"
#include "platform/display.h"

namespace tvk::host {

namespace {
// A learner told to hold ESC may hold it past the give-up message: the hand-back waits for
// its release this long at most, so that its repeats do not reach the shell.
constexpr std::int64_t HandBackMicros = 5'000'000;
constexpr DWORD RecordsPerRead = 128;
constexpr int WindowRows = platform::ScreenRows, WindowCols = platform::ScreenCols;
// Two glyphs whose width the console decides: an East Asian Ambiguous one and a wide one.
constexpr const char* AmbiguousGlyph = "\xE2\x96\xA1";  // □
constexpr const char* WideGlyph = "\xE6\x97\xA5";  // 日

HANDLE consoleHandle(DWORD which) {
    HANDLE h = GetStdHandle(which);
    DWORD mode = 0;
    return h != INVALID_HANDLE_VALUE && h && GetConsoleMode(h, &mode) ? h : INVALID_HANDLE_VALUE;
}

void ringBell() {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), "\a", 1, &written, nullptr);
}

// A high-resolution timer where the system has one (Windows 10 1803 on), so that frames
// come every 16.7 ms and not on the 15.6 ms tick.
HANDLE frameTimer() {
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif
    HANDLE t = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    return t ? t : CreateWaitableTimerW(nullptr, FALSE, nullptr);
}
}  // namespace

std::unique_ptr<HostLoop> openHost(std::string& whyNot) {
    auto settings = hostSettingsFromEnvironment(whyNot);
    if (!settings) return nullptr;
    HANDLE input = consoleHandle(STD_INPUT_HANDLE);
    HANDLE output = consoleHandle(STD_OUTPUT_HANDLE);
    if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE) {
        whyNot = inTwoLanguages(
            "標準入力と標準出力がコンソールではありません。コマンドプロンプトか Windows Terminal の中で"
            "起動するか、tvk.exe をダブルクリックしてください。",
            "standard input and output are not a console: start tvk in the Command Prompt or "
            "Windows Terminal, or double-click tvk.exe");
        return nullptr;
    }
    if (!console_modes::readsVt(output)) {
        whyNot =
            inTwoLanguages("このコンソールは tvk の画面を表示できません（Windows 10 バージョン 1511 以降が必要です）。",
                           "this console cannot draw tvk's screen: it needs Windows 10 version 1511 or later");
        return nullptr;
    }
    std::unique_ptr<SoundOutput> sound;
    try {
        sound = openSoundOutput(settings->sound, ringBell, [](std::function<void()>) -> std::unique_ptr<SoundOutput> {
            return WaveOutput::open();
        });
    } catch (const std::runtime_error& e) {
        whyNot = e.what();
        return nullptr;
    }
    auto device = std::make_unique<ConsoleDevice>(ConsoleDevice::Token{}, input, output, *settings);
    return std::make_unique<HostLoop>(std::move(device), *settings, std::move(sound));
}

ConsoleDevice::ConsoleDevice(Token, HANDLE input, HANDLE output, const HostSettings& settings)
    : input_(input),
      output_(output),
      ctrl_(console_ctrl::watch()),
      out_(output),
      glyphs_("UTF-8"),
      renderer_(glyphs_),
      translator_(TextToSjis("UTF-8")) {
    DWORD processes[2];
    ownWindow_ = GetConsoleProcessList(processes, 2) == 1;
    renderer_.setColours(settings.colours, (settings.machineMode & platform::PcAtBit) == 0);
    timer_ = frameTimer();
    periodSet_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    if (ownWindow_) fitOwnWindow();  // first: entering may widen the buffer under wine
    console_modes::enter(input_, output_);
    measure();
    measureGlyphs();
}

ConsoleDevice::~ConsoleDevice() {
    handBack();
    if (timer_) CloseHandle(timer_);
    if (periodSet_) timeEndPeriod(1);
    console_ctrl::done();
}

void ConsoleDevice::write(const std::string& bytes) {
    if (gone_ || out_.write(bytes)) return;
    gone_ = true;
    if (!ending_) ending_ = console_ctrl::signalFor(CTRL_CLOSE_EVENT);
}

void ConsoleDevice::present(const platform::ScreenView& view) {
    if (handedBack_) return;
    std::string out = renderer_.render(view, steadyMicros());
    if (out.empty()) return;
    write(out);
    console_modes::noteLeaveBytes(leaveBytes().c_str());
}

// The colours reset, the cursor shown on the line below the last one drawn.
std::string ConsoleDevice::leaveBytes() const {
    std::string s = "\x1b[0m";
    int row = renderer_.lastUsedRow();
    if (row >= 0) s += "\x1b[" + std::to_string(row + 1) + "H\r\n";
    else if (row == -1) s += "\x1b[H";
    if (row >= -1) s += "\x1b[J";
    return s + "\x1b[?25h";
}

void ConsoleDevice::waitInput(std::optional<std::int64_t> deadline) {
    waitFor(deadline ? std::max<std::int64_t>(*deadline - steadyMicros(), 0) : -1);
}

void ConsoleDevice::takeInput(std::int64_t, std::vector<InputEvent>& out) {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

void ConsoleDevice::waitFor(std::int64_t timeout) {
    HANDLE handles[3] = {input_, ctrl_, timer_};
    DWORD count = 2;
    DWORD millis = timeout < 0 ? INFINITE : 0;
    if (timeout > 0 && timer_) {
        LARGE_INTEGER due{};
        due.QuadPart = -timeout * 10;  // relative, in 100 ns
        if (SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE)) {
            count = 3;
            millis = INFINITE;
        }
    }
    // rounded up, so that a wait never ends early and spins
    if (timeout > 0 && count == 2) millis = static_cast<DWORD>((timeout + 999) / 1000);
    DWORD woke = WaitForMultipleObjects(count, handles, FALSE, millis);
    if (count == 3) CancelWaitableTimer(timer_);
    if (int sig = console_ctrl::taken(); sig && !ending_) ending_ = sig;
    if (woke == WAIT_OBJECT_0) readRecords();
    else if (woke == WAIT_FAILED) Sleep(1);
}

void ConsoleDevice::readRecords() {
    INPUT_RECORD records[RecordsPerRead];
    for (;;) {
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(input_, &waiting) || waiting == 0) return;
        DWORD got = 0;
        if (!ReadConsoleInputW(input_, records, RecordsPerRead, &got) || got == 0) return;
        for (DWORD i = 0; i < got; ++i) {
            events_.clear();
            if (translator_.translate(records[i], events_)) measure();
            if (!leaving_) pending_.insert(pending_.end(), events_.begin(), events_.end());
        }
    }
}

void ConsoleDevice::measure() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output_, &info)) {
        renderer_.resize(0, 0);
        return;
    }
    translator_.setWindowTop(info.srWindow.Top);
    renderer_.resize(info.srWindow.Bottom - info.srWindow.Top + 1, info.srWindow.Right - info.srWindow.Left + 1);
}

// The console moves its cursor as far as it draws a glyph: written at the start of the line
// and erased again, each tells its width before the first frame.
void ConsoleDevice::measureGlyphs() {
    auto widthOf = [this](const char* glyph) {
        write(std::string("\r") + glyph);
        CONSOLE_SCREEN_BUFFER_INFO info{};
        bool ok = GetConsoleScreenBufferInfo(output_, &info);
        write("\r\x1b[K");
        return ok && info.dwCursorPosition.X >= 1 && info.dwCursorPosition.X <= 2 ? int(info.dwCursorPosition.X) : 0;
    };
    int ambiguous = widthOf(AmbiguousGlyph);
    int wide = widthOf(WideGlyph);
    renderer_.setGlyphWidths(ambiguous, wide == 2);
}

// A window of the drill's own size; the buffer no taller, since nothing else is in it.
void ConsoleDevice::fitOwnWindow() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output_, &info)) return;
    COORD largest = GetLargestConsoleWindowSize(output_);
    if (largest.X < WindowCols || largest.Y < WindowRows) return;  // the screen is too small: as it is
    SMALL_RECT tiny{0, 0, 1, 1};
    SetConsoleWindowInfo(output_, TRUE, &tiny);
    SetConsoleScreenBufferSize(output_, COORD{WindowCols, WindowRows});
    SMALL_RECT window{0, 0, WindowCols - 1, WindowRows - 1};
    SetConsoleWindowInfo(output_, TRUE, &window);
}

void ConsoleDevice::handBack() {
    if (handedBack_) return;
    handedBack_ = true;
    leaving_ = true;
    // a held ESC is waited out, so its repeats reach nobody; a Ctrl-C meanwhile ends it now
    std::int64_t until = steadyMicros() + HandBackMicros;
    for (std::int64_t now; translator_.escHeld() && !ending_ && !gone_ && (now = steadyMicros()) < until;)
        waitFor(until - now);
    if (!gone_) out_.write(leaveBytes());
    console_modes::noteLeaveBytes("");
    console_modes::restore();
}

void ConsoleDevice::holdLastScreen() {
    if (!ownWindow_ || ending_ || gone_) return;
    FlushConsoleInputBuffer(input_);
    for (;;) {
        HANDLE handles[2] = {input_, ctrl_};
        if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0) return;
        INPUT_RECORD r{};
        DWORD got = 0;
        if (!ReadConsoleInputW(input_, &r, 1, &got) || got == 0) return;
        if (r.EventType == KEY_EVENT && r.Event.KeyEvent.bKeyDown) return;
    }
}

}  // namespace tvk::host
