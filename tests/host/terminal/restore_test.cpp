/*
 * Checks the bytes that turn terminal modes on and those that hand the terminal back. The modes
 * that are on and the last row drawn are kept outside any object, so state passes from test to
 * test: each begins by leaving all modes, and those that note a row set it back to -2. Filling a
 * buffer with the leave bytes keeps the modes on, while leaving returns the same bytes and forgets
 * the modes.
 */
#include "host/terminal/restore.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace tvk::host {
namespace {

ModeSet modesOf(std::initializer_list<Mode> modes, int kittyFlags = 0) {
    ModeSet m;
    for (Mode mode : modes) m.set(mode);
    m.kittyFlags = kittyFlags;
    return m;
}

// What tvk turns on and the bytes that hand the terminal back, from the signal handler too.
TEST(TerminalRestore, LeaveBytesUndoEveryModeOn) {
    constexpr const char* Show = "\x1b[?25h";
    const struct {
        const char* name;
        ModeSet modes;
        // Counted from 0, while the terminal counts from 1: 9 gives \x1b[10H, then a new line, and
        // the rest is erased from there. -1 is a blank screen, erased from the top; -2 means
        // nothing was drawn, and nothing is erased.
        int lastRow;
        // Synchronized output adds no bytes here and yet is undone on leaving.
        std::string on;
        std::string leave;
    } cases[] = {
        {"nothing on, nothing drawn", modesOf({}), -2, "", std::string("\x1b[0m") + Show},
        {"nothing on, a blank screen", modesOf({}), -1, "", std::string("\x1b[0m\x1b[H\x1b[J") + Show},
        {"the mouse, rows drawn", modesOf({Mode::Mouse}), 9, "\x1b[?1000h\x1b[?1003h\x1b[?1006h",
         std::string("\x1b[?1006l\x1b[?1003l\x1b[?1000l\x1b[0m\x1b[10H\r\n\x1b[J") + Show},
        {"synchronized output", modesOf({Mode::Synchronized}), 23, "",
         std::string("\x1b[?2026l\x1b[0m\x1b[24H\r\n\x1b[J") + Show},
        {"kitty flags", modesOf({Mode::KittyKeys}, 31), -2, "\x1b[>31u", std::string("\x1b[<u\x1b[0m") + Show},
        {"mlterm widened", modesOf({Mode::MltermWide}), -2, "\x1b]5379;col_size_of_width_a=2\x07",
         std::string("\x1b]5379;col_size_of_width_a=1\x07\x1b[0m") + Show},
        {"all modes on", modesOf({Mode::Synchronized, Mode::Mouse, Mode::MltermWide, Mode::KittyKeys}, 1), 24,
         "\x1b[?1000h\x1b[?1003h\x1b[?1006h\x1b]5379;col_size_of_width_a=2\x07\x1b[>1u",
         std::string("\x1b[?2026l\x1b[?1006l\x1b[?1003l\x1b[?1000l\x1b]5379;col_size_of_width_a=1\x07\x1b[<u\x1b[0m"
                     "\x1b[25H\r\n\x1b[J") +
             Show},
    };
    for (const auto& c : cases) {
        terminal_restore::leaveModes();
        EXPECT_EQ(terminal_restore::setModes(c.modes), c.on) << c.name;
        terminal_restore::noteLastRow(c.lastRow);
        char buf[terminal_restore::LeaveBytesMax];
        std::size_t n = terminal_restore::leaveBytes(buf, sizeof buf);
        EXPECT_EQ(std::string(buf, n), c.leave) << c.name;
        EXPECT_EQ(buf[n], '\0') << c.name;
        EXPECT_EQ(terminal_restore::leaveModes(), c.leave) << c.name;
        // once handed back, a second restore (a signal during the hand-back) undoes nothing again
        EXPECT_EQ(terminal_restore::leaveModes().find("\x1b[<u"), std::string::npos) << c.name;
    }
    terminal_restore::noteLastRow(-2);
}

// After a stop by someone else the modes are set again; the kitty flags are not pushed twice.
TEST(TerminalRestore, ModesSetAgainDoNotStack) {
    terminal_restore::leaveModes();
    ModeSet all = modesOf({Mode::Synchronized, Mode::Mouse, Mode::MltermWide, Mode::KittyKeys}, 31);
    // The true marks modes being set again: the flags are set with = where a first time pushes
    // them with >, since leaving pops just one entry.
    EXPECT_EQ(terminal_restore::setModes(all, true),
              "\x1b[?1000h\x1b[?1003h\x1b[?1006h\x1b]5379;col_size_of_width_a=2\x07\x1b[=31u");
    for (const auto& m : Modes) EXPECT_TRUE(terminal_restore::modeOn(m.mode));
    terminal_restore::leaveModes();
    for (const auto& m : Modes) EXPECT_FALSE(terminal_restore::modeOn(m.mode));
}

// The handler writes into a buffer of fixed size: a short one is cut, never overrun.
TEST(TerminalRestore, LeaveBytesFitTheirBuffer) {
    terminal_restore::leaveModes();
    terminal_restore::setModes(modesOf({Mode::Synchronized, Mode::Mouse, Mode::MltermWide, Mode::KittyKeys}, 31));
    terminal_restore::noteLastRow(24);
    char big[terminal_restore::LeaveBytesMax];
    // A cut text fills the buffer to one less than its size, so a smaller result proves that every
    // mode and the row fit.
    EXPECT_LT(terminal_restore::leaveBytes(big, sizeof big), sizeof big - 1);
    char small[8];
    // Eight bytes hold seven of the text and the closing zero.
    EXPECT_EQ(terminal_restore::leaveBytes(small, sizeof small), sizeof small - 1);
    EXPECT_EQ(small[sizeof small - 1], '\0');
    terminal_restore::leaveModes();
    terminal_restore::noteLastRow(-2);
}

}  // namespace
}  // namespace tvk::host
