#include "host/terminal/terminfo.h"

#include <term.h>
#include <unistd.h>

#include <string_view>

#include "host/core/two_languages.h"

namespace tvk::host {

TerminfoEntry readTerminfo(const char* term) {
    TerminfoEntry entry;
    if (!term || !*term) return entry;
    if (std::string_view(term) == "dumb") {  // the database may lack it, yet its name says what it is
        entry.refused = true;
        return entry;
    }
    int err = 0;
    entry.found = setupterm(term, STDOUT_FILENO, &err) == 0;
    if (entry.found) {
        const char* cup = tigetstr(const_cast<char*>("cup"));
        entry.placesCursor = cup && cup != reinterpret_cast<char*>(-1) && *cup;
        int colours = tigetnum(const_cast<char*>("colors"));
        entry.colours = colours >= 0 ? colours : -1;  // -2: not a number capability, as good as none
    } else {
        // refused: a hardcopy terminal (1); not found, generic, or no database at all (0, -1)
        entry.refused = err == 1;
    }
    if (cur_term) del_curterm(cur_term);  // a refused entry is loaded too
    return entry;
}

std::optional<std::string> terminalUnfit(const char* term, const TerminfoEntry& entry) {
    bool unfit = entry.found ? !entry.placesCursor : entry.refused;
    if (!unfit) return std::nullopt;
    std::string name = std::string("TERM=") + term;
    return inTwoLanguages(
        "この端末（" + name + "）はカーソルを動かせません。xterm などの端末エミュレーターで起動してください。",
        "this terminal (" + name + ") cannot place the cursor; run tvk in a terminal emulator such as xterm");
}

std::optional<int> terminfoColours(const TerminfoEntry& entry) {
    return entry.found ? std::optional(entry.colours) : std::nullopt;
}

std::optional<std::string> terminalUnfit(const char* term) { return terminalUnfit(term, readTerminfo(term)); }

std::optional<int> terminfoColours(const char* term) { return terminfoColours(readTerminfo(term)); }

}  // namespace tvk::host
