#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/text_screen.h"

namespace tvk::platform {
namespace {

struct ConsoleFixture : ::testing::Test {
    TextScreen screen;
    Console con{screen};
    std::string rowText(int r) {
        std::string s;
        for (int c = 0; c < TextScreen::Cols; ++c) s += static_cast<char>(screen.at(r, c).ch);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
};

TEST_F(ConsoleFixture, CursorPositionIsOneBased) {
    con.write("\x1b[3;65HX");
    EXPECT_EQ(screen.at(2, 64).ch, 'X');
    EXPECT_EQ(screen.cursorRow, 2);
    EXPECT_EQ(screen.cursorCol, 65);
}

}  // namespace
}  // namespace tvk::platform
