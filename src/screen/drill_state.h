#pragma once
// The drill's module-level state that both the engine and the screen routines read:
// the options, the line store, and the choice table with its area. It lives here, at the
// lower of the two layers, so that the screen routines read it without calling upward.
#include <cstdint>
#include <vector>

#include "screen/screen_layout.h"

namespace tvk::screen {

// DrillOptions: defaults hold from program start until an option or a directive
// changes them.
extern std::int16_t skipKey;
extern std::int16_t delimiterChar;
extern std::int16_t choiceCount;  // a raw character until decodeChoiceCount makes it 5..25
extern std::int16_t beepEnabled;

// LineStore: records of a length byte (n + 2), n bytes of text and a NUL, packed from the
// first byte of one block of LineStoreSize bytes that the loader obtains once.
constexpr int LineStoreSize = 20000;
extern std::vector<unsigned char> LineStore;
extern unsigned char* storeCursor;  // the length byte of the current record
extern char instructionText[80];

inline char* recordText(unsigned char* record) { return reinterpret_cast<char*>(record + 1); }
inline unsigned char* nextRecord(unsigned char* record) { return record + *record; }
// A choice line: its text begins with the delimiter, the byte read as 0..255.
inline bool isChoiceLine(const unsigned char* record) { return record[1] == delimiterChar; }
const char* titleLine();  // the text of the first kept line
const char* labelLine();  // the text of the second

// ChoiceTable: hit boxes and texts of the current numbered question, as parallel arrays.
constexpr int ChoiceSlots = 25;
struct ChoiceBox {
    std::int16_t x = 0;  // left edge in pixels: 8 x (label column + 1)
    std::int16_t y = 0;  // top edge: label row x row height
    std::int16_t key = 0;  // '1'..'9', 'A'..'P'; 0 when cleared
};
extern ChoiceBox ChoiceTable[ChoiceSlots];
extern char choiceText[ChoiceSlots][ChoiceTextBytes + 1];

struct ChoiceArea {
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
};
extern ChoiceArea choiceArea;

// Turns the choice-count character into a number 5..25, once, during screen set-up.
void decodeChoiceCount();

// Program-start values, so that a run in the same process starts as a fresh program.
void resetDrillState();

}  // namespace tvk::screen
