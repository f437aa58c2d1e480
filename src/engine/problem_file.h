#pragma once
// The problem file's loader and the readers of the line store it fills.
#include <vector>

#include "engine/load_fault.h"

namespace tvk::engine {

// Reads the problem file that startUp opened into the LineStore and closes it. Returns the
// question count, or 0 when the load failed (its message is on the screen where it has one).
int loadProblemFile();

// "メモリー不足です" where the loader shows its messages, drawn without taking memory of its own
// beyond what the console needs.
void showNoMemory();

// Puts storeCursor on the first text line of question n (1-based; n <= 1 gives question 1).
void seekQuestion(int n);
// The record seekQuestion would put it on, the cursor left where it is; nothing before a load.
const unsigned char* questionRecord(int n);

// Byte k of the current question's answer line, 0 past its text; storeCursor must stand on
// one of the question's choice lines and stays there.
int answerKeyFor(int k);
// The same for the question whose choice line this is, whatever storeCursor holds.
int answerKeyAt(const unsigned char* choiceLine, int k);

// What the loader did with each piece it read, in file order; the kept ones are the
// records of the LineStore, in the same order.
struct PieceRole {
    int lineNumber;
    bool kept;
    bool choice;  // its first byte is the delimiter
};
extern std::vector<PieceRole> pieceRoles;

// The refusal of the last load, when the file's text or shape caused it.
extern LoadFault loadFault;

// The shape check: the first fault, in file order, that would make the drill read past the
// stored questions, given the count of choice groups. Lesser problems pass.
LoadFault checkQuestionShape(const std::vector<PieceRole>& pieces, int count);

// Program-start values.
void resetProblemFile();

}  // namespace tvk::engine
