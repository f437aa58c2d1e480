#include "screen/wait_answer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "machine/machine_mode.h"
#include "machine/mouse_services.h"
#include "machine/sjis.h"
#include "screen/drill_state.h"
#include "support/emulated_pc.h"

namespace tvk::screen {
namespace {

using machine::Pc98Bit;
using machine::PcAtBit;

constexpr char Enter = '\r';

// The state waitAnswer reads, fresh for every case: two boxes on row 10 as the choice
// layout leaves them, the rest cleared, and the area's corner below them.
void prepare(test::EmulatedPc& emu, std::uint16_t mode, int count = 5) {
    machine::MachineMode = mode;
    resetDrillState();
    choiceCount = static_cast<std::int16_t>(count);
    const int h = (mode & PcAtBit) ? 19 : 16;
    ChoiceTable[0] = {104, static_cast<std::int16_t>(10 * h), '1'};
    ChoiceTable[1] = {192, static_cast<std::int16_t>(10 * h), '2'};
    choiceArea = {104, static_cast<std::int16_t>(10 * h), 419, static_cast<std::int16_t>(11 * h + h)};
    emu.pc->keySense = true;
    if (mode & Pc98Bit) machine::pc98MouseStart(0, 0);
}

std::string screenRow(const host::ScriptHost& host, int r) {
    std::istringstream in(host.screenText());
    std::string line;
    for (int i = 0; i <= r; ++i) std::getline(in, line);
    return line;
}

const std::string missMessage = "数字をｸﾘｯｸ!";

TEST(WaitAnswerKeys, MapsTypedKeysIntoTheChoiceRange) {
    struct Case {
        int choiceCount;
        std::string keys;  // typed one per frame
        int code;
    };
    // clang-format off
    const Case cases[] = {
        {5, "7", '5'},  {5, "9", '5'},   {5, "0", '1'},    {5, "!", '1'},    {5, "/", '1'},
        {5, "3", '3'},  {5, "b", '<'},   {5, ":", ':'},    {5, "@", '@'},    {5, "Z", '<'},
        {5, "\xff", '<'}, {5, "#", '#'},  // the default skip key
        {12, "c", 'C'}, {12, "d", 'C'},  {12, "Z", 'C'},   {12, "[", 'C'},   {12, "\xff", 'C'},
        {12, "9", '9'}, {12, "b", 'B'},  {12, "0", '1'},
        {5, "\t4", '4'}, {5, " 4", '4'}, {5, "\x1b" "4", '4'},  // Tab, space and ESC's own character answer nothing
        {5, "\r", 32},  {12, "\r", 32},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.choiceCount << " keys " << testing::PrintToString(c.keys));
        test::EmulatedPc emu(PcAtBit);
        prepare(emu, PcAtBit, c.choiceCount);
        emu.host.keys(c.keys);
        EXPECT_EQ(waitAnswer(), c.code);
        EXPECT_TRUE(emu.host.scriptDone());
    }
}

TEST(WaitAnswerKeys, SkipKeyIsComparedBeforeTheMapping) {
    test::EmulatedPc emu(PcAtBit);
    prepare(emu, PcAtBit);
    skipKey = 's';
    emu.host.keys("sS");
    EXPECT_EQ(waitAnswer(), 's');
    EXPECT_EQ(waitAnswer(), '<');  // 'S' is a letter past choice 5
}

TEST(WaitAnswerKeys, DropsKeysTypedBeforeTheCall) {
    test::EmulatedPc emu(PcAtBit);
    prepare(emu, PcAtBit);
    emu.pc->typeKey('1');
    emu.host.key('2');
    EXPECT_EQ(waitAnswer(), '2');
}

TEST(WaitAnswerKeys, QuitsWhileEscIsHeldOnBothForms) {
    for (std::uint16_t mode : {PcAtBit, Pc98Bit}) {
        SCOPED_TRACE(mode);
        test::EmulatedPc emu(mode);
        prepare(emu, mode);
        emu.host.escDown();
        EXPECT_EQ(waitAnswer(), -1);
        emu.host.escUp().key('3');
        EXPECT_EQ(waitAnswer(), '3');  // released: no longer a quit
    }
}

struct Click {
    int x, y;
    int code;  // 0: a miss, shown by the message, and the wait goes on
};

void expectClicks(std::uint16_t mode, const std::vector<Click>& clicks) {
    for (const Click& c : clicks) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        test::EmulatedPc emu(mode);
        prepare(emu, mode);
        for (int col = 0; col < 80; ++col) emu.pc->screen().putSingle(23, col, 'x', 0, false);
        emu.host.moveToPixel(c.x, c.y).press().release().key(Enter);
        if (c.code) {
            EXPECT_EQ(waitAnswer(), c.code);
            EXPECT_EQ(screenRow(emu.host, 23), std::string(80, 'x'));
        } else {
            EXPECT_EQ(waitAnswer(), 32);
            // 34 bytes over columns 45 to 78
            EXPECT_EQ(screenRow(emu.host, 23), std::string(45, 'x') + missMessage + std::string(23, ' ') + "x");
        }
    }
}

TEST(WaitAnswerClicks, PcAtBoxesAreStrictAnd19PixelsHigh) {
    // clang-format off
    expectClicks(PcAtBit, {
        {105, 191, '1'}, {138, 191, '1'}, {105, 208, '1'}, {193, 200, '2'},
        {104, 191, 0}, {139, 191, 0}, {105, 190, 0}, {105, 209, 0}, {300, 200, 0},
        // the nextSpot: (right, bottom) to (right + 2, bottom + 2), edges included
        {419, 228, 2}, {421, 230, 2}, {420, 229, 2},
        {418, 228, 0}, {419, 227, 0}, {422, 229, 0}, {420, 231, 0},
    });
}
// clang-format on

TEST(WaitAnswerClicks, Pc98BoxesAreStrictAnd15PixelsHighWithNoNextSpot) {
    // clang-format off
    expectClicks(Pc98Bit, {
        {105, 161, '1'}, {138, 161, '1'}, {105, 174, '1'}, {193, 170, '2'},
        {104, 161, 0}, {139, 161, 0}, {105, 160, 0}, {105, 175, 0},
        {419, 192, 0}, {420, 193, 0},
    });
}
// clang-format on

TEST(WaitAnswerClicks, OnlyTheLeftButtonClicks) {
    struct Case {
        std::uint16_t mode;
        bool driver;
        std::uint16_t buttons;
        int code;
    };
    const Case cases[] = {
        {PcAtBit, true, 1, '1'}, {PcAtBit, true, 3, 32},  // left and right together are no click
        {PcAtBit, true, 2, 32},  {PcAtBit, false, 1, 32},  // without a driver only keys count
        {Pc98Bit, true, 3, '1'}, {Pc98Bit, true, 2, 32},  // on PC-98 the left bit decides
        {0, true, 1, 32},  // a machine of neither kind reads no clicks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " buttons " << c.buttons);
        test::EmulatedPc emu(c.mode, c.driver);
        prepare(emu, c.mode);
        const int h = (c.mode & PcAtBit) ? 19 : 16;
        // Set directly: a machine that reads no clicks never asks for scripted mouse events.
        emu.pc->movePointerToPixel(110, 10 * h + 5);
        emu.pc->setButtons(c.buttons);
        emu.host.pauseFrames(30).key(Enter);
        EXPECT_EQ(waitAnswer(), c.code);
        EXPECT_EQ(screenRow(emu.host, 23), "");  // nothing took it for a missed click
    }
}

TEST(WaitAnswerClicks, AButtonHeldCountsAgainAfterTheClickPause) {
    for (std::uint16_t mode : {PcAtBit, Pc98Bit}) {
        SCOPED_TRACE(mode);
        test::EmulatedPc emu(mode);
        prepare(emu, mode);
        const int h = (mode & PcAtBit) ? 19 : 16;
        emu.host.moveToPixel(110, 10 * h + 5).press();
        EXPECT_EQ(waitAnswer(), '1');
        double first = emu.host.frames();
        EXPECT_EQ(waitAnswer(), '1');
        EXPECT_EQ(std::lround(emu.host.frames() - first), 11);  // one pass, then the 10-frame pause
    }
}

// Records each frame at which the miss message stands on the screen, and wipes it, so
// that every new write of it is seen.
struct MissWatch : host::ScriptHost {
    platform::Pc* pc = nullptr;
    std::vector<double> shownAt;
    void present(const platform::ScreenView& view) override {
        ScriptHost::present(view);
        if (!pc || pc->screen().at(23, 45).ch == ' ') return;
        shownAt.push_back(frames());
        for (int col = 45; col < 79; ++col) pc->screen().blank(23, col);
    }
};

TEST(WaitAnswerClicks, MissMessageRepeatsWhileTheButtonStaysDown) {
    MissWatch host;
    host.machine(PcAtBit);
    platform::Pc pc(host);
    platform::PcInstall install(pc);
    pc.setMachineMode(PcAtBit);
    host.pc = &pc;
    machine::MachineMode = PcAtBit;
    resetDrillState();
    ChoiceTable[0] = {104, 190, '1'};

    host.moveToPixel(300, 300).press().pauseFrames(60).release().key(Enter);
    EXPECT_EQ(waitAnswer(), 32);
    ASSERT_GE(host.shownAt.size(), 5u);
    for (std::size_t i = 1; i < host.shownAt.size(); ++i)
        EXPECT_EQ(std::lround(host.shownAt[i] - host.shownAt[i - 1]), 11);
}

}  // namespace
}  // namespace tvk::screen
