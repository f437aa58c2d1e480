// Clicks made while the drill is not looking at the mouse (its pauses, the start-up pause)
// count for nothing, as with a polled mouse driver; a click made while it polls still counts.
#include <gtest/gtest.h>

#include <string>

#include "engine/run_totals.h"
#include "host/core/sjis_text.h"
#include "support/drill_run.h"

namespace tvk::engine {
namespace {

using test::DrillRun;
using test::rowOf;

const std::string Header = "テスト\nlabel\n";
// Both questions lay out their choices alike: choice 1 at row 8, column 13, choice 2 at column 22.
const std::string OneQuestion = Header + "A _ B\n#x#y\n1\n";
const std::string TwoQuestions = Header + "A _ B\n#x#y\n1\nC _ D\n#x#y\n2\n";
constexpr int ChoiceRow = 8, Choice1 = 13, Choice2 = 22;
constexpr int DoubleClickFrames = 6;  // 100 ms between the clicks of a double-click

TEST(PauseClicks, ClicksDuringAPauseAreNotReplayedAsPicks) {
    struct Case {
        const char* what;
        std::uint16_t mode;
        const std::string& file;
        void (*script)(host::ScriptHost& s);
        int right, wrong;
    };
    // each script gives a click that came late a second to show before the next key
    const Case cases[] = {
        {"PC-98: a click 330 ms into the 50-frame pause after a right pick", platform::Pc98Bit, TwoQuestions,
         [](host::ScriptHost& s) { s.key('1').pauseFrames(20).click(ChoiceRow, Choice1).pauseSeconds(1).key('2'); }, 2,
         0},
        {"PC/AT: a double-click on a wrong choice is one wrong pick", platform::PcAtBit, OneQuestion,
         [](host::ScriptHost& s) {
             s.click(ChoiceRow, Choice2)
                 .pauseFrames(DoubleClickFrames)
                 .click(ChoiceRow, Choice2)
                 .pauseSeconds(1)
                 .keys("1\r1");
         },
         2, 1},
        {"PC-98: a double-click on a wrong choice is one wrong pick", platform::Pc98Bit, OneQuestion,
         [](host::ScriptHost& s) {
             s.click(ChoiceRow, Choice2)
                 .pauseFrames(DoubleClickFrames)
                 .click(ChoiceRow, Choice2)
                 .pauseSeconds(1)
                 .keys("1\r1");
         },
         2, 1},
        {"PC-98: a double-click on the right choice gives the next question nothing", platform::Pc98Bit, TwoQuestions,
         [](host::ScriptHost& s) {
             s.click(ChoiceRow, Choice1)
                 .pauseFrames(DoubleClickFrames)
                 .click(ChoiceRow, Choice1)
                 .pauseSeconds(1)
                 .key('2');
         },
         2, 0},
        {"a click during the start-up pause answers nothing", platform::PcAtBit, OneQuestion,
         [](host::ScriptHost& s) { s.pauseFrames(5).click(ChoiceRow, Choice2).pauseSeconds(1).key('1'); }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrillRun d(c.mode);
        d.problem(c.file);
        c.script(d.script());
        d.script().key('\r');  // the closing message
        // a click that came late off every box would show the miss message instead of a pick
        bool missed = false;
        d.script().onPresent = [&](const platform::ScreenView& v, std::int64_t) {
            missed = missed || host::cellGlyphUtf8(v.screen, 23, 45) == "数";
        };
        EXPECT_EQ(d.run({"Q", "-B0"}), 0);
        EXPECT_EQ(rightCount, c.right);
        EXPECT_EQ(wrongCount, c.wrong);
        EXPECT_FALSE(missed);
        EXPECT_TRUE(d.script().scriptDone());
    }
}

TEST(PauseClicks, ADoubleClickOnTheRightChoiceLeavesThePromptWaiting) {
    DrillRun d(platform::PcAtBit);
    d.problem(TwoQuestions);
    d.script()
        .click(ChoiceRow, Choice1)
        .pauseFrames(DoubleClickFrames)
        .click(ChoiceRow, Choice1)
        .pauseSeconds(1)
        .snap("after");
    d.script().key('\r').snap("second").keys("2\r");
    EXPECT_EQ(d.run({"Q", "-B0"}), 0);
    EXPECT_NE(rowOf(d.script().snapshot("after"), 23).find("で次へ"), std::string::npos)
        << d.script().snapshot("after");
    EXPECT_NE(rowOf(d.script().snapshot("second"), 5).find("C _ D"), std::string::npos)
        << d.script().snapshot("second");
    EXPECT_EQ(rightCount, 2);
    EXPECT_EQ(wrongCount, 0);
}

TEST(PauseClicks, AClickShorterThanAFrameWhileTheDrillPollsStillPicks) {
    for (std::uint16_t mode : {platform::PcAtBit, platform::Pc98Bit}) {
        SCOPED_TRACE(mode);
        DrillRun d(mode);
        d.problem(OneQuestion);
        // pressed and released within one frame, a second into the question
        d.script().pauseSeconds(1.0).click(ChoiceRow, Choice1).key('\r');
        EXPECT_EQ(d.run({"Q", "-B0"}), 0);
        EXPECT_EQ(rightCount, 1);
        EXPECT_EQ(wrongCount, 0);
    }
}

}  // namespace
}  // namespace tvk::engine
