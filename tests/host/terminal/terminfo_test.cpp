#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/terminal/terminfo.h"

namespace tvk::host {
namespace {

TEST(TerminalType, TermsThatCannotPlaceTheCursorAreRefused) {
    struct Case {
        const char* term;
        bool unfit;
    };
    const Case cases[] = {
        {"dumb", true},           // Emacs shell, IDE consoles
        {"xterm", false},
        {"vt100", false},
        {"linux", false},
        {nullptr, false},         // unset, not in the database: given the benefit of the doubt
        {"", false},
        {"no-such-terminal", false},
    };
    for (const auto& c : cases) {
        auto why = terminalUnfit(c.term);
        EXPECT_EQ(why.has_value(), c.unfit) << (c.term ? c.term : "(unset)");
        if (why) {
            EXPECT_NE(why->find(std::string("TERM=") + c.term), std::string::npos) << *why;
        }
    }
}

TEST(TerminalType, EntriesOfTheirOwn) {
    // a private database: a hardcopy, a screen without cursor addressing, a generic line
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("tvk-terminfo-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "src") << "tvk-paper|printing terminal, hc, cols#80, cr=\\r,\n"
                                  "tvk-glass|glass without addressing, cols#80, lines#24, clear=\\E[H\\E[2J,\n"
                                  "tvk-line|generic line, gn, cols#80,\n"
                                  "tvk-fine|addressing, cols#80, lines#24, cup=\\E[%i%p1%d;%p2%dH,\n";
    std::string tic = "tic -o '" + dir.string() + "' '" + (dir / "src").string() + "' 2>/dev/null";
    if (std::system(tic.c_str()) != 0) {
        fs::remove_all(dir);
        GTEST_SKIP() << "no tic to build a terminfo database";
    }
    setenv("TERMINFO", dir.c_str(), 1);
    EXPECT_TRUE(terminalUnfit("tvk-paper"));
    EXPECT_TRUE(terminalUnfit("tvk-glass"));
    EXPECT_FALSE(terminalUnfit("tvk-line"));
    EXPECT_FALSE(terminalUnfit("tvk-fine"));
    unsetenv("TERMINFO");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tvk::host
