// The console fuzz target's seeds and finds, replayed against the screen's invariants.
#include <gtest/gtest.h>

#include "platform/console.h"
#include "support/emulated_pc.h"
#include "support/fuzz_console.h"
#include "support/fuzz_dos_name.h"
#include "support/fuzz_replay.h"

namespace tvk::platform {
namespace {

TEST(ConsoleFuzzInputs, LeaveASoundScreen) {
    auto inputs = test::fuzzInputs("console");
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs) EXPECT_EQ(test::runConsoleCase(input.bytes), "") << input.name;
}

#ifndef _WIN32  // the case rule of a file system that tells case apart; Windows's does not
TEST(DosNameFuzzInputs, FindNamesAsDosTakesThem) {
    auto inputs = test::fuzzInputs("dos_name");
    ASSERT_FALSE(inputs.empty());
    test::TempDir dir;
    for (const auto& input : inputs) EXPECT_EQ(test::runDosNameCase(dir.path, input.bytes), "") << input.name;
}
#endif

// A double-byte character at the last column of the row below the screen used to move the
// cursor one row further down, outside the 0..25 the BIOS cursor services report.
TEST(ConsoleFuzzInputs, DoubleByteBelowTheScreenKeepsTheCursorOnRow25) {
    TextScreen screen;
    Console console(screen);
    console.write("\x1b[25;80H\n\x82\xa0\x82\xa0");
    EXPECT_EQ(screen.cursorRow, TextScreen::Rows);
    console.write("\x1b[1;1HA");
    EXPECT_EQ(screen.at(0, 0).ch, 'A');
}

}  // namespace
}  // namespace tvk::platform
