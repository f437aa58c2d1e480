#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "host/core/terminal_encoding.h"
#include "host/core/vt_renderer.h"
#include "host/terminal/terminfo.h"

namespace tvk::host {
namespace {

TEST(TerminalType, TermsThatCannotPlaceTheCursorAreRefused) {
    struct Case {
        const char* term;
        bool unfit;
    };
    const Case cases[] = {
        {"dumb", true},  // Emacs shell, IDE consoles
        {"xterm", false}, {"vt100", false},
        {"linux", false}, {nullptr, false},  // unset, not in the database: given the benefit of the doubt
        {"", false},      {"no-such-terminal", false},
    };
    for (const auto& c : cases) {
        auto why = terminalUnfit(c.term);
        EXPECT_EQ(why.has_value(), c.unfit) << (c.term ? c.term : "(unset)");
        if (why) {
            std::string name = std::string("TERM=") + c.term;
            EXPECT_EQ(*why, "この端末（" + name +
                                "）はカーソルを動かせません。xterm などの端末エミュレーターで起動して"
                                "ください。\nthis terminal (" +
                                name + ") cannot place the cursor; run tvk in a terminal emulator such as xterm");
        }
    }
}

// A private database, read as the curses library reads it: a hardcopy, a screen without
// cursor addressing, generic entries, numbers of 32 bits, cancelled capabilities.
TEST(TerminalType, EntriesOfTheirOwn) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("tvk-terminfo-" + std::to_string(::getpid()));
    fs::create_directories(dir / "db");
    std::ofstream(dir / "src")
        << "tvk-paper|printing terminal, hc, cols#80, cr=\\r,\n"
           "tvk-glass|glass without addressing, cols#80, lines#24, clear=\\E[H\\E[2J,\n"
           "tvk-line|generic line, gn, cols#80,\n"
           "tvk-fine|addressing, cols#80, lines#24, cup=\\E[%i%p1%d;%p2%dH,\n"
           "tvk-gen-cup|generic that places and clears, gn, cup=\\E[%p1%d;%p2%dH, clear=\\E[2J,\n"
           "tvk-gen-home|generic that homes and clears, gn, cud1=^J, home=\\E[H, clear=\\E[2J,\n"
           "tvk-gen-nocl|generic that cannot clear, gn, cup=\\E[%p1%d;%p2%dH,\n"
           "tvk-gen-paper|generic hardcopy, gn, hc,\n"
           "tvk-paper-cup|hardcopy with addressing, hc, cup=\\E[%p1%d;%p2%dH, colors#8,\n"
           "tvk-empty-cup|addressing left empty, cup=, colors#8,\n"
           "tvk-wide|numbers of 32 bits, cup=\\E[%p1%d;%p2%dH, colors#0x1000000, pairs#0x10000,\n"
           "tvk-cancel|addressing cancelled, cup@, colors@, use=tvk-fine,\n";
    std::string tic = "tic -x -o '" + (dir / "db").string() + "' '" + (dir / "src").string() + "' 2>/dev/null";
    if (std::system(tic.c_str()) != 0) {
        fs::remove_all(dir);
        GTEST_SKIP() << "no tic to build a terminfo database";
    }
    std::ofstream(dir / "db" / "t" / "tvk-junk") << "not an entry";
    const struct {
        const char* term;
        bool unfit;
        std::optional<int> colours;
    } cases[] = {
        {"tvk-paper", true, std::nullopt},     {"tvk-glass", true, -1},
        {"tvk-line", false, std::nullopt},     {"tvk-fine", false, -1},
        {"tvk-gen-cup", true, std::nullopt},   {"tvk-gen-home", true, std::nullopt},
        {"tvk-gen-nocl", false, std::nullopt}, {"tvk-gen-paper", false, std::nullopt},
        {"tvk-paper-cup", true, std::nullopt}, {"tvk-empty-cup", true, 8},
        {"tvk-wide", false, 0x1000000},        {"tvk-cancel", true, -1},
        {"tvk-junk", false, std::nullopt},     {"t/tvk-fine", false, std::nullopt},  // a name, not a path
    };
    setenv("TERMINFO", (dir / "db").c_str(), 1);
    for (const auto& c : cases) {
        EXPECT_EQ(terminalUnfit(c.term).has_value(), c.unfit) << c.term;
        EXPECT_EQ(terminfoColours(c.term), c.colours) << c.term;
    }
    // the other places a database may be: TERMINFO_DIRS (an empty part is the system's), ~/.terminfo
    unsetenv("TERMINFO");
    EXPECT_EQ(terminfoColours("tvk-wide"), std::nullopt);
    setenv("TERMINFO_DIRS", (":" + (dir / "db").string()).c_str(), 1);
    EXPECT_EQ(terminfoColours("tvk-wide"), 0x1000000);
    EXPECT_EQ(terminfoColours("xterm-256color"), 256);
    unsetenv("TERMINFO_DIRS");
    fs::rename(dir / "db", dir / ".terminfo");
    const char* home = std::getenv("HOME");
    std::string savedHome = home ? home : "";
    setenv("HOME", dir.c_str(), 1);
    EXPECT_EQ(terminfoColours("tvk-wide"), 0x1000000);
    if (home) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
    fs::remove_all(dir);
}

// What the renderer writes for the PC/AT's blue legend "(ESC: ...)" in the terminals of
// Debian's terminfo: the colours each entry promises, bold for bright where there are eight,
// nothing but the reset where there are none.
TEST(TerminalType, ColoursAsTerminfoPromises) {
    const struct {
        const char* term;
        const char* colorterm;
        std::optional<int> colours;
        const char* sgr;
    } cases[] = {
        {"xterm-256color", "", 256, "\x1b[0;38;5;63;48;5;16m"},
        {"xterm-16color", "", 16, "\x1b[0;94;40m"},
        {"xterm", "", 8, "\x1b[0;1;34;40m"},  // Debian's xterm names itself so
        {"linux", "", 8, "\x1b[0;1;34;40m"},  // the console of a bare machine
        {"screen", "", 8, "\x1b[0;1;34;40m"},  // tmux and GNU screen by default
        {"screen", "truecolor", 8, "\x1b[0;38;5;63;48;5;16m"},
        {"vt100", "", -1, "\x1b[0m"},
        {"no-such-terminal", "", std::nullopt, "\x1b[0;38;5;63;48;5;16m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        ASSERT_EQ(terminfoColours(c.term), c.colours);
        GlyphEncoder glyphs("UTF-8");
        VtRenderer renderer(glyphs);
        renderer.setColours(ColourMode::Dos, false, colourDepthFor(terminfoColours(c.term), c.colorterm));
        platform::TextScreen screen;
        screen.cursorVisible = false;
        screen.putSingle(3, 45, '(', 34, false);
        std::string out = renderer.render(platform::ScreenView{screen});
        // the attributes in force where the '(' is written
        auto glyph = out.find('(');
        ASSERT_NE(glyph, std::string::npos);
        auto sgr = out.rfind("\x1b[0", glyph);
        EXPECT_EQ(out.substr(sgr, out.find('m', sgr) + 1 - sgr), c.sgr);
    }
}

}  // namespace
}  // namespace tvk::host
