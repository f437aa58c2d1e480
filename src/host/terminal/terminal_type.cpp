#include "host/terminal/terminal_type.h"

#include <term.h>
#include <unistd.h>

#include <string_view>

namespace tvk::host {

std::optional<std::string> terminalUnfit(const char* term) {
    if (!term || !*term) return std::nullopt;
    std::string why = std::string("this terminal (TERM=") + term + ") cannot place the cursor";
    // the database may lack it, yet its name says what it is
    if (std::string_view(term) == "dumb") return why;
    int err = 0;
    if (setupterm(term, STDOUT_FILENO, &err) != 0) {  // not found, or not fit for screens
        if (err == 1) return why;  // a hardcopy terminal
        return std::nullopt;       // not found, generic, or no database at all
    }
    const char* cup = tigetstr(const_cast<char*>("cup"));
    bool places = cup && cup != reinterpret_cast<char*>(-1) && *cup;
    del_curterm(cur_term);
    if (!places) return why;
    return std::nullopt;
}

}  // namespace tvk::host
