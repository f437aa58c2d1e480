/*
 * Carries out the kit's cursor, key, frame and sound calls on the machine object from
 * platform::pc(), which holds all their state. Key reads first let the machine take in input and
 * then look at its keyboard. Most start and end calls just switch a flag there, while sound goes
 * through the timer and speaker ports. The at and pc98 forms share the helpers at the top.
 */
#include "machine/kit.h"

#include "machine/machine_mode.h"
#include "platform/pc.h"

namespace tvk::machine {

namespace {
platform::Pc& thePc() { return platform::pc(); }

// A place off the screen is ignored, as the BIOS cursor never stands there.
void locateOn(int row, int column) {
    if (row < 0 || row >= platform::TextScreen::Rows || column < 0 || column >= platform::TextScreen::Cols) return;
    thePc().console().moveCursor(row, column);
}

// A timer counter is 16 bits: pitches beyond its range sound at its nearest end.
std::uint16_t timerCounter(long clock, int hz) {
    // hz must be above 0, which both callers check before coming here. With a clock of 1000000, 10
    // Hz gives 100000, held to 65535, and 2000000 Hz gives 0, raised to 1.
    long counter = clock / hz;
    return static_cast<std::uint16_t>(counter < 1 ? 1 : counter > 0xFFFF ? 0xFFFF : counter);
}

void waitOneFrame() { thePc().waitFrame(); }
constexpr std::uint8_t EscKey = 0x1B;
}  // namespace

int readKey() {
    auto& pc = thePc();
    pc.waitForKey();
    // The result is dereferenced unchecked: it relies on waitForKey returning only once a key is
    // queued.
    return *pc.keyboard().pop();
}

int pollKey() {
    auto& pc = thePc();
    pc.poll(platform::InputKind::Keys);
    auto k = pc.keyboard().pop();
    // A waiting key with code 0 looks the same as no key.
    return k ? *k : 0;
}

void flushKeys() { thePc().flushKeys(); }

// Counts back from i until a byte outside the ranges. In 82 A0, index 1 has a run of one and gives
// 1; index 2 stops at A0 at once and gives 0. In 88 9F 41, index 2 has a run of two and gives 0.
// Index 0 always gives 0.
int isTrailByte(const char* s, int i) {
    int run = 0;
    for (int j = i - 1; j >= 0; --j) {
        auto b = static_cast<std::uint8_t>(s[j]);
        if ((b >= 0x80 && b <= 0x9F) || b >= 0xE0) {
            ++run;
        } else {
            break;
        }
    }
    return run % 2;
}

void prepareTextScreen() {}

void locate(int row, int column) {
    // MachineMode is 0 until detectMachine runs, and that takes the PC-98 form.
    if (MachineMode & PcAtBit) {
        at::locate(row, column);
    } else {
        pc98::locate(row, column);
    }
}

void outportb(std::uint16_t port, std::uint8_t value) { thePc().outPort(port, value); }
std::uint8_t inportb(std::uint16_t port) { return thePc().inPort(port); }

namespace at {
void locate(int row, int column) { locateOn(row, column); }  // INT 10h AH=02h, page 0
void startFrameSync() { thePc().frameSync = true; }
void endFrameSync() { thePc().frameSync = false; }
void waitFrame() { waitOneFrame(); }
void startKeySense(int) { thePc().keySense = true; }
int escHeld() {
    auto& pc = thePc();
    if (!pc.keySense) return 0;  // without the keyboard hook nothing keeps the map
    pc.poll(platform::InputKind::HeldKeys);
    return pc.keyboard().held(EscKey) ? 1 : 0;
}
void endKeySense() { thePc().keySense = false; }
std::uint16_t getCursorShape() { return thePc().cursorShape(); }
void setCursorShape(std::uint16_t shape) {
    // Sets the shape only when it differs from the present one.
    if (shape != thePc().cursorShape()) thePc().setCursorShape(shape);
}
void showSystemLine() {
    thePc().systemLine = true;
    prepareTextScreen();
}
void startTone(int frequency) {
    if (frequency <= 0) return;
    auto counter = timerCounter(platform::AtTimerClock, frequency);
    outportb(0x43, 0xB6);  // channel 2, low then high byte, square wave
    // The control word above announced two bytes, so low must go out before high.
    outportb(0x42, static_cast<std::uint8_t>(counter & 0xFF));
    outportb(0x42, static_cast<std::uint8_t>(counter >> 8));
    // Bits 0 and 1 open the timer's gate and the speaker; the port's other bits are kept.
    outportb(0x61, static_cast<std::uint8_t>(inportb(0x61) | 3));
}
void stopTone() { outportb(0x61, static_cast<std::uint8_t>(inportb(0x61) & ~3)); }
}  // namespace at

namespace pc98 {
void locate(int row, int column) { locateOn(row, column); }  // INT DCh CL=10h AH=03h
void startFrameSync() { thePc().frameSync = true; }
void endFrameSync() { thePc().frameSync = false; }
void waitFrame() { waitOneFrame(); }
void startKeySense(int) { thePc().keySense = true; }
int escHeld() {
    auto& pc = thePc();
    // Polling comes first so that the BIOS key map read next is up to date.
    pc.poll(platform::InputKind::HeldKeys);
    return pc.biosMemory()[platform::Pc::Pc98KeyStateByte] & 1;
}
void endKeySense() {
    thePc().keySense = false;
    // Keys typed during the sensing are dropped, so the next read does not get them.
    flushKeys();
}
void setBeeperFrequency(int hz) {
    if (hz <= 0) return;
    // The timer clock differs between PC-98 models, and a BIOS byte tells which one applies.
    long clock = platform::pc98TimerClockFor(thePc().biosMemory()[platform::Pc::Pc98ClockTypeByte]);
    auto counter = timerCounter(clock, hz);
    outportb(0x3FDB, static_cast<std::uint8_t>(counter & 0xFF));
    outportb(0x3FDB, static_cast<std::uint8_t>(counter >> 8));
}
void startGraphicsPlane() { thePc().graphicsPlane = true; }
void endGraphicsPlane() { thePc().graphicsPlane = false; }
}  // namespace pc98

}  // namespace tvk::machine
