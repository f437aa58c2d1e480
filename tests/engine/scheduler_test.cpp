/*
 * Drives the question scheduler through whole drills and through its separate steps, with an
 * emulated PC taking the console output. A small loop asks for the next question, answers it right
 * or wrong by plan, and feeds the new highest undone number back as the bound of the next search.
 * The done marks and that bound are shared state, so a list is sized and reset before questions
 * are marked. Orders of questions, the raw contents of the done list and the text put on screen
 * are all compared.
 */
#include "engine/scheduler.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "machine/console_output.h"
#include "support/emulated_pc.h"

namespace tvk::engine {
namespace {

// The scheduler's state outlives a test, so it is reset on both sides of each one; otherwise marks
// from one drill would count as done in the next.
struct SchedulerTest : ::testing::Test {
    test::EmulatedPc emu{platform::PcAtBit};
    void SetUp() override { resetScheduler(); }
    void TearDown() override { resetScheduler(); }
};

// Runs the drill loop's part: each question is asked, and done when it has no wrong picks
// left to make. `wrongTimes` says how many times a question is answered with a wrong pick.
std::vector<int> askOrder(int count, std::map<int, int> wrongTimes, std::vector<int>* highest = nullptr) {
    sizeDoneList(count);
    updateDoneList(0, -9, -9);
    highestUndone = count;
    int previous = 0;
    std::vector<int> order;
    // The cap ends the loop if the scheduler never finishes, so the test fails on a wrong order
    // instead of hanging.
    while (highestUndone != 0 && order.size() < 10'000) {
        int q = nextQuestion("          ", previous, highestUndone);
        order.push_back(q);
        previous = q;
        // A question missing from the map is inserted with 0 and so counts as answered right. The
        // map is a copy, so counting down leaves the caller's case unchanged.
        if (wrongTimes[q] > 0) {
            --wrongTimes[q];
        } else {
            highestUndone = updateDoneList(1, q, highestUndone);
        }
        if (highest) highest->push_back(highestUndone);
    }
    return order;
}

std::vector<int> ascending(int from, int to) {
    // `to` may be no lower than `from - 1`, which gives an empty list; a negative count would turn
    // into a huge size in the cast.
    std::vector<int> v(static_cast<std::size_t>(to - from + 1));
    std::iota(v.begin(), v.end(), from);
    return v;
}

std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(SchedulerTest, AnswerPatternsGiveTheirOrders) {
    struct Case {
        std::string pattern;
        int count;
        std::map<int, int> wrongTimes;
        std::vector<int> order;
    };
    // Wrong questions come back in ascending order once the cycle is through. With 2 wrong once
    // out of 5, marking 5 drops the bound to 2; the search after 5 wraps to 1, finds it done and
    // gives 2.
    const std::vector<Case> cases = {
        {"one question, clean", 1, {}, {1}},
        {"one question, wrong twice", 1, {{1, 2}}, {1, 1, 1}},
        {"all clean", 4, {}, {1, 2, 3, 4}},
        {"2 wrong once", 5, {{2, 1}}, {1, 2, 3, 4, 5, 2}},
        {"only 5 wrong", 5, {{5, 1}}, {1, 2, 3, 4, 5, 5}},
        {"1 and 5 wrong", 5, {{1, 1}, {5, 1}}, {1, 2, 3, 4, 5, 1, 5}},
        {"3 wrong three times", 3, {{3, 3}}, {1, 2, 3, 3, 3, 3}},
        {"2, 3 and 6 wrong", 6, {{2, 1}, {3, 1}, {6, 1}}, {1, 2, 3, 4, 5, 6, 2, 3, 6}},
        {"2 once, 4 twice", 5, {{2, 1}, {4, 2}}, {1, 2, 3, 4, 5, 2, 4, 4}},
        {"1 wrong in every cycle but the third", 3, {{1, 2}}, {1, 2, 3, 1, 1}},
        {"199 questions, the last wrong", 199, {{199, 1}}, join(ascending(1, 199), {199})},
        {"250 questions, 1 and 250 wrong", 250, {{1, 1}, {250, 1}}, join(ascending(1, 250), {1, 250})},
        {"250 questions, 230 wrong twice", 250, {{230, 2}}, join(ascending(1, 250), {230, 230})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(askOrder(c.count, c.wrongTimes), c.order) << c.pattern;
    }
}

TEST_F(SchedulerTest, WorkedExampleKeepsHighestUndoneAndDoneEntries) {
    std::vector<int> highest;
    EXPECT_EQ(askOrder(5, {{2, 1}}, &highest), (std::vector<int>{1, 2, 3, 4, 5, 2}));
    // One entry per question asked: the wrong pick on 2 keeps the bound at 5, marking 5 steps down
    // past 5, 4 and 3 to 2, and marking 2 leaves 0.
    EXPECT_EQ(highest, (std::vector<int>{5, 5, 5, 5, 2, 0}));
    // Slot 0 holds -999, the marks follow in the order of completion, and -9 is the first free
    // slot.
    std::vector<std::int16_t> head(DoneList.begin(), DoneList.begin() + 7);
    EXPECT_EQ(head, (std::vector<std::int16_t>{-999, 1, 3, 4, 5, 2, -9}));
}

TEST_F(SchedulerTest, MarkDoneReturnsTheHighestUndone) {
    sizeDoneList(5);
    updateDoneList(0, -9, -9);
    EXPECT_EQ(markDone(2, 5), 5) << "below the highest undone: unchanged";
    EXPECT_EQ(markDone(4, 5), 5);
    EXPECT_EQ(markDone(5, 5), 3) << "steps down past 5 and 4";
    EXPECT_EQ(markDone(3, 3), 1) << "and past 3 and 2";
    EXPECT_EQ(markDone(1, 1), 0) << "the last undone question";
    EXPECT_EQ(std::vector<std::int16_t>(DoneList.begin(), DoneList.begin() + 7),
              (std::vector<std::int16_t>{-999, 2, 4, 5, 3, 1, -9}));
}

TEST_F(SchedulerTest, UpdateDoneListResetsMarksOrIgnores) {
    sizeDoneList(3);
    EXPECT_EQ(updateDoneList(1, 3, 3), 2);
    // The 0 returned here does not mean that all is done: question 2 is still unmarked.
    EXPECT_EQ(updateDoneList(2, 2, 2), 0);
    EXPECT_EQ(updateDoneList(-1, 2, 2), 0);
    EXPECT_EQ(DoneList[1], 3);
    EXPECT_EQ(DoneList[2], -9) << "other operations store nothing";

    EXPECT_EQ(updateDoneList(0, -9, -9), 0);
    // Sizing for 3 questions still leaves 199 slots for marks, plus slot 0.
    ASSERT_EQ(DoneList.size(), 200u);
    EXPECT_EQ(DoneList[0], -999);
    for (std::size_t i = 1; i < DoneList.size(); ++i) ASSERT_EQ(DoneList[i], -9) << i;
}

TEST_F(SchedulerTest, DoneListHoldsEveryQuestionOfALargeFile) {
    sizeDoneList(500);
    updateDoneList(0, -9, -9);
    ASSERT_EQ(DoneList.size(), 501u);
    int highest = 500;
    // Going downwards, each mark hits the current bound and lowers it by one, so question 1 is
    // marked last and lands in slot 500.
    for (int q = 500; q >= 1; --q) highest = markDone(q, highest);
    EXPECT_EQ(highest, 0);
    EXPECT_EQ(DoneList[500], 1);
}

TEST_F(SchedulerTest, AListNotSizedForTheFileStillKeepsEveryMark) {
    updateDoneList(0, -9, -9);  // 199 slots
    highestUndone = 250;
    int previous = 0;
    std::vector<int> order;
    while (highestUndone != 0 && order.size() < 1000) {
        previous = nextQuestion("", previous, highestUndone);
        order.push_back(previous);
        highestUndone = updateDoneList(1, previous, highestUndone);
    }
    EXPECT_EQ(order, ascending(1, 250));
    // Slot 0 plus 250 marks: the list grew past its 199 slots. A dropped mark would leave its
    // question undone and bring it up again.
    EXPECT_EQ(DoneList.size(), 251u);
}

TEST_F(SchedulerTest, FindUndoneWrapsCyclically) {
    sizeDoneList(6);
    updateDoneList(0, -9, -9);
    // The returned bound can be ignored, since 6 stays undone and the bound remains 6.
    for (int q : {1, 2, 4}) markDone(q, 6);
    EXPECT_EQ(findUndone(1, 6), 3);
    EXPECT_EQ(findUndone(4, 6), 5);
    EXPECT_EQ(findUndone(7, 6), 3) << "past the bound wraps to 1";
    // The search includes its starting number, so an undone 3 is its own answer.
    EXPECT_EQ(findUndone(3, 3), 3);
    updateDoneList(0, -9, -9);
    EXPECT_EQ(findUndone(2, 1), 1) << "with one question, 2 wraps to 1";
}

TEST_F(SchedulerTest, NextQuestionBlanksItsFieldThenWritesTheText) {
    // A row full of X shows exactly which columns get overwritten. The escape sequence counts from
    // 1 and the screen reads below from 0, so row 8 here is row 7 there.
    machine::dosPrintf("\x1b[8;1H%s", std::string(80, 'X').c_str());
    sizeDoneList(5);
    updateDoneList(0, -9, -9);
    // After the last question of a cycle, on the way back to the first.
    EXPECT_EQ(nextQuestion("ab", 5, 5), 1);
    // The field is 31 columns wide from column 9: two for the text and 29 blanks, with the X on
    // both sides kept.
    std::string expected = std::string(9, 'X') + "ab" + std::string(29, ' ') + std::string(40, 'X');
    auto& screen = emu.pc->screen();
    std::string got;
    for (int c = 0; c < 80; ++c) got += static_cast<char>(screen.at(7, c).ch);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(screen.cursorRow, 7);
    // The cursor stays right behind the text, at 9 + 2, not at the end of the blanked field.
    EXPECT_EQ(screen.cursorCol, 11);
}

}  // namespace
}  // namespace tvk::engine
