// The question file read back, and tvk-log --by question over a class's question files.
#include <string>
#include <vector>

#include "engine/question_reader.h"
#include "support/drill_run.h"
#include "support/log_fixture.h"

namespace tvk::test {
namespace {

TEST(QuestionReader, TakesTheLinesTheDrillWritesAndNothingElse) {
    struct Case {
        const char* name;
        std::string line;
        bool wellFormed;
        std::string items;  // "q/keys[+]/seconds ..." as read back
        std::string label;
    };
    const std::vector<Case> cases = {
        {"a run", " 3 3 9 7, 3 3 918,002 1/2-/12 2//4 Lesson 1", true, "1/2-/12 2//4 ", "Lesson 1"},
        {"more wrong keys than kept", " 3 3 9 7, 3 3 918,001 7/123456789+/30 L", true, "7/123456789+/30 ", "L"},
        {"an empty label", " 3 3 9 7, 3 3 918,001 1//1 ", true, "1//1 ", ""},
        {"no questions", " 3 3 9 7, 3 3 918,000 L", true, "", "L"},
        {"fewer questions than counted", " 3 3 9 7, 3 3 918,003 1//1 2//1 L", false, "", ""},
        {"a key that is no choice key", " 3 3 9 7, 3 3 918,001 1/a/1 L", false, "", ""},
        {"a month out of range", "13 3 9 7, 3 3 918,001 1//1 L", false, "", ""},
        {"a history record", " 3 3 9 7, 3 3 918,654020025004020 Lesson 1", false, "", ""},
        {"too short", " 3 3 9 7,", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::QuestionRecord> read;
        engine::readQuestionText(c.line + "\r\n", [&](const engine::QuestionRecord& r) {
            read.push_back(r);
            read.back().label = {};  // the views die with the call
            std::string items;
            for (const auto& it : r.items)
                items += std::to_string(it.question) + "/" + std::string(it.wrongKeys) + (it.moreKeys ? "+" : "") +
                         "/" + std::to_string(it.seconds) + " ";
            EXPECT_EQ(items, c.items);
            EXPECT_EQ(std::string(r.label), c.label);
        });
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].wellFormed, c.wellFormed);
    }
}

// Line ends as the history's: CR LF, LF, a lone CR, records after an end-of-file mark.
TEST(QuestionReader, LineEndsAsTheHistorys) {
    const std::string run = " 3 3 9 7, 3 3 918,001 1//1 L";
    std::vector<std::int64_t> lines;
    engine::readQuestionText(run + "\r\n" + run + "\n" + run + "\r" + run + "\x1a" + run + "\r\r\n" + run,
                             [&](const engine::QuestionRecord& r) {
                                 EXPECT_TRUE(r.wellFormed) << r.lineNumber;
                                 lines.push_back(r.lineNumber);
                             });
    EXPECT_EQ(lines, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));
}

const std::string TwoQuestions =
    "タイトル　テスト\n"
    "lesson-1\n"
    "「山」の読みは ____ です。\n"
    "二行目\n"
    "#やま#かわ#うみ\n"
    "1\n"
    "わたし ____ 学生です。\n"
    "##1. は\n"
    "##2. を\n"
    "1\n";

std::string sjis(const std::string& utf8) { return machine::utf8ToSjis(utf8).value(); }

// Each drill's questions with the runs that missed them and the wrong picks most made, named
// by the choice they picked where the problem file is found (by its label, in a folder given
// or beside a question file); a drill without one shows the numbers. A history named stands
// for the question file beside it.
TEST_F(LogTest, ByQuestionGivesEachQuestionsMissesAndWrongPicks) {
    write("drills/Q.TK", dosText(TwoQuestions));
    write("class/aki/drillq.dat",
          " 3 3 9 7, 3 3 918,002 1/22/12 2/-/4 lesson-1\r\n"
          " 3 4 9 7, 3 4 918,002 1//3 2//4 lesson-1\r\n" +
              sjis(" 3 5 9 7, 3 5 918,001 1/3/3 漢字\r\n"));
    write("class/drillq-田中.dat", " 3 3 9 7, 3 3 918,002 1/3/12 2//4 lesson-1\r\n");
    // a second download holding the first: its runs count once
    write("class/drillq-田中 (1).dat",
          " 3 3 9 7, 3 3 918,002 1/3/12 2//4 lesson-1\r\n 3 6 9 7, 3 6 918,002 1/23/12 2/2/4 lesson-1\r\n");
    app::LogCommandLine line;
    line.by = app::LogGrouping::Question;
    line.csv = true;
    line.files = {"class/drillq-田中.dat", "class/drillq-田中 (1).dat", "class/aki/drilllog.dat", "drills"};
    LogOutput o = run(line);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out,
              "label,question,text,runs,missed,wrong_picks\n"
              "lesson-1,1,「山」の読みは ____ です。,4,3,\"2 かわ ×3, 3 うみ ×2\"\n"
              "lesson-1,2,わたし ____ 学生です。,4,2,\"Enter ×1, 2 ×1\"\n"
              "漢字,1,,1,1,3 ×1\n");

    line.csv = false;
    o = run(line);
    EXPECT_EQ(o.out,
              "lesson-1  (Q.TK)\n"
              "  回数 runs 4\n"
              "    問  誤り missed    問題 question                         よく選ばれた誤り wrong picks most\n"
              "     1     3/4          「山」の読みは ____ です。            2 かわ ×3, 3 うみ ×2\n"
              "     2     2/4          わたし ____ 学生です。                Enter ×1, 2 ×1\n"
              "漢字  (問題ファイルなし no problem file found)\n"
              "  回数 runs 1\n"
              "    問  誤り missed    よく選ばれた誤り wrong picks most\n"
              "     1     1/1          3 ×1\n"
              "壊れた行なし (no damaged lines)\n");
}

}  // namespace
}  // namespace tvk::test
