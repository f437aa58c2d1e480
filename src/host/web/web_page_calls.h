#pragma once
// What the page's script (web_library.js) does for the web host. The page's scripts take the
// constants below from page_facts.js, which src/app/web/page_facts.cpp writes from this file.
#include <cstdint>

extern "C" {
// Suspends the program until input comes or `micros` have passed (-1: until input comes).
void tvk_wait(double micros);
// Copies the input events that came, EventInts ints each (kind, key, row, col, buttons), into
// at most `capacity` ints (whole events); returns how many ints.
int tvk_take_input(int* events, int capacity);
// The screen's cells that changed since the last call (every cell at the first): their indices
// (row * 80 + column), their glyphs in UTF-8, each followed by 0x1F, and CellBytes bytes each
// (foreground and background as 256-colour entries, flags); and the pointer's cell.
void tvk_present(const char* glyphs, int glyphBytes, const std::uint16_t* changed, const std::uint8_t* cells, int count,
                 int pointerRow, int pointerCol);
void tvk_tone(double hz);
void tvk_bell();
// The bytes of the history file at `path` (drilllog.dat, drillq.dat) from `from` on were
// appended: into the browser's storage.
void tvk_keep_history(const char* path, double from);
}

namespace tvk::host::web_input {
// The kinds of events the page queues.
enum Kind { Key = 0, EscPress = 1, EscRepeat = 2, EscRelease = 3, Pointer = 4, HangUp = 5 };
constexpr int EventInts = 5;
constexpr int CellBytes = 3;
constexpr int CellFlagBlink = 1, CellFlagLead = 2, CellFlagTrail = 4;
}  // namespace tvk::host::web_input
