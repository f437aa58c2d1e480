#pragma once
// The emulated PC: one per process, owning the state that DOS, the BIOS, the mouse drivers,
// the graphics library and the sound hardware kept, and talking to exactly one Host.
#include <array>
#include <cstdint>
#include <ctime>

#include "platform/console.h"
#include "platform/dos_file.h"
#include "platform/frame_clock.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sound_ports.h"
#include "platform/text_screen.h"

namespace tvk::platform {

// What a host shows: the screen and, while a mouse pointer is shown, its cell.
struct ScreenView {
    const TextScreen& screen;
    int pointerRow = -1;  // -1: no pointer shown
    int pointerCol = -1;
    std::uint16_t machineMode = 0;
};

class Pc {
public:
    // The drill rewrites nothing more often than this (the miss message, while a button is
    // held): a screen unchanged for longer while the program polls can change only by input.
    static constexpr int QuietFramesBeforeIdle = 11;
    // How far behind a frame wait may come back and still have the frames it overslept made up.
    static constexpr std::int64_t CatchUpMicros = 100'000;

    // Emulated BIOS work area bytes.
    static constexpr std::uint16_t Pc98ClockTypeByte = 0x0501;  // bit 7: 8 MHz family timer clock
    static constexpr std::uint16_t Pc98KeyStateByte = 0x052A;  // bit 0: ESC held

    explicit Pc(Host& host);
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    Host& host() { return host_; }
    TextScreen& screen() { return screen_; }
    Console& console() { return console_; }
    Keyboard& keyboard() { return keyboard_; }
    MouseDriver& mouseDriver() { return mouseDriver_; }
    Pc98Mouse& pc98Mouse() { return pc98Mouse_; }
    Graphics& graphics() { return graphics_; }
    DosFiles& files() { return files_; }
    std::array<std::uint8_t, 0x600>& biosMemory() { return bios_; }

    // Machine set at detection; decides the pointer geometry and which mouse the host moves.
    void setMachineMode(std::uint16_t mode) { machineMode_ = mode; }
    std::uint16_t machineMode() const { return machineMode_; }

    // Ports
    void outPort(std::uint16_t port, std::uint8_t value);
    std::uint8_t inPort(std::uint16_t port) const { return ports_.in(port); }
    double pc98TimerClock() const;

    // Video BIOS cursor shape; bit 13 hides the cursor.
    std::uint16_t cursorShape() const { return cursorShape_; }
    void setCursorShape(std::uint16_t shape);
    bool systemLine = true;  // DOS/V input-method line
    bool frameSync = false;  // per-frame interrupt installed
    bool keySense = false;  // held-key hook installed
    bool graphicsPlane = false;  // PC-98 graphics plane shown

    // Frames: the frame number now and a wait until the next frame begins. A frame in which
    // the program looked for keys or the mouse and found nothing ends as soon as input
    // arrives; any other frame keeps its full length.
    std::int64_t frameNow();
    void waitFrame();
    void waitForKey();  // blocks until the type-ahead holds a key
    void poll(InputKind kind);  // the program reads input of this kind
    // The program reads the mouse's buttons or position (INT 33h function 3, the PC-98 mouse
    // state). A press made while the program looks for input (it polls, frame by frame) is
    // kept for its next read; one made while it pauses or waits for a key is not.
    void readMouse();
    void flushKeys();
    void present();

    // Input from the host.
    void typeKey(std::uint8_t byte) { keyboard_.push(byte); }
    void setKeyHeld(std::uint8_t key, bool down);
    void movePointerToCell(int row, int col);
    void movePointerToPixel(int x, int y);
    void setButtons(std::uint16_t mask);

    ScreenView view() const;

private:
    enum class FrameReads { None, FoundNothing, FoundInput };

    Pointer& activePointer();
    bool inputFound(InputKind kind);
    void noteScreen(bool polling);
    bool nothingCanChange() const;

    Host& host_;
    TextScreen screen_;
    Console console_;
    Keyboard keyboard_;
    MouseDriver mouseDriver_;
    Pc98Mouse pc98Mouse_;
    Graphics graphics_;
    SoundPorts ports_;
    DosFiles files_;
    std::array<std::uint8_t, 0x600> bios_{};
    std::uint16_t machineMode_ = PcAtBit;
    std::uint16_t cursorShape_ = 0x0607;
    FrameClock frames_;
    FrameReads reads_ = FrameReads::None;  // what the looks for keys or mouse in this frame found
    std::int64_t timedOutAt_ = -1;  // deadline of the last frame wait, if it ran to it; else -1
    int quietFrames_ = 0;  // polling frames in a row on an unchanged screen
    TextScreen lastScreen_;
    int lastPointerRow_ = -1, lastPointerCol_ = -1;
    std::int64_t waits_ = 0;  // frame waits so far, a blocking key wait counting two
    bool lookingForInput_ = false;  // the program polls: in a frame wait that input may end, or a look
};

// The one Pc of the process, for the layers above, which call plain functions.
Pc& pc();
bool hasPc();

// Installs a Pc as the process's one for its lifetime.
class PcInstall {
public:
    explicit PcInstall(Pc& pc);
    ~PcInstall();
    PcInstall(const PcInstall&) = delete;
    PcInstall& operator=(const PcInstall&) = delete;
};

}  // namespace tvk::platform
