/*
 * Keeps the list of finished questions and picks the next one to ask. Entry 0 of DoneList is a
 * head, and marks fill the entries after it in the order they are made, up to the first free one.
 * markDone adds a mark and gives back the highest question still open, while nextQuestion searches
 * upward from the previous question and wraps at the bound.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "machine/console_output.h"

namespace tvk::engine {

using machine::dosPrintf;

std::vector<std::int16_t> DoneList(DoneListMinSlots + 1, 0);
int doneListSlots = DoneListMinSlots;
int highestUndone = 0;

namespace {
// Index of the first free entry; the list's size when it is full.
int firstFree() {
    auto it = std::find(DoneList.begin(), DoneList.end(), DoneListFree);
    return static_cast<int>(it - DoneList.begin());
}

// A last index past the list is clamped, so a full list can be searched too.
bool inEntries(int value, int first, int last) {
    last = std::min(last, static_cast<int>(DoneList.size()) - 1);
    for (int i = first; i <= last; ++i) {
        if (DoneList[static_cast<std::size_t>(i)] == value) return true;
    }
    return false;
}
}  // namespace

void sizeDoneList(int questionCount) { resetDoneList(std::max(DoneListMinSlots, questionCount)); }

int updateDoneList(int operation, int question, int bound) {
    switch (operation) {
    case 0: resetDoneList(doneListSlots); return 0;
    case 1: return markDone(question, bound);
    default: return 0;
    }
}

void resetDoneList(int slots) {
    doneListSlots = std::max(slots, 0);
    // One entry more than the slots, for the head.
    DoneList.assign(static_cast<std::size_t>(doneListSlots) + 1, DoneListFree);
    DoneList[0] = DoneListHead;
}

// Returns the highest question up to bound without a mark, or 0 when none is left: with 4 and 5
// marked and a bound of 5, it gives 3.
int markDone(int question, int bound) {
    int d = firstFree();
    // A list that was not sized for the file grows rather than lose a mark.
    if (d == static_cast<int>(DoneList.size())) {
        DoneList.push_back(DoneListFree);
        doneListSlots = d;
    }
    DoneList[static_cast<std::size_t>(d)] = static_cast<std::int16_t>(question);
    int c = bound;
    while (c > 0 && inEntries(c, 1, d)) --c;
    return c;
}

int nextQuestion(const char* text, int previous, int bound) {
    // Blanks the row first, so a shorter text leaves no tail of a longer one.
    dosPrintf("\x1b[%d;%dH%s", 8, 10, "                               ");
    dosPrintf("\x1b[%d;%dH%s", 8, 10, text);
    if (previous > bound) previous = 0;
    int candidate = previous + 1;
    if (bound != 1 && candidate > bound) candidate %= bound;
    return findUndone(candidate, bound);
}

// Needs an unmarked question within 1 to bound; otherwise the steps run out on a marked or
// out-of-range number. With bound 5, candidate 4 and 4 and 5 marked, it goes 4, 5, 6, wraps to 1
// and stays there. A bound of 1 is handled apart because a remainder by 1 would give 0.
int findUndone(int candidate, int bound) {
    int n = firstFree();
    for (int step = 0; step < bound + 1; ++step) {
        if (candidate > bound) candidate = bound == 1 ? 1 : candidate % bound;
        if (inEntries(candidate, 0, n - 1)) ++candidate;
    }
    return candidate;
}

void resetScheduler() {
    DoneList.assign(DoneListMinSlots + 1, 0);
    doneListSlots = DoneListMinSlots;
    highestUndone = 0;
}

}  // namespace tvk::engine
