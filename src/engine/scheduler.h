#pragma once
// Which question comes next: ascending order, done questions never again, the others back
// in the next cycle until every one is done.
#include <cstdint>
#include <vector>

namespace tvk::engine {

constexpr std::int16_t DoneListHead = -999;  // entry 0, never a question number
constexpr std::int16_t DoneListFree = -9;  // every entry after the done questions
constexpr int DoneListMinSlots = 199;

// DoneList: entry 0 the head mark, then the done questions in the order they were marked,
// then free entries. It has doneListSlots + 1 entries; resetDoneList(slots) makes it so.
extern std::vector<std::int16_t> DoneList;
extern int doneListSlots;

// The highest question not yet done, 0 once the drill is complete; kept by the drill loop.
extern int highestUndone;

// Makes room for a file's questions before the run: max(199, questionCount) slots. A list
// left smaller grows as questions are marked.
void sizeDoneList(int questionCount);

// Operation 0 resets the list (all its slots), 1 marks a question done and returns the new
// highest undone question; any other operation does nothing. Both return 0 otherwise.
int updateDoneList(int operation, int question, int bound);
void resetDoneList(int slots);
int markDone(int question, int bound);
int nextQuestion(const char* text, int previous, int bound);
int findUndone(int candidate, int bound);

// Program-start values.
void resetScheduler();

}  // namespace tvk::engine
