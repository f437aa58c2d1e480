#include "engine/choice_layout.h"

#include <cstring>

#include "machine/console_output.h"
#include "machine/kit.h"
#include "machine/machine_mode.h"
#include "machine/mouse_services.h"
#include "screen/choice_keys.h"
#include "screen/drill_state.h"
#include "screen/mouse_ops.h"
#include "screen/screen_layout.h"

namespace tvk::engine {

using namespace machine;
using namespace screen;

namespace {

constexpr int FlowRightColumn = 70;  // label, text and two spaces end at or before it
constexpr int BoxWidth = 35;

int rowHeight() { return (MachineMode & PcAtBit) ? PcAtRowPixels : Pc98RowPixels; }

bool endsChoice(unsigned char b) { return b == delimiterChar || b == '\n' || b == '\0'; }

// Copies the choice text after the delimiter at p into entry i, cut to fit the entry without
// splitting a double-byte character. Returns the byte that ended the text.
const unsigned char* cutChoiceText(const unsigned char* p, int i) {
    char* text = choiceText[i];
    int n = 0;
    bool longer = false;
    for (++p; !endsChoice(*p); ++p) {
        if (n < ChoiceTextBytes) text[n++] = static_cast<char>(*p);
        else longer = true;
    }
    if (longer && isTrailByte(text, ChoiceTextBytes)) --n;
    text[n] = '\0';
    return p;
}

}  // namespace

void layoutChoices(int lastTextLine, int startColumn) {
    int row = 2 * lastTextLine + 8;
    int column = startColumn;
    int largestX = 0;
    int i = 0;
    const unsigned char* p = storeCursor + 1;

    for (;;) {
        p = cutChoiceText(p, i);
        int n = static_cast<int>(std::strlen(choiceText[i]));
        if (column + n + 5 > FlowRightColumn) {
            column = startColumn;
            ++row;
        }
        locate(row, column);
        ChoiceTable[i].x = static_cast<std::int16_t>(8 * column + 8);
        ChoiceTable[i].y = static_cast<std::int16_t>(row * rowHeight());
        if (ChoiceTable[i].x > largestX) largestX = ChoiceTable[i].x;

        ChoiceTable[i].key = choiceKey(i);
        if (i < 9) {
            dosPrintf("%2d.", i + 1);
        } else {
            dosPrintf(" %c.", ChoiceTable[i].key);
        }
        dosPrintf("\x1b[%dm", 36);
        putString(choiceText[i]);
        putString("  ");
        dosPrintf("\x1b[%dm", 0);
        column += n + 5;

        // Choices past the table's 25 entries are not shown: they could never be picked.
        if (*p != delimiterChar || i == ChoiceSlots - 1) break;
        ++i;
    }

    choiceArea.left = ChoiceTable[0].x;
    choiceArea.top = ChoiceTable[0].y;
    choiceArea.right = static_cast<std::int16_t>(largestX + BoxWidth);
    choiceArea.bottom = static_cast<std::int16_t>(ChoiceTable[i].y + rowHeight());

    const ChoiceArea& a = choiceArea;
    if (MachineMode & PcAtBit) {
        mouseSetRange(a.left, a.top, a.right, a.bottom - 1);
        mouseSetPosition(a.right, a.bottom);
    } else {
        pc98MouseSetRange(a.left, a.top, a.right, a.bottom);
        pc98MouseSetPosition(a.right, a.bottom);
    }

    // Old hit boxes of a longer question must not stay pickable.
    int pickable = choiceCount < ChoiceSlots ? choiceCount : ChoiceSlots;
    for (int j = i + 1; j < pickable; ++j) {
        ChoiceTable[j] = ChoiceBox{};
        choiceText[j][0] = '\0';
    }
}

void showChoiceLines(int lastTextLine, int startColumn) {
    int row = 2 * lastTextLine + 7;
    dosPrintf("\x1b[%dm", 32);

    if (MachineMode & PcAtBit) {
        mouseSetRange(638, 478, 639, 479);
        mouseSetPosition(639, 479);
    } else {
        pc98MouseSetRange(638, 398, 639, 399);
        pc98MouseSetPosition(639, 399);
    }

    while (isChoiceLine(storeCursor)) {
        locate(row, startColumn);
        const char* text = recordText(storeCursor);
        // A lone delimiter without its newline has no third byte: its record ends there.
        if (text[1] != '\0') putString(text + 2);
        storeCursor = nextRecord(storeCursor);
        ++row;
    }

    dosPrintf("\x1b[%dm", 0);
}

}  // namespace tvk::engine
