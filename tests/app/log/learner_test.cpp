// tvk-log --by learner: a class's histories, each learner named by its file or folder.
#include <string>
#include <vector>

#include "app/log/inputs.h"
#include "support/log_fixture.h"

namespace tvk::test {
namespace {

// Accuracy is right picks over all picks: this run gives 5/5 = 100%, RunB 4/5 = 80% and Kanji 3/6
// = 50%. The tables below show these figures, with the end time as the last run.
const std::string RunA = logRecord(" 3 3 9 7", " 3 3 918", 60, 5, 5, 0, "Lesson 1");
const std::string RunB = logRecord(" 3 4 8 0", " 3 4 810", 60, 5, 4, 1, "Lesson 1");
const std::string Kanji = logRecord(" 3 5 8 0", " 3 5 810", 60, 3, 3, 3, "\x8a\xbf\x8e\x9a");

TEST(Learner, NamedByItsFileOrItsFolder) {
    // A plain drilllog.dat or drillq.dat, in either case, takes its folder's name; otherwise the
    // part after the hyphen counts, or the whole stem if there is no such prefix. A bracketed
    // number at the end is dropped, with or without a space, but "(D2)" is not a number and stays.
    // Control bytes and bytes that are not valid text become "?".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"class/aki/drilllog.dat", "aki"},    {"class/aki/DRILLLOG.DAT", "aki"},  {"class/aki/drillq.dat", "aki"},
        {"drilllog-たなか.dat", "たなか"},    {"class\\DRILLLOG-Ben.DAT", "Ben"}, {"drillq-ben.dat", "ben"},
        {"drilllog-はな (1).dat", "はな"},  // a browser's second download of the same name
        {"drilllog-はな(12).dat", "はな"},    {"drilllog-R2(D2).dat", "R2(D2)"},  {"tanaka.dat", "tanaka"},
        {"drilllog-a\x1b[2Jb.dat", "a?[2Jb"}, {"drilllog-\xff.dat", "?"},
    };
    for (const auto& [path, learner] : cases) EXPECT_EQ(app::learnerOf(path), learner) << path;
}

// A folder stands for its drilllog*.dat files and its subfolders' drilllog.dat; a learner's
// second download, which holds the first, does not count the first's runs twice; a drill any
// learner did is one the others have not done, an empty history has done none.
TEST_F(LogTest, ByLearnerGivesEachLearnersDrillsAndTheOnesNotDone) {
    write("class/aki/drilllog.dat", RunA + RunB);
    write("class/田中/DRILLLOG.DAT", Kanji);
    write("class/drilllog-はな.dat", RunA);
    // This copy repeats RunA from the file above, so はな must come out with 2 runs and not 3.
    write("class/drilllog-はな (1).dat", RunA + RunB);
    write("class/drilllog-ben.dat", "");
    // Neither this file nor other.dat below has a history's name, so their runs must not appear
    // and "empty" must not become a learner.
    write("class/notes.txt", RunA);
    write("class/empty/other.dat", RunA);
    app::LogCommandLine line;
    line.by = app::LogGrouping::Learner;
    line.csv = true;
    line.files = {"class"};
    LogOutput o = run(line);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    // Files directly in the folder come before those in subfolders. Every learner gets a row for
    // both drills, and one not done has 0 runs and empty figures.
    EXPECT_EQ(o.out,
              "learner,label,runs,best_accuracy,last_accuracy,last_run,done\n"
              "ben,Lesson 1,0,,,,no\n"
              "ben,漢字,0,,,,no\n"
              "はな,Lesson 1,2,100.0,80.0,03-04 08:10,yes\n"
              "はな,漢字,0,,,,no\n"
              "aki,Lesson 1,2,100.0,80.0,03-04 08:10,yes\n"
              "aki,漢字,0,,,,no\n"
              "田中,Lesson 1,0,,,,no\n"
              "田中,漢字,1,50.0,50.0,03-05 08:10,yes\n");

    // The same input as a table: the learner's name stands only on the first of their rows, and
    // totals follow at the end.
    line.csv = false;
    o = run(line);
    EXPECT_EQ(o.out,
              "学習者 learner  ドリル drill  回数 runs  最高 best  最新 last  最終 last run\n"
              "ben             Lesson 1        未実施 not done\n"
              "                漢字            未実施 not done\n"
              "はな            Lesson 1              2     100.0%      80.0%  03-04 08:10\n"
              "                漢字            未実施 not done\n"
              "aki             Lesson 1              2     100.0%      80.0%  03-04 08:10\n"
              "                漢字            未実施 not done\n"
              "田中            Lesson 1        未実施 not done\n"
              "                漢字                  1      50.0%      50.0%  03-05 08:10\n"
              "学習者 4人 (4 learners)、ドリル 2 (2 drills)\n"
              "壊れた行なし (no damaged lines)\n");
}

TEST_F(LogTest, AFolderWithoutHistoriesIsNamedAndTheOthersStillShown) {
    write("class/aki/drilllog.dat", RunA);
    write("empty/notes.txt", "");
    app::LogCommandLine line;
    line.by = app::LogGrouping::Learner;
    line.csv = true;
    // One usable folder among two bad arguments: the status is 2, yet the rows for "class" are
    // still printed.
    line.files = {"empty", "class", "K3T1.TK"};
    LogOutput o = run(line);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out,
              "learner,label,runs,best_accuracy,last_accuracy,last_run,done\n"
              "aki,Lesson 1,1,100.0,100.0,03-03 09:18,yes\n");
    // The problem file is reported first although it was named last. This test writes no such
    // file, so the message does not depend on its contents.
    EXPECT_EQ(o.err,
              "tvk-log: K3T1.TK: 問題ファイルは --by question で使う (a problem file: for --by question)\n"
              "tvk-log: empty: 学習記録がない (no drilllog*.dat here or in its folders)\n");
}

}  // namespace
}  // namespace tvk::test
