/*
 * Holds the drill's shared options, line store and choice table, and puts them back to their
 * starting values. The title and label are found by walking the packed records from the first
 * byte, each length byte giving the step to the next.
 */
#include "screen/drill_state.h"

#include <cstring>

namespace tvk::screen {

std::int16_t skipKey;
std::int16_t delimiterChar;
std::int16_t choiceCount;
std::int16_t beepEnabled;

std::vector<unsigned char> LineStore;
unsigned char* storeCursor = nullptr;
char instructionText[80];

ChoiceBox ChoiceTable[ChoiceSlots];
char choiceText[ChoiceSlots][ChoiceTextBytes + 1];
ChoiceArea choiceArea;

namespace {
const char* recordAt(int index) {
    if (LineStore.empty()) return "";
    unsigned char* p = LineStore.data();
    for (int i = 0; i < index; ++i) p = nextRecord(p);
    return recordText(p);
}
}  // namespace

const char* titleLine() { return recordAt(0); }
const char* labelLine() { return recordAt(1); }

// '7' gives 7, 'a' gives 10, and 'Z' gives 35, cut to 25. The result replaces its own input:
// decoded again, 7 would become -41 and end as 5.
void decodeChoiceCount() {
    int c = choiceCount;
    int value;
    if (c >= 'A' && c <= 'Z') {
        value = c - 55;
    } else if (c >= 'a' && c <= 'z') {
        value = c - 87;
    } else {
        value = c - 48;
    }
    if (value > 25) value = 25;
    if (value < 5) value = 5;
    choiceCount = static_cast<std::int16_t>(value);
}

void resetDrillState() {
    skipKey = '#';
    delimiterChar = '#';
    choiceCount = 5;
    beepEnabled = 1;
    LineStore.clear();
    LineStore.shrink_to_fit();
    storeCursor = nullptr;
    std::memset(instructionText, 0, sizeof instructionText);
    for (auto& b : ChoiceTable) b = ChoiceBox{};
    std::memset(choiceText, 0, sizeof choiceText);
    choiceArea = ChoiceArea{};
}

}  // namespace tvk::screen
