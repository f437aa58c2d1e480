/*
 * Runs setUpScreen, shutDownScreen and restoreConsole on an emulated PC and checks the header
 * text, the mouse report and the machine resources taken and given back. Drill prepares the
 * globals that setUpScreen reads, and a test may change one of them, such as skipKey or
 * choiceCount, before the call. The functions run in the order set-up, shut-down, restore. Most
 * tests build a new Drill per case, so no state carries over from one case to the next.
 */
#include "screen/screen_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "machine/console_output.h"
#include "machine/kit.h"
#include "machine/machine_mode.h"
#include "machine/sjis.h"
#include "screen/drill_state.h"
#include "screen/mouse_ops.h"
#include "support/emulated_pc.h"
#include "support/golden.h"

namespace tvk::screen {
namespace {

// The state a loaded drill leaves for the set-up: title, label and instruction line.
struct Drill {
    Drill(std::uint16_t mode, bool mouse = true, const std::string& title = "英語の練習 Lesson 1\n")
        : emu(mode, mouse) {
        machine::detectMachine();
        // The resets come before the texts are filled in below, as they would otherwise risk
        // wiping them. The emulated PC already exists here, so detectMachine sees the requested
        // mode.
        resetDrillState();
        resetScreenSetup();
        mouseInstalled = 0;
        LineStore.assign(LineStoreSize, 0);
        unsigned char* p = LineStore.data();
        for (const std::string& line : {std::string(machine::sjis(title.c_str())), std::string("Lesson 1\n")}) {
            *p = static_cast<unsigned char>(line.size() + 2);
            // A record is a length byte, the text and a closing zero, which assign() has already
            // put there. The length counts all three parts: the 9 bytes of "Lesson 1\n" give 11.
            // nextRecord steps on to where the next record goes.
            std::memcpy(p + 1, line.data(), line.size());
            p = nextRecord(p);
        }
        std::strcpy(instructionText, machine::sjis("正しいものを選択しなさい.\n"));
        emu.pc->frameSync = true;  // started by the start-up, ended here
    }
    std::string row(int r) const {
        std::istringstream lines(emu.host.screenText());
        std::string line;
        for (int i = 0; i <= r; ++i) std::getline(lines, line);
        return line;
    }
    platform::Pc& pc() { return *emu.pc; }
    test::EmulatedPc emu;
};

struct Form {
    const char* name;
    std::uint16_t mode;
};
// The third form has neither machine bit set. The resource test expects it to behave like the
// PC-98.
const Form Forms[] = {{"at", platform::PcAtBit}, {"pc98", platform::Pc98Bit}, {"other", 0x00}};

TEST(ScreenSetup, HeaderInItsPlacesAndColours) {
    for (const Form& f : {Forms[0], Forms[1]}) {
        SCOPED_TRACE(f.name);
        Drill d(f.mode);
        setUpScreen();
        test::expectGolden(std::string("hist_setup_header_") + f.name, d.emu.host.screenText());
        EXPECT_EQ(d.pc().console().colour(), 0);
    }
}

TEST(ScreenSetup, LegendShowsTheSkipKey) {
    for (char key : {'#', '@'}) {
        Drill d(platform::Pc98Bit);
        skipKey = key;
        setUpScreen();
        EXPECT_EQ(d.row(3), std::string(18, ' ') + "正解: 削除   (" + key + ": スキップ) (ESC: 途中終了)");
        // Full-width characters take two columns. The text before the bracket ends at column 30,
        // and "(#: スキップ)" is 4 + 8 + 1 = 13 columns wide, so it covers 31 to 43.
        for (int c = 31; c <= 43; ++c) EXPECT_EQ(d.pc().screen().at(3, c).colour, 35) << c;
    }
}

TEST(ScreenSetup, LongTitleRunsOnPastRowZero) {
    Drill d(platform::PcAtBit, true, std::string(100, 'T') + "\n");
    setUpScreen();
    // The title starts at column 5, so 75 of the 100 letters fill row 0 and the other 25 take
    // columns 0 to 24 of row 1.
    EXPECT_EQ(d.row(0), std::string(5, ' ') + std::string(75, 'T'));
    EXPECT_EQ(d.row(1), std::string(25, 'T'));
    EXPECT_EQ(d.pc().screen().at(1, 24).colour, 32);
}

TEST(ScreenSetup, ChoiceCountIsDecoded) {
    Drill d(platform::PcAtBit);
    // The count arrives as a digit character, and the set-up turns it into the number 9.
    choiceCount = '9';
    setUpScreen();
    EXPECT_EQ(choiceCount, 9);
}

TEST(ScreenSetup, MissingMouseDriverIsReportedUntilAKey) {
    {
        // With no key to come, the set-up stops in its wait, the message standing alone.
        Drill d(platform::PcAtBit, false);
        EXPECT_THROW(setUpScreen(), host::ScriptExhausted);
        test::expectGolden("hist_setup_no_mouse_message", d.emu.host.screenText());
    }
    // The block above has already destroyed its Drill, so only one emulated PC exists at a time.
    Drill d(platform::PcAtBit, false);
    d.emu.host.key('x');
    setUpScreen();
    EXPECT_TRUE(d.emu.host.scriptDone());
    EXPECT_EQ(mouseInstalled, 0);
    EXPECT_EQ(machine::pollKey(), 0);  // the key was taken
    // The message is gone from these rows once the key is taken, and the normal header follows.
    for (int r = 20; r <= 22; ++r) EXPECT_EQ(d.row(r), "") << r;
    EXPECT_EQ(d.row(0), "     英語の練習 Lesson 1");
}

TEST(ScreenSetup, MouseDriverFoundIsShown) {
    Drill d(platform::PcAtBit, true);
    setUpScreen();
    EXPECT_EQ(mouseInstalled, 1);
    EXPECT_TRUE(d.pc().mouseDriver().shown());
    EXPECT_EQ(d.row(20), "");
}

TEST(ScreenSetup, ResourcesAreTakenAndGivenBackOnEachForm) {
    for (const Form& f : Forms) {
        SCOPED_TRACE(f.name);
        Drill d(f.mode);
        bool at = f.mode & platform::PcAtBit;
        auto& pc = d.pc();
        setUpScreen();
        EXPECT_TRUE(pc.keySense);
        // PC/AT opens graphics and keeps the function key line. The other two forms turn on the
        // graphics plane and the PC-98 mouse, and hide that line.
        EXPECT_EQ(pc.graphics().open(), at);
        EXPECT_EQ(pc.graphicsPlane, !at);
        EXPECT_EQ(pc.screen().functionKeyLine, at);
        EXPECT_EQ(pc.pc98Mouse().shown(), !at);
        if (!at) {
            EXPECT_EQ(pc.pc98Mouse().outlineColour(), 6);
            EXPECT_EQ(pc.pc98Mouse().bodyColour(), 0);
        }

        shutDownScreen();
        EXPECT_FALSE(pc.keySense);
        EXPECT_FALSE(pc.frameSync);
        EXPECT_FALSE(pc.graphics().open());
        EXPECT_FALSE(pc.graphicsPlane);
        EXPECT_FALSE(pc.pc98Mouse().started());
        EXPECT_EQ(pc.mouseDriver().shown(), at);  // the driver is left alone
        EXPECT_EQ(pc.screen().cursorRow, 22);
        EXPECT_EQ(pc.screen().cursorCol, 0);

        // The cursor is first hidden in the way of each form, so that restoreConsole has something
        // to bring back.
        if (at) {
            pc.setCursorShape(0x2607);
        } else {
            machine::hideTextCursor();  // as the run sequence does on the PC-98 path
        }
        restoreConsole();
        EXPECT_TRUE(pc.screen().cursorVisible);
        EXPECT_TRUE(pc.screen().functionKeyLine);
    }
}

TEST(ScreenSetup, RestoreConsoleShowsTheAtCursorAndInputMethodLine) {
    for (std::uint16_t shape : {std::uint16_t{0x2607}, std::uint16_t{0x0607}, std::uint16_t{0x3F0D}}) {
        Drill d(platform::PcAtBit);
        d.pc().setCursorShape(shape);
        d.pc().systemLine = false;
        restoreConsole();
        // Bit 0x2000 of the shape hides the cursor, and only that bit may change: 0x3F0D becomes
        // 0x1F0D, while 0x0607 stays as it is.
        EXPECT_EQ(d.pc().cursorShape(), shape & ~0x2000);
        EXPECT_TRUE(d.pc().screen().cursorVisible);
        EXPECT_TRUE(d.pc().systemLine);
    }
}

}  // namespace
}  // namespace tvk::screen
