// tvk_term_demo: a small program on the emulated PC for the end-to-end tests and the bench
// of the terminal host. It draws Shift-JIS text, half-width katakana and ambiguous-width
// symbols at known columns, and shows on row 10 what it reads: the last keys (hex), whether
// ESC is held, the pointer cell and buttons, and the cell of the last left press.
//
// Keys: q quits (status from --exit N, else 0); h hides or shows the cursor; a fills the
// screen with ASCII, j with kanji, b blanks it, c changes one cell, g writes a BEL. --bench leaves out the
// status row, so that only those changes reach the terminal; --blink adds a blinking sample.
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "host/core/open_host.h"
#include "machine/console_output.h"
#include "machine/kit.h"
#include "machine/machine_mode.h"
#include "machine/mouse_services.h"
#include "machine/sjis.h"
#include "platform/pc.h"

namespace {

using namespace tvk::machine;

bool pcAt() { return (MachineMode & PcAtBit) != 0; }

void drawSamples(bool blink) {
    clearScreen();
    dosPrintf("\x1b[1;1H%s", sjis("端末の確認"));
    dosPrintf("\x1b[3;1H%sABC", sjis("日本語"));
    dosPrintf("\x1b[4;1H%s|", sjis("ｶﾀｶﾅ"));
    dosPrintf("\x1b[5;1H%s|", sjis("□■○①"));
    dosPrintf("\x1b[6;1H\x1b[31mRED\x1b[0m \x1b[%dmBLINK\x1b[0m", blink ? 5 : 32);
}

void fill(bool kanji) {
    static const char* const rows[] = {"漢字", "学習", "練習", "問題"};
    for (int r = 0; r < 25; ++r) {
        std::string line;
        for (int c = 0; c < 80; c += kanji ? 4 : 1)
            line += kanji ? sjis(rows[(r + c / 4) % 4]) : std::string(1, static_cast<char>('!' + (r * 7 + c) % 90));
        dosPrintf("\x1b[%d;1H%s", r + 1, line.c_str());
    }
}

struct MouseState {
    int row = 0, col = 0, buttons = 0;
};

MouseState readMouse(bool driver) {
    MouseState m;
    if (pcAt()) {
        if (!driver) return m;
        Regs r{};
        r.ax = 3;
        int33(r);
        m = {r.dx / 19, r.cx / 8, r.bx};
    } else {
        m.buttons = pc98MouseButtons();
        m.col = pc98MouseX() / 8;
        m.row = pc98MouseY() / 16;
    }
    return m;
}

int demo(int exitStatus, bool bench, bool blink) {
    detectMachine();
    pcAt() ? at::startFrameSync() : pc98::startFrameSync();
    pcAt() ? at::startKeySense(0) : pc98::startKeySense(0);
    bool driver = false;
    if (pcAt()) {
        Regs r{};
        int33(r);
        driver = r.ax == 0xFFFF;
        if (driver) {
            r.ax = 1;
            int33(r);
        }
    } else {
        pc98MouseStart(7, 0);
        pc98MouseShowCursor();
    }
    drawSamples(blink);
    std::deque<int> lastKeys;
    int pressRow = -1, pressCol = -1, presses = 0, lastButtons = 0;
    bool cursorHidden = false;
    for (;;) {
        for (int k; (k = pollKey()) != 0;) {
            lastKeys.push_back(k);
            if (lastKeys.size() > 8) lastKeys.pop_front();
            if (k == 'q') goto done;
            if (k == 'h') {
                cursorHidden = !cursorHidden;
                if (pcAt()) at::setCursorShape(static_cast<std::uint16_t>(cursorHidden ? 0x2607 : 0x0607));
                else cursorHidden ? hideTextCursor() : showTextCursor();
            }
            if (k == 'a' || k == 'j') fill(k == 'j');
            if (k == 'b') clearScreen();
            if (k == 'g') dosPrintf("\a");
            if (k == 'c') {
                static bool flip = false;
                flip = !flip;
                dosPrintf("\x1b[15;11H%c", flip ? '#' : '*');
            }
        }
        int esc = pcAt() ? at::escHeld() : pc98::escHeld();
        MouseState m = readMouse(driver);
        if ((m.buttons & 1) && !(lastButtons & 1)) {
            pressRow = m.row;
            pressCol = m.col;
            ++presses;
        }
        lastButtons = m.buttons;
        std::string keys;
        for (int k : lastKeys) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X ", k);
            keys += hex;
        }
        if (!bench)
            dosPrintf("\x1b[11;1Hkeys:%-24s esc:%d mouse:%02d,%02d b%d press:%d,%d n%d ", keys.c_str(), esc, m.row,
                      m.col, m.buttons, pressRow, pressCol, presses);
        pcAt() ? at::locate(20, 5) : pc98::locate(20, 5);
        pcAt() ? at::waitFrame() : pc98::waitFrame();
    }
done:
    if (pcAt() && driver) {
        Regs r{};
        r.ax = 2;
        int33(r);
    } else if (!pcAt()) {
        pc98MouseEnd();
    }
    pcAt() ? at::endKeySense() : pc98::endKeySense();
    pcAt() ? at::endFrameSync() : pc98::endFrameSync();
    return exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    bool bench = false, blink = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--exit") == 0 && i + 1 < argc) status = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--bench") == 0) bench = true;
        if (std::strcmp(argv[i], "--blink") == 0) blink = true;
    }
    std::string whyNot;
    auto host = tvk::host::openHost(whyNot);
    if (!host) {
        std::fprintf(stderr, "tvk_term_demo: %s\n", whyNot.c_str());
        return 2;
    }
    return tvk::host::runOnPc(*host, [&](tvk::platform::Pc&) { return demo(status, bench, blink); });
}
