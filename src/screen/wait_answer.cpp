#include "screen/wait_answer.h"

#include "machine/console_output.h"
#include "machine/kit.h"
#include "machine/machine_mode.h"
#include "machine/mouse_services.h"
#include "machine/sjis.h"
#include "screen/drill_state.h"
#include "screen/frame_wait.h"
#include "screen/mouse_ops.h"
#include "screen/screen_layout.h"

namespace tvk::screen {

using namespace machine;

namespace {

constexpr int BoxWidth = 35;
constexpr int Pc98BoxHeight = 15;
constexpr int PcAtBoxHeight = 19;
constexpr int ClickPauseFrames = 10;

bool onPcAt() { return (MachineMode & PcAtBit) != 0; }

int escHeldHere() { return onPcAt() ? at::escHeld() : pc98::escHeld(); }

// A typed key folded into the choice keys: capitals for letters, and anything past the
// choice count onto the last digit or letter that the count allows.
int mapKey(int k) {
    if (k > 96) k -= 32;
    if (k < 49) k = 49;
    if (k < 58 && k - 48 > choiceCount) k = choiceCount + 48;
    if (k > 64 && k - 55 > choiceCount) k = choiceCount + 55;
    return k;
}

// The key of the first of the pickable boxes that holds the pointer, 0 when none does.
// Every comparison reads the pointer afresh, as the mouse may move meanwhile.
int hitKey(int (*pointerX)(), int (*pointerY)(), int boxHeight) {
    int pickable = choiceCount < ChoiceSlots ? choiceCount : ChoiceSlots;
    for (int i = 0; i < pickable; ++i) {
        const ChoiceBox& b = ChoiceTable[i];
        if (b.x < pointerX() && pointerX() < b.x + BoxWidth && b.y < pointerY() && pointerY() < b.y + boxHeight)
            return b.key;
    }
    return 0;
}

bool inNextSpot() {
    const ChoiceArea& a = choiceArea;
    return a.right <= mouseGetX() && mouseGetX() <= a.right + 2 && a.bottom <= mouseGetY() &&
           mouseGetY() <= a.bottom + 2;
}

void pauseAfterClick() { waitFrames(ClickPauseFrames); }

void showMissMessage() {
    locate(PromptRow, PromptColumn);
    putString(
        sjis("数字をｸﾘｯｸ!"
             "                       "));
}

}  // namespace

int waitAnswer() {
    flushKeys();
    for (;;) {
        if (escHeldHere()) return -1;

        // Only a key typed during this frame counts; older type-ahead is dropped.
        flushKeys();
        waitFrames(1);
        int k = pollKey();

        if (k > 32) {
            if (k == skipKey) return k;
            return mapKey(k);
        }
        if (k == 13) return 32;

        if ((MachineMode & Pc98Bit) && (pc98MouseButtons() & 1)) {
            int key = hitKey(pc98MouseX, pc98MouseY, Pc98BoxHeight);
            pauseAfterClick();
            if (key > 48) return key;
            showMissMessage();
        }

        if ((MachineMode & PcAtBit) && mouseGetButtons() == 1) {
            int key = hitKey(mouseGetX, mouseGetY, PcAtBoxHeight);
            pauseAfterClick();
            if (key > 48) return key;
            if (inNextSpot()) return 2;
            showMissMessage();
        }
    }
}

}  // namespace tvk::screen
