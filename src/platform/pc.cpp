#include "platform/pc.h"

#include <algorithm>
#include <stdexcept>

namespace tvk::platform {

namespace {
Pc* current = nullptr;
constexpr std::uint8_t EscKey = 0x1B;
}  // namespace

Pc& pc() {
    if (!current) throw std::logic_error("no emulated PC installed");
    return *current;
}

bool hasPc() { return current != nullptr; }

PcInstall::PcInstall(Pc& p) { current = &p; }
PcInstall::~PcInstall() { current = nullptr; }

Pc::Pc(Host& host) : host_(host), console_(screen_), graphics_(screen_), ports_([this](double hz) { host_.tone(hz); }) {
    bios_[Pc98ClockTypeByte] = 0x80;  // our PC-98 is of the 8 MHz family
    console_.setBell([this] { host_.bell(); });
    mouseDriver_.setInstalled(host.mouseDriverPresent());
    host_.attach(*this);
}

double Pc::pc98TimerClock() const { return static_cast<double>(pc98TimerClockFor(bios_[Pc98ClockTypeByte])); }

void Pc::outPort(std::uint16_t port, std::uint8_t value) {
    ports_.setPc98Clock(pc98TimerClock());
    ports_.out(port, value);
}

void Pc::setCursorShape(std::uint16_t shape) {
    cursorShape_ = shape;
    screen_.cursorVisible = (shape & 0x2000) == 0;
}

std::int64_t Pc::frameNow() { return frames_.frameAt(host_.steadyMicros()); }

void Pc::present() { host_.present(view()); }

void Pc::poll(InputKind kind) {
    lookingForInput_ = true;
    host_.pollInput(kind);
    if (inputFound(kind)) reads_ = FrameReads::FoundInput;
    else if (reads_ == FrameReads::None) reads_ = FrameReads::FoundNothing;
}

void Pc::readMouse() {
    poll(InputKind::Mouse);
    activePointer().noteRead(waits_);
}

// Emptying the type-ahead starts the look for input afresh.
void Pc::flushKeys() {
    keyboard_.flush();
    reads_ = FrameReads::FoundNothing;
}

// What the program will act on: a waiting key, ESC held, a button down.
bool Pc::inputFound(InputKind kind) {
    switch (kind) {
    case InputKind::Keys: return !keyboard_.empty();
    case InputKind::HeldKeys: return keyboard_.held(EscKey);
    case InputKind::Mouse: return activePointer().readButtons() != 0;
    case InputKind::Frame: break;
    }
    return false;
}

// A program that looked for input and found none is polling: input that comes ends its frame.
// One that found some (a pick, a click) goes on to pause, and its pause keeps every frame.
void Pc::waitFrame() {
    activePointer().forgetStale(++waits_);
    present();
    const bool polling = reads_ == FrameReads::FoundNothing;
    noteScreen(polling);
    FrameWait how = !polling ? FrameWait::Full : nothingCanChange() ? FrameWait::Idle : FrameWait::Input;
    lookingForInput_ = polling;  // through the look at input that ends the wait
    std::int64_t now = host_.steadyMicros();
    std::int64_t deadline = frames_.nextBoundary(now);
    // A process kept off the CPU past a deadline would lose the frames it overslept, and every
    // pause and note would stretch: each wait is one frame after the last, within a bound.
    if (timedOutAt_ >= 0 && now < timedOutAt_ + CatchUpMicros)
        deadline = std::min(deadline, frames_.nextBoundary(timedOutAt_));
    timedOutAt_ = -1;
    if (host_.sleepUntil(deadline, how)) frames_.restartAt(host_.steadyMicros());
    else if (how != FrameWait::Idle) timedOutAt_ = deadline;  // an idle wait may end late on purpose
    reads_ = FrameReads::None;
    host_.pollInput(InputKind::Frame);
}

void Pc::noteScreen(bool polling) {
    ScreenView v = view();
    bool same = screen_ == lastScreen_ && v.pointerRow == lastPointerRow_ && v.pointerCol == lastPointerCol_;
    quietFrames_ = polling && same ? quietFrames_ + 1 : 0;
    if (!same) {
        lastScreen_ = screen_;
        lastPointerRow_ = v.pointerRow;
        lastPointerCol_ = v.pointerCol;
    }
}

// Nothing held, nothing sounding, nothing typed ahead, and the screen still for longer than
// the drill ever takes to rewrite it.
bool Pc::nothingCanChange() const {
    return quietFrames_ > QuietFramesBeforeIdle && keyboard_.empty() && !keyboard_.anyHeld() &&
           mouseDriver_.pointer().readButtons() == 0 && pc98Mouse_.pointer().readButtons() == 0 &&
           ports_.sounding() == 0;
}

// A program blocked on a key looks at no mouse: a press made meanwhile is not kept.
void Pc::waitForKey() {
    waits_ += 2;
    activePointer().forgetStale(waits_);
    lookingForInput_ = false;
    timedOutAt_ = -1;
    host_.pollInput(InputKind::Keys);
    while (keyboard_.empty()) {
        present();
        host_.waitForKey();
    }
}

void Pc::setKeyHeld(std::uint8_t key, bool down) {
    keyboard_.setHeld(key, down);
    if (key == EscKey) {
        bios_[Pc98KeyStateByte] =
            static_cast<std::uint8_t>(down ? (bios_[Pc98KeyStateByte] | 1) : (bios_[Pc98KeyStateByte] & ~1));
    }
}

Pointer& Pc::activePointer() { return (machineMode_ & PcAtBit) ? mouseDriver_.pointer() : pc98Mouse_.pointer(); }

void Pc::movePointerToCell(int row, int col) { activePointer().moveToCell(row, col); }
void Pc::movePointerToPixel(int x, int y) { activePointer().moveTo(x, y); }
void Pc::setButtons(std::uint16_t mask) {
    Pointer& p = activePointer();
    auto pressed = static_cast<std::uint16_t>(mask & ~p.buttons());
    if (pressed && lookingForInput_) p.notePress(pressed, waits_);
    p.setButtons(mask);
}

ScreenView Pc::view() const {
    ScreenView v{screen_};
    v.machineMode = machineMode_;
    const Pointer* p = nullptr;
    if (machineMode_ & PcAtBit) {
        if (mouseDriver_.shown()) p = &mouseDriver_.pointer();
    } else if (pc98Mouse_.shown()) {
        p = &pc98Mouse_.pointer();
    }
    if (p) {
        v.pointerRow = p->cellRow();
        v.pointerCol = p->cellCol();
    }
    return v;
}

}  // namespace tvk::platform
