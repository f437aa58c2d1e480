/*
 * Brings up the screen, graphics, key sensing and mouse of the machine MachineMode names, draws
 * the header, and takes it all down again. setUpScreen needs the options and the line store filled
 * first, since it decodes choiceCount and prints the title, the instruction and skipKey.
 * shutDownScreen ends the devices, and restoreConsole brings back the text cursor and the function
 * key or system line.
 */
#include "screen/screen_setup.h"

#include <cstring>
#include <string>

#include "machine/bgi.h"
#include "machine/console_output.h"
#include "machine/kit.h"
#include "machine/machine_mode.h"
#include "machine/mouse_services.h"
#include "machine/sjis.h"
#include "screen/clear_cells.h"
#include "screen/drill_state.h"
#include "screen/mouse_ops.h"

namespace tvk::screen {

using namespace machine;

int graphDriver = DETECT;
int graphMode = 0;

// clang-format off
const std::uint16_t ArrowCursorPattern[32] = {
    // outline
    0xF000, 0xFE00, 0xFF80, 0xFF00, 0x7E00, 0x7F00, 0x7F80, 0x37C0,
    0x23E0, 0x01C0, 0x0080, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    // body
    0x0000, 0x7000, 0x7E00, 0x7E00, 0x3C00, 0x3E00, 0x3700, 0x0380,
    0x01C0, 0x0080, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
};
// clang-format on

namespace {

// The text goes through putString, not the format, so a % in a title prints as it stands. The
// colour stays on afterwards; drawHeader ends with 0 to drop it.
void headerText(int colour, int row, int column, const char* text) {
    dosPrintf("\x1b[%dm", colour);
    locate(row, column);
    putString(text);
}

void reportNoMouse() {
    at::locate(20, 10);
    putString(sjis("マウスドライバーがありません。"));
    at::locate(21, 10);
    putString(sjis("このプログラムを起動する前に MOUSE<Enter> とﾀｲﾌﾟすると"));
    at::locate(22, 10);
    putString(sjis("マウスを使えるようになるでしょう!"));
    readKey();
    clearCells(5, 20, 79, 22);
}

}  // namespace

void drawHeader() {
    headerText(32, TitleRow, HeaderColumn, titleLine());
    // the buffer is fixed; never read past it, even when the loader filled it whole
    std::string instruction(instructionText, strnlen(instructionText, sizeof instructionText));
    headerText(36, InstructionRow, HeaderColumn, instruction.c_str());
    // The legend's three parts share row 3: this one takes columns 18 to 27, the skip key 31 to 43
    // and the ESC note 45 to 59, short of the panel at 64.
    headerText(31, 3, 18, sjis("正解: 削除"));
    dosPrintf("\x1b[%dm", 35);
    locate(3, 31);
    putChar('(');
    putChar(skipKey);
    putString(sjis(": スキップ)"));
    locate(3, 45);
    dosPrintf("\x1b[%dm", 34);
    putString(sjis("(ESC: 途中終了)"));
    dosPrintf("\x1b[%dm", 0);
}

void setUpScreen() {
    if (MachineMode & PcAtBit) {
        prepareTextScreen();
        clearScreen();
        registerbgidriver(DOSVGA_driver);
        detectgraph(&graphDriver, &graphMode);
        initgraph(&graphDriver, &graphMode, "..");
        at::startKeySense(0);
    } else {
        prepareTextScreen();
        clearScreen();
        pc98::startGraphicsPlane();
        pc98::startKeySense(0);
        hideFunctionKeyLine();
    }
    // Key mapping and box hits compare against choiceCount as a number, so the raw character is
    // decoded before any answer is awaited.
    decodeChoiceCount();
    if (MachineMode & PcAtBit) {
        mouseInstalled = mouseReset() != 0 ? 1 : 0;
        mouseShowCursor();
        if (!mouseInstalled) reportNoMouse();
    } else {
        pc98MouseStart(0, 7);
        pc98MouseSetCursor(0, 0, 6, 0, ArrowCursorPattern);
        pc98MouseShowCursor();
    }
    drawHeader();
}

void shutDownScreen() {
    if (MachineMode & PcAtBit) {
        closegraph();
        at::endKeySense();
        at::endFrameSync();
    } else {
        pc98MouseEnd();
        pc98::endGraphicsPlane();
        pc98::endKeySense();
        pc98::endFrameSync();
    }
    // The escape counts from 1, so this is row 22, column 0 on the layout's map.
    dosPrintf("\x1b[%d;%dH", 23, 1);
}

// On the PC/AT the cursor keeps its scan lines: a shape of 0x2607 becomes 0x0607.
void restoreConsole() {
    if (MachineMode & PcAtBit) {
        // bit 13 is the video BIOS's cursor-off bit
        at::setCursorShape(static_cast<std::uint16_t>(at::getCursorShape() & ~0x2000));
        at::showSystemLine();
    } else {
        showTextCursor();
        showFunctionKeyLine();
    }
}

void resetScreenSetup() {
    graphDriver = DETECT;
    graphMode = 0;
}

}  // namespace tvk::screen
