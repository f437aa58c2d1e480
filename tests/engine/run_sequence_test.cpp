#include <gtest/gtest.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/history.h"
#include "engine/run_sequence.h"
#include "engine/run_totals.h"
#include "support/drill_run.h"
#include "support/golden.h"

namespace tvk::engine {
namespace {

#ifndef SIGHUP
constexpr int SIGHUP = 1;  // what the console host ends with when its window closes, as on Linux
#endif

using test::DrillRun;
using test::expectGolden;
using test::rowOf;

const std::string TwoQuestions =
    "// comment\n"
    "/Tテスト問題です。\n"
    "タイトル　テスト\n"
    "lesson-1\n"
    "「山」の読みは ____ です。\n"
    "#やま#かわ#うみ\n"
    "1\n"
    "わたし ____ 学生です。\n"
    "#は#を#に\n"
    "1\n";

// A run with a wrong pick, a skip and a mouse pick; the prompts between questions take Enter.
void scriptWholeRun(host::ScriptHost& s, bool pcAt) {
    auto next = [&] {
        if (pcAt) s.key('\r');
    };
    s.snap("header").key('2').snap("wrong").key('1').snap("right");
    s.key('\r');  // the prompt after a question with a wrong pick, on both forms
    s.key('#');  // skip the second question
    next();
    // the first question again, picked with the mouse on its first choice (label at row 8, column 12)
    s.pauseFrames(2).moveToCell(8, 14).press().pauseFrames(1).release();
    next();
    s.key('1').snap("closing").key('\r');
}

class WholeRun : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(WholeRun, CompletesWithHistoryAndShowsItsSumsAtTheNextStart) {
    bool pcAt = GetParam() == platform::PcAtBit;
    std::string form = pcAt ? "at" : "pc98";
    DrillRun d(GetParam());
    d.problem(TwoQuestions);
    scriptWholeRun(d.script(), pcAt);
    EXPECT_EQ(d.run(), 0);
    EXPECT_EQ(rightCount, 3);
    EXPECT_EQ(wrongCount, 1);
    for (const char* name : {"header", "wrong", "right", "closing"})
        expectGolden("run_" + form + "_" + name, d.script().snapshot(name));

    // one record: start, end, seconds, 2 questions, 3 right, 1 wrong, 2 cells, the label
    std::string record = d.history();
    ASSERT_EQ(record.size(), 44u) << record;
    EXPECT_EQ(record.substr(0, 18), " 3 3 9 7, 3 3 9 7,");
    EXPECT_EQ(record.substr(21), "002003001002 lesson-1\r\n");
    int seconds = std::stoi(record.substr(18, 3));
    EXPECT_GT(seconds, 0);

    // beside it, the run's questions under the same dates and label: question 1 with its wrong
    // pick, question 2 with none (a skip is none), their times adding up to the record's
    std::smatch m;
    std::string questions = d.questions();
    ASSERT_TRUE(std::regex_match(questions, m, std::regex(R"( 3 3 9 7, 3 3 9 7,002 1/2/(\d+) 2//(\d+) lesson-1\r\n)")))
        << questions;
    EXPECT_EQ(std::stoi(m[1]) + std::stoi(m[2]), seconds);

    // the next start shows what the first left behind
    DrillRun again(GetParam());
    std::filesystem::copy_file(d.dir.path / "drilllog.dat", again.dir.path / "drilllog.dat");
    again.problem(TwoQuestions);
    again.script().snap("panel").escDown();
    EXPECT_EQ(again.run(), 0);
    const auto& panel = again.script().snapshot("panel");
    char speed[32];
    std::snprintf(speed, sizeof speed, "平均速度 %5.1f", 3 * 60.0 / seconds);
    EXPECT_NE(rowOf(panel, 2).find("累積時間  0:00"), std::string::npos) << panel;
    EXPECT_NE(rowOf(panel, 3).find("正 解 率  75.0"), std::string::npos) << panel;
    EXPECT_NE(rowOf(panel, 4).find(speed), std::string::npos) << panel;
    EXPECT_EQ(again.history(), record);  // the quit run added nothing
}

INSTANTIATE_TEST_SUITE_P(BothForms, WholeRun, ::testing::Values(platform::PcAtBit, platform::Pc98Bit),
                         [](const auto& info) { return info.param == platform::PcAtBit ? "PcAt" : "Pc98"; });

TEST(RunSequence, QuitShowsGiveUpAndTheClosingWaitEndsWhileEscIsHeld) {
    DrillRun d;
    d.problem(TwoQuestions);
    d.script().escDown();  // still held when the closing wait begins
    EXPECT_EQ(d.run(), 0);
    EXPECT_FALSE(d.hasHistory());
    std::string screen = d.screen();
    EXPECT_NE(rowOf(screen, 21).find("次は最後までがんばれ！　 (・_・)/ ﾔﾙｿﾞ!"), std::string::npos) << screen;
    EXPECT_EQ(rowOf(screen, 21).find("□"), std::string::npos);  // the bar was blanked first
    EXPECT_EQ(d.emu.pc->screen().cursorRow, 22);
    EXPECT_TRUE(d.emu.pc->screen().cursorVisible);
}

TEST(RunSequence, StartTimeIsTakenAfterTheMouseMessageAndItsKey) {
    DrillRun d(platform::PcAtBit, false);
    d.problem(TwoQuestions);
    d.script().pauseSeconds(180).key(' ');  // the learner reads the no-mouse message for 3 minutes
    d.script().keys("1\r1\r");
    EXPECT_EQ(d.run(), 0);
    EXPECT_EQ(d.history().substr(0, 9), " 3 3 910,") << d.history();
}

TEST(RunSequence, FailedAppendShowsTheMessageExitsOneAndStillRestoresTheConsole) {
    DrillRun d;
    d.problem(TwoQuestions);
    d.writeFile("drilllog.dat", "old line\r\n");
    d.emu.pc->files().setWriteFault(true);
    d.script().keys("1\r1\r");
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(d.history(), "old line\r\n");
    EXPECT_NE(rowOf(d.screen(), 21).find("ファイルが開けません"), std::string::npos);
    EXPECT_TRUE(d.emu.pc->screen().cursorVisible);
    EXPECT_TRUE(d.emu.pc->systemLine);
    // the question line is not written without its run and goes to the learner with the record
    EXPECT_FALSE(std::filesystem::exists(d.dir.path / "drillq.dat"));
    EXPECT_EQ(lostQuestions.text.substr(0, 18), lostRecord.text.substr(0, 18));
    EXPECT_EQ(lostQuestions.error, 0);
}

// The history takes the run but the question file cannot: named before the first question,
// and at the end on the closing line, with exit status 1 and the line kept for the learner.
TEST(RunSequence, AQuestionFileThatCannotBeWrittenIsNamedAndItsLineKept) {
    DrillRun d;
    d.problem(TwoQuestions);
    std::filesystem::create_directory(d.dir.path / "drillq.dat");
    d.script().snap("warned").key(' ').keys("1\r1\r");
    EXPECT_EQ(d.run(), 1);
    EXPECT_NE(d.script().snapshot("warned").find("drillq.dat に学習の記録を書き込めません"), std::string::npos)
        << d.script().snapshot("warned");
    EXPECT_EQ(d.history().substr(21), "002002000002 lesson-1\r\n");
    EXPECT_NE(rowOf(d.screen(), 21).find("ファイルが開けません drillq.dat"), std::string::npos) << d.screen();
    EXPECT_NE(lostQuestions.error, 0);
    EXPECT_TRUE(lostQuestions.text.ends_with("002 1//1 2//1 lesson-1\n")) << lostQuestions.text;
}

// Each wrong pick's key, Enter as '-', up to nine of them and a '+' for more.
TEST(RunSequence, TheQuestionLineKeepsTheFirstWrongKeysAndMarksMore) {
    DrillRun d;
    d.problem(TwoQuestions);
    d.script().keys("\r2323232323").keys("1\r").keys("1\r").keys("1\r");
    EXPECT_EQ(d.run(), 0);
    EXPECT_NE(d.history().find("002003011002 lesson-1"), std::string::npos) << d.history();
    EXPECT_TRUE(std::regex_match(d.questions(), std::regex(R"(.{18}002 1/-23232323\+/\d+ 2//\d+ lesson-1\r\n)")))
        << d.questions();
}

// The window closed, or a signal came, at the closing message: a completed run is recorded
// with its end taken then; a quit run, or one ended before its close, is not.
TEST(RunSequence, EndedAtTheClosingMessageACompletedRunIsStillRecorded) {
    struct Case {
        const char* what;
        std::uint16_t mode;
        void (*script)(host::ScriptHost& s);
        int signal;
        const char* record;  // its start and end, or nullptr for none
    };
    const Case cases[] = {
        // a snapshot waits for the closing wait's first look for a key: the hang-up comes there
        {"hung up two minutes after completing", platform::PcAtBit,
         [](host::ScriptHost& s) { s.keys("1\r1").snap("closing").pauseSeconds(125).hangUp(SIGHUP); }, SIGHUP,
         " 3 3 9 7, 3 3 9 9,"},
        {"terminated on PC-98", platform::Pc98Bit,
         [](host::ScriptHost& s) { s.keys("11").snap("closing").hangUp(SIGTERM); }, SIGTERM, " 3 3 9 7, 3 3 9 7,"},
        {"a quit run hung up at the give-up message", platform::PcAtBit,
         [](host::ScriptHost& s) { s.escDown().escUp().hangUp(SIGHUP); }, SIGHUP, nullptr},
        {"interrupted during a question", platform::PcAtBit, [](host::ScriptHost& s) { s.key('1').hangUp(SIGINT); },
         SIGINT, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrillRun d(c.mode);
        d.problem(TwoQuestions);
        c.script(d.script());
        EXPECT_EQ(d.run(), 128 + c.signal);
        if (!c.record) {
            EXPECT_FALSE(d.hasHistory());
            continue;
        }
        EXPECT_NE(rowOf(d.script().snapshot("closing"), 21).find("おめでとう"), std::string::npos);
        std::string history = d.history();
        ASSERT_EQ(history.size(), 44u) << history;
        EXPECT_EQ(history.substr(0, 18), c.record) << history;
        EXPECT_EQ(history.substr(21), "002002000002 lesson-1\r\n") << history;
        EXPECT_EQ(d.questions().substr(0, 18), c.record) << d.questions();
    }
}

// The page learns how a run came to its close from the program, once, while the closing
// message waits and before the record is written; a run ended before its close tells nothing.
TEST(RunSequence, TellsHowTheRunCameToItsCloseBeforeTheClosingWait) {
    struct Case {
        const char* what;
        void (*script)(host::ScriptHost& s);
        std::vector<RunOutcome> told;
    };
    const Case cases[] = {
        {"completed", [](host::ScriptHost& s) { s.keys("1\r1\r"); }, {RunOutcome::Completed}},
        {"given up", [](host::ScriptHost& s) { s.escDown(); }, {RunOutcome::GivenUp}},
        {"ended during a question", [](host::ScriptHost& s) { s.key('1').hangUp(SIGHUP); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrillRun d;
        d.problem(TwoQuestions);
        c.script(d.script());
        std::vector<RunOutcome> told;
        bool recordedBeforeTold = false;
        closingShown = [&](RunOutcome o) {
            told.push_back(o);
            recordedBeforeTold = d.hasHistory();
        };
        d.run();
        closingShown = nullptr;
        EXPECT_EQ(told, c.told);
        EXPECT_FALSE(recordedBeforeTold);
    }
}

TEST(RunSequence, BundledSampleCanBeDrilledToTheEnd) {
    DrillRun d;
    std::filesystem::copy_file(std::filesystem::path(TVK_SOURCE_DIR) / "samples/RENSYU00.TK",
                               d.dir.path / "RENSYU00.TK");
    d.script().key('\r');  // the usage screen
    const char* answers[] = {"1", "2", "3", "2", "1", "3", "1", "2", "12", "22", "1", "1", "2"};
    for (const char* a : answers) d.script().keys(a).key('\r');
    EXPECT_EQ(d.run({}), 0);
    EXPECT_EQ(wrongCount, 0);
    EXPECT_EQ(rightCount, 15);
    EXPECT_NE(d.history().find("013015000013 RENSYU00"), std::string::npos) << d.history();
}

}  // namespace
}  // namespace tvk::engine
