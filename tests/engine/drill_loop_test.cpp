/*
 * Plays whole drills on the emulated PC from a queued script of keys, pauses and screen snapshots,
 * after two tests that call the blank search directly. A script has to be queued before run(),
 * which uses it up; the tests then read the snapshots, the final screen, the history file and the
 * global counters that the run leaves behind. Screen rows and columns count from 0, and the
 * question's first text line is on row 5. A question with a wrong pick or a skip comes back later,
 * which is why many scripts answer the same question twice.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/blank_list.h"
#include "engine/drill_news.h"
#include "engine/run_totals.h"
#include "support/drill_run.h"

namespace tvk::engine {
namespace {

using test::colourRowOf;
using test::DrillRun;
using test::rowOf;

// Title line and label line, which a problem file needs before its first question; the label turns
// up again at the end of the history record.
const std::string Header = "テスト\nlabel\n";

// findBlanks stores a flat list of pairs, line number then column, where the column is the byte
// offset at which a run of underscores starts. In "two _ _ runs" the runs start at bytes 4 and 6.
TEST(BlankSearch, FindsRunStartsAndSkipsTrailBytes) {
    struct Case {
        std::string text;
        std::vector<std::int16_t> columns;
    };
    // clang-format off
    const Case cases[] = {
        {"__ at the start\n", {0}},
        {"a ___ run\n", {2}},
        {"two _ _ runs\n", {4, 6}},
        {"\x83\x5f" "x\n", {}},           // ダ: its second byte is an underscore
        {"\x83\x5f" "__ after\n", {}},    // the run right after it continues the raw underscore
        {"\x83\x5f" " __\n", {3}},
        {"\x82\xa0" "__\n", {2}},         // after あ the underscores are plain
    };
    // clang-format on
    for (const auto& c : cases) {
        BlankList blanks;
        // The 3 is an arbitrary line number, passed in only to see it come back as the first half
        // of every pair.
        findBlanks(c.text.c_str(), static_cast<int>(c.text.size()), 3, blanks);
        std::vector<std::int16_t> columns;
        for (std::size_t i = 0; i < blanks.size(); i += 2) {
            EXPECT_EQ(blanks[i], 3);
            columns.push_back(blanks[i + 1]);
        }
        EXPECT_EQ(columns, c.columns) << c.text;
    }
}

TEST(BlankSearch, HoldsMoreThan127Blanks) {
    std::string line;
    for (int i = 0; i < 100; ++i) line += "_ ";
    line += "\n";
    BlankList blanks;
    findBlanks(line.c_str(), static_cast<int>(line.size()), 0, blanks);
    // Appends to the same list, so the blanks of a question with several text lines end up in one
    // reading order.
    findBlanks(line.c_str(), static_cast<int>(line.size()), 1, blanks);
    EXPECT_EQ(blanks.size(), 400u);
    EXPECT_EQ(blanks[398], 1);
    EXPECT_EQ(blanks[399], 198);
}

TEST(DrillLoop, AsksBlanksInReadingOrder) {
    DrillRun d;
    d.problem(Header + "A _ B _\nC _\n#x#y#z\n1 2 3\n");
    d.script().keys("123").key('\r');
    EXPECT_EQ(d.run(), 0);
    EXPECT_EQ(rightCount, 3);
    EXPECT_EQ(wrongCount, 0);
    // A short question gets a margin of 10, so the blanks of "A _ B _" are at columns 12 and 16.
    // The next text line is two rows down, on row 7.
    EXPECT_EQ(rowOf(d.screen(), 5), "          A x B y");
    EXPECT_EQ(rowOf(d.screen(), 7), "          C z");
    // Five colour cells from column 12: the 2s are the written answers, the dots the plain text
    // between them.
    EXPECT_EQ(colourRowOf(d.screen(), 5).substr(12, 5), "2...2");
}

// The margin shrinks as the longest line grows: 10 up to 65 bytes, 5 from 66 to 73, and none from
// 74. The cases sit on both sides of each limit.
TEST(DrillLoop, MarginFollowsTheLongestLine) {
    struct Case {
        int length;  // bytes with the newline
        std::size_t margin;
    };
    for (auto c : {Case{74, 0}, Case{73, 5}, Case{66, 5}, Case{65, 10}, Case{64, 10}}) {
        DrillRun d;
        // One underscore, length - 2 letters and the newline add up to length. The blank comes
        // first, so its column on the screen is the margin itself.
        d.problem(Header + "_" + std::string(static_cast<std::size_t>(c.length - 2), 'x') + "\n#a#b\n1\n");
        d.script().snap("asked").key('1').key('\r');
        ASSERT_EQ(d.run(), 0);
        std::string row = rowOf(d.script().snapshot("asked"), 5);
        EXPECT_EQ(row.find('_'), c.margin) << c.length;
    }
}

TEST(DrillLoop, WrongChoiceIsShownThenErasedWithOneUnderscorePerByte) {
    DrillRun d;
    d.problem(Header + "A _ BC\n#apple#b\n2\n");
    // Choice 1 is wrong and is wiped again, and the same blank then takes choice 2. "apple" covers
    // five columns from 12 on, so five underscores replace it, over the B and C as well; the right
    // "b" then takes only the first of them.
    d.script().key('1').snap("erased").key('2').snap("right").key('\r');
    d.script().key('2').key('\r');  // the question comes back once more
    EXPECT_EQ(d.run(), 0);
    // "apple" overran the text after the blank; its underscores stay there
    EXPECT_EQ(rowOf(d.script().snapshot("erased"), 5), "          A _____");
    EXPECT_EQ(colourRowOf(d.script().snapshot("erased"), 5).substr(12, 5), "11111");
    EXPECT_EQ(rowOf(d.script().snapshot("right"), 5), "          A b____");
    EXPECT_EQ(colourRowOf(d.script().snapshot("right"), 5).substr(12, 5), "21111");
    EXPECT_EQ(rightCount, 2);
    EXPECT_EQ(wrongCount, 1);
}

// Free-form choices have no text of their own to write into the blank, so row 5 looks the same
// after a wrong and after a right pick.
TEST(DrillLoop, FreeFormWrongPickChangesOnlyFaceAndCounts) {
    DrillRun d;
    d.problem(Header + "Q _ end\n##1. a  2. b\n1\n");
    d.script().key('2').snap("wrong").key('1').key('\r').key('1').key('\r');
    EXPECT_EQ(d.run(), 0);
    const auto& s = d.script().snapshot("wrong");
    EXPECT_EQ(rowOf(s, 5), "          Q _ end");
    EXPECT_NE(rowOf(s, 4).find("(*_*)"), std::string::npos);
    EXPECT_EQ(rowOf(d.screen(), 5), "          Q _ end");
    EXPECT_EQ(rightCount, 2);
    EXPECT_EQ(wrongCount, 1);
}

TEST(DrillLoop, EnterIsScoredWrongAndWritesNothingIntoTheBlank) {
    DrillRun d;
    d.problem(Header + "A _ B\n#x#y\n1\n");
    // The first Enter answers the open blank and counts as a wrong pick; the later ones follow a
    // finished question and only move on. The wrong pick brings the question back, hence two right
    // picks.
    d.script().key('\r').snap("enter").key('1').key('\r').key('1').key('\r');
    EXPECT_EQ(d.run(), 0);
    EXPECT_EQ(rowOf(d.script().snapshot("enter"), 5), "          A _ B");
    EXPECT_NE(rowOf(d.script().snapshot("enter"), 4).find("(*_*)"), std::string::npos);
    EXPECT_EQ(wrongCount, 1);
    EXPECT_EQ(rightCount, 2);
}

TEST(DrillLoop, QuestionTimesAreLimitedToOneToThirtySecondsAndSummed) {
    // four slow questions count 30 s each, the quick ones 1 s each
    std::string file = Header;
    // Ten equal questions: the four slow ones count 4 * 30 = 120 seconds and the six quick ones 6,
    // which makes the 126 expected below.
    for (int i = 0; i < 10; ++i) file += "Q _\n#a#b\n1\n";
    DrillRun d;
    d.problem(file);
    for (int i = 0; i < 9; ++i) {
        if (i < 4) d.script().pauseSeconds(45);
        d.script().key('1').key('\r');
    }
    // Queued apart from the loop so that the snapshot falls while the tenth question is open. Its
    // own second is not added yet, so the screen shows 125 seconds, 2'05.
    d.script().snap("tenth").key('1').key('\r');
    EXPECT_EQ(d.run(), 0);
    EXPECT_NE(rowOf(d.script().snapshot("tenth"), 1).find("経過時間  2'05"), std::string::npos);
    EXPECT_EQ(totalSeconds, 126);
    EXPECT_NE(d.history().find(",126010010000010 label\r\n"), std::string::npos) << d.history();
}

TEST(DrillLoop, EscDuringSecondBlankQuitsWithPicksCountedAndNoHistory) {
    DrillRun d;
    d.problem(Header + "A _ B _\n#x#y\n1 2\nQ2 _\n#a#b\n1\n");
    // A wrong and then a right pick settle the first blank, and ESC comes while the second waits.
    // The picks stay counted, but the unfinished question adds no time and no record is written.
    d.script().key('2').key('1').escDown();
    EXPECT_EQ(d.run(), 0);
    EXPECT_EQ(rightCount, 1);
    EXPECT_EQ(wrongCount, 1);
    EXPECT_EQ(totalSeconds, 0);
    EXPECT_FALSE(d.hasHistory());
    EXPECT_NE(rowOf(d.screen(), 21).find("次は最後までがんばれ"), std::string::npos);
}

TEST(DrillLoop, SkippedQuestionComesBackAndLeavesTheTimeLineCyanOnPcAt) {
    DrillRun d;
    d.problem(Header + "Q1 _\n#a#b\n1\nQ2 _\n#a#b\n2\n");
    // On this machine a skip waits for Enter before the next question, and the skipped one returns
    // after Q2. Neither count is touched by the skip itself.
    d.script().key('#').snap("skipped").key('\r');
    d.script().key('2').key('\r');
    d.script().snap("again").key('1').key('\r');
    EXPECT_EQ(d.run(), 0);
    const auto& s = d.script().snapshot("skipped");
    EXPECT_EQ(colourRowOf(s, 1).substr(64, 4), "6666");
    EXPECT_NE(rowOf(d.script().snapshot("again"), 5).find("Q1"), std::string::npos);
    EXPECT_EQ(rightCount, 2);
    EXPECT_EQ(wrongCount, 0);
}

TEST(DrillLoop, SkipOnPc98GoesOnAtOnce) {
    DrillRun d(platform::Pc98Bit);
    d.problem(Header + "Q1 _\n#a#b\n1\nQ2 _\n#a#b\n2\n");
    // No Enter after the skip key, unlike the PC/AT test above: the snapshot right behind it
    // already has to show Q2.
    d.script().key('#').snap("next").key('2').key('1').key('\r');
    EXPECT_EQ(d.run(), 0);
    EXPECT_NE(rowOf(d.script().snapshot("next"), 5).find("Q2"), std::string::npos);
    EXPECT_EQ(rightCount, 2);
}

TEST(DrillLoop, SkipKeyThatIsAChoiceKeyOnlySkips) {
    DrillRun d;
    d.problem(Header + "Q _\n#a#b#c\n3\n");
    // Key 3 is both the right choice and, through -S3, the skip key. As skipping wins, the
    // question can never be answered and keeps coming back, so ESC has to end the run.
    d.script().key('3').key('\r').key('3').escDown();
    EXPECT_EQ(d.run({"Q", "-S3"}), 0);
    EXPECT_EQ(rightCount, 0);
    EXPECT_EQ(wrongCount, 0);
    EXPECT_FALSE(d.hasHistory());
}

TEST(DrillLoop, Pc98PausesAfterACleanQuestionAndPromptsAfterAWrongOne) {
    DrillRun d(platform::Pc98Bit);
    d.problem(Header + "Q1 _\n#a#b\n1\nQ2 _\n#a#b\n2\nQ3 _\n#a#b\n1\n");
    // Q2 gets a wrong pick, so it alone needs an Enter in mid-run and is asked again after Q3; the
    // four right picks are Q1, Q2, Q3 and Q2 once more.
    d.script().key('1');  // clean: 50 frames, no prompt
    d.script().key('1').key('2').snap("prompt").key('\r');
    d.script().key('1').key('2').key('\r');
    EXPECT_EQ(d.run(), 0);
    EXPECT_NE(rowOf(d.script().snapshot("prompt"), 23).find("ﾘﾀｰﾝ か ｸﾘｯｸ で次へ"), std::string::npos);
    EXPECT_EQ(rightCount, 4);
    EXPECT_EQ(wrongCount, 1);
}

TEST(DrillLoop, MachineWithNeitherBitGoesOnWithoutPauseOrPrompt) {
    DrillRun d(0x00);
    d.problem(Header + "Q1 _\n#a#b\n1\nQ2 _\n#a#b\n2\n");
    // No Enter between questions, not even after the wrong pick on Q1: the keys answer Q1 wrong,
    // Q1 right, Q2, then Q1 again.
    d.script().key('2').key('1').key('2').key('1').key('\r');
    EXPECT_EQ(d.run(), 0);
    EXPECT_EQ(rightCount, 3);
    EXPECT_EQ(wrongCount, 1);
}

TEST(DrillLoop, WrongPickBringsTheQuestionBackAfterTheCycle) {
    DrillRun d;
    d.problem(Header + "Q1 _\n#a#b\n1\nQ2 _\n#a#b\n2\nQ3 _\n#a#b\n1\n");
    d.script().key('1').key('\r');
    d.script().key('1').key('2').key('\r');  // Q2: one wrong pick
    d.script().key('1').key('\r');
    d.script().snap("back").key('2').key('\r');
    EXPECT_EQ(d.run(), 0);
    EXPECT_NE(rowOf(d.script().snapshot("back"), 5).find("Q2"), std::string::npos);
    // Only Q2 is left by then, so the remaining count on row 0 reads 1.
    EXPECT_NE(rowOf(d.script().snapshot("back"), 0).find("残    数     1"), std::string::npos);
    EXPECT_EQ(rightCount, 4);
    EXPECT_EQ(wrongCount, 1);
}

// What a screen reader is told: each question as it is shown, each pick with its choice's
// text, each question done with the questions left; the choices' lines have no text of one.
TEST(DrillNews, TellsEachQuestionPickAndProgress) {
    struct Told {
        DrillMoment moment;
        int key;
        std::string choice;
        int left;
        bool operator==(const Told&) const = default;
    };
    using M = DrillMoment;
    struct Case {
        std::string problem;
        std::string keys;
        std::vector<Told> told;
    };
    // In the first case no QuestionDone follows the first right pick, since the wrong pick before
    // it keeps the question in the drill; it is shown again and is done only after a clean pass.
    const Case cases[] = {
        {"A _\n#x#y\n1\n",
         "21\r1\r",
         {{M::QuestionShown, 0, "", 1},
          {M::PickWrong, '2', "y", 1},
          {M::PickRight, '1', "x", 1},
          {M::QuestionShown, 0, "", 1},
          {M::PickRight, '1', "x", 1},
          {M::QuestionDone, 0, "", 0}}},
        {"A _\n##1. x 2. y\n2\n",
         "2\r",
         {{M::QuestionShown, 0, "", 1}, {M::PickRight, '2', "", 1}, {M::QuestionDone, 0, "", 0}}},
    };
    for (const auto& c : cases) {
        std::vector<Told> told;
        // The global callback holds a reference to this round's local list, so it is set before
        // the run and cleared before the list goes away.
        drillNews = [&](const DrillNews& n) { told.push_back({n.moment, n.key, n.choice, n.questionsLeft}); };
        DrillRun d;
        d.problem(Header + c.problem);
        for (char k : c.keys) d.script().key(k);
        EXPECT_EQ(d.run(), 0);
        drillNews = nullptr;
        EXPECT_TRUE(told == c.told) << c.problem;
    }
}

}  // namespace
}  // namespace tvk::engine
