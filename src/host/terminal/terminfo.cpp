#include "host/terminal/terminfo.h"

#include <term.h>
#include <unistd.h>

#include <string_view>

#include "host/core/two_languages.h"

namespace tvk::host {

std::optional<std::string> terminalUnfit(const char* term) {
    if (!term || !*term) return std::nullopt;
    std::string name = std::string("TERM=") + term;
    std::string why = inTwoLanguages(
        "この端末（" + name + "）はカーソルを動かせません。xterm などの端末エミュレーターで起動してください。",
        "this terminal (" + name + ") cannot place the cursor; run tvk in a terminal emulator such as xterm");
    // the database may lack it, yet its name says what it is
    if (std::string_view(term) == "dumb") return why;
    int err = 0;
    bool found = setupterm(term, STDOUT_FILENO, &err) == 0;
    const char* cup = found ? tigetstr(const_cast<char*>("cup")) : nullptr;
    bool places = cup && cup != reinterpret_cast<char*>(-1) && *cup;
    if (cur_term) del_curterm(cur_term);  // a refused entry is loaded too
    if (found) return places ? std::nullopt : std::optional(why);
    // refused: a hardcopy terminal (1); not found, generic, or no database at all (0, -1)
    return err == 1 ? std::optional(why) : std::nullopt;
}

std::optional<int> terminfoColours(const char* term) {
    if (!term || !*term) return std::nullopt;
    int err = 0;
    if (setupterm(term, STDOUT_FILENO, &err) != 0) {
        if (cur_term) del_curterm(cur_term);
        return std::nullopt;
    }
    int colours = tigetnum(const_cast<char*>("colors"));
    del_curterm(cur_term);
    return colours >= 0 ? colours : -1;  // -2: not a number capability, as good as none
}

}  // namespace tvk::host
