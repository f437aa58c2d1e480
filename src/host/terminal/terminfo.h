#pragma once
// What TERM tells of the terminal, read from the terminfo database before anything is written
// to it.
#include <optional>
#include <string>

namespace tvk::host {

// What the entry of TERM holds, read once: each read opens and parses a file of the database.
struct TerminfoEntry {
    bool found = false;  // the database has it
    bool refused = false;  // a terminal the database or its name says cannot place the cursor
    bool placesCursor = false;
    int colours = -1;
};
TerminfoEntry readTerminfo(const char* term);
std::optional<std::string> terminalUnfit(const char* term, const TerminfoEntry& entry);
std::optional<int> terminfoColours(const TerminfoEntry& entry);

// Why the terminal named `term` cannot run tvk (in Japanese, then English) (it cannot place the cursor: "dumb", a
// hardcopy or an entry without cursor addressing); nothing when it can. A TERM unset, not
// in the database or generic ("unknown") gets the benefit of the doubt: tvk writes only
// ECMA-48 sequences, which the terminals of today follow.
std::optional<std::string> terminalUnfit(const char* term);

// How many colours the terminal named `term` draws (terminfo's `colors`; -1 where the entry
// names none, as vt100's); nothing when TERM is unset or not in the database.
std::optional<int> terminfoColours(const char* term);

}  // namespace tvk::host
