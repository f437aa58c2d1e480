// tvk-log's views for a person: per drill, per file and per day.
#include <random>
#include <string>

#include "app/log/summary.h"
#include "engine/history.h"
#include "support/golden.h"
#include "support/log_fixture.h"

namespace tvk::test {
namespace {

// Two drills, one of them in Shift-JIS, and a damaged line between them.
const std::string ClassFile = logRecord(" 3 2 9 7", " 3 2 918", 654, 20, 20, 20, "Lesson 1") +
                              logRecord(" 3 3 9 7", " 3 3 918", 654, 20, 25, 4, "Lesson 1") +
                              logRecord(" 3 3 920", " 3 3 925", 120, 10, 10, 0, "\x8a\xbf\x8e\x9a") + "garbage\r\n" +
                              logRecord(" 3 4 8 0", " 3 4 810", 600, 20, 20, 6, "Lesson 1") +
                              logRecord(" 3 5 8 0", " 3 5 810", 480, 20, 20, 0, "Lesson 1");

TEST_F(LogTest, EachDrillIsABlockWithItsCharts) {
    write("drilllog.dat", ClassFile);
    LogOutput o = run({});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    expectGolden("log_view", o.out);
}

// A learner who drills one problem file sees the same overall figures in tvk-log as on the
// drill's panel, a run without a pick (its time out of the speed) included.
TEST_F(LogTest, OverallFiguresAreThePanels) {
    const std::string history = logRecord(" 3 2 9 7", " 3 2 918", 654, 20, 20, 20, "L") +
                                logRecord(" 3 3 9 7", " 3 3 918", 300, 20, 0, 0, "L") +
                                logRecord(" 3 4 8 0", " 3 4 810", 600, 20, 25, 6, "L");
    engine::RunFigures panel = engine::historyFigures(engine::sumHistoryText(history));
    app::DrillTable table;
    write("drilllog.dat", history);
    auto file = engine::openHistory("drilllog.dat");
    ASSERT_TRUE(file);
    engine::readHistory(*file, [&](const engine::HistoryRecord& run) { table.add(run); });
    ASSERT_EQ(table.drills().size(), 1u);
    engine::RunFigures overall = table.drills()[0].overall();
    EXPECT_DOUBLE_EQ(overall.accuracy, panel.accuracy);
    EXPECT_DOUBLE_EQ(overall.speed, panel.speed);
    EXPECT_NEAR(panel.speed, 45 * 60.0 / 1254, 1e-9);
}

TEST_F(LogTest, ByFileKeepsEachLearnersDrillsApart) {
    write("class/aki/drilllog.dat", logRecord(" 3 3 9 7", " 3 3 918", 60, 5, 5, 0, "Lesson 1"));
    write("class/ben/drilllog.dat", "");
    app::LogCommandLine line;
    line.by = app::LogGrouping::File;
    line.files = {"class/aki/drilllog.dat", "class/ben/drilllog.dat"};
    EXPECT_EQ(run(line).out,
              "class/aki/drilllog.dat\n"
              "  Lesson 1\n"
              "    回数 runs 1   時間 time 0:01:00   問題数 questions 5\n"
              "                        全体 all   最新 last   最高 best\n"
              "    正解率 accuracy       100.0%      100.0%      100.0%\n"
              "    速度 speed              5.0         5.0         5.0   正解/分 right picks/min\n"
              "    正解率 █\n"
              "    速度   █\n"
              "class/ben/drilllog.dat\n"
              "  記録なし (no runs)\n"
              "壊れた行なし (no damaged lines)\n");
    // merged by label, the default
    line.by = app::LogGrouping::Label;
    write("class/ben/drilllog.dat", logRecord(" 3 4 9 7", " 3 4 918", 120, 5, 5, 5, "Lesson 1"));
    EXPECT_EQ(run(line).out,
              "Lesson 1\n"
              "  回数 runs 2   時間 time 0:03:00   問題数 questions 5\n"
              "                      全体 all   最新 last   最高 best\n"
              "  正解率 accuracy        66.7%       50.0%      100.0%\n"
              "  速度 speed              3.3         2.5         5.0   正解/分 right picks/min\n"
              "  正解率 █▄\n"
              "  速度   █▄\n"
              "壊れた行なし (no damaged lines)\n");
}

TEST_F(LogTest, ByDayCountsANewYearWhereTheMonthGoesBack) {
    write("a.dat", logRecord("12312350", " 1 1 0 5", 900, 10, 10, 0, "L") +
                       logRecord("1231 9 0", "1231 9 5", 300, 10, 10, 0, "L") +
                       logRecord(" 1 2 9 0", " 1 2 9 5", 450, 10, 10, 0, "L") +
                       logRecord(" 1 2 10 0", " 1 2 10 5", 450, 10, 10, 0, "not a record"));
    // a second learner's file starts in the first year again
    write("b.dat", logRecord("1231 8 0", "1231 8 5", 60, 10, 10, 0, "L"));
    app::LogCommandLine line;
    line.by = app::LogGrouping::Day;
    line.files = {"a.dat", "b.dat"};
    EXPECT_EQ(run(line).out,
              "1年目 (year 1)\n"
              "12-31       回数 runs     3   時間 time   0:21:00  ██████████████████████████████\n"
              "2年目 (year 2)\n"
              "01-02       回数 runs     1   時間 time   0:07:30  ███████████\n"
              "合計 total  回数 runs     4   時間 time   0:28:30\n"
              "壊れた行 1行を飛ばした (1 damaged line skipped): a.dat:4\n");
}

TEST_F(LogTest, ColourOnlyWhereAskedAndEveryStretchEnds) {
    write("drilllog.dat", ClassFile);
    LogOutput plain = run({}), colour = run({}, true);
    EXPECT_EQ(plain.out.find('\x1b'), std::string::npos);
    EXPECT_NE(colour.out.find("\x1b[32m"), std::string::npos);
    std::string stripped = colour.out;
    int opened = 0, reset = 0;
    for (std::size_t at; (at = stripped.find('\x1b')) != std::string::npos;) {
        std::size_t m = stripped.find('m', at);
        (stripped.compare(at, m - at + 1, "\x1b[0m") == 0 ? reset : opened) += 1;
        stripped.erase(at, m - at + 1);
    }
    EXPECT_EQ(opened, reset);
    EXPECT_EQ(stripped, plain.out);
    EXPECT_TRUE(colour.out.ends_with("\x1b[0m\n"));
}

// Whatever a file holds, every view shows it without a control byte of its own: a label could
// otherwise clear the screen or retitle the window of whoever looks at it.
TEST_F(LogTest, NoByteFromAFileReachesTheTerminalAsItIs) {
    std::mt19937 rng(18);
    const std::string alphabet = std::string(" 0123456789,\r\n\n\x1a\x1b\x07\x9b\x81\x40\xff\0", 18) + "x";
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        for (int i = 0; i < 20; ++i) {
            bytes += logRecord(" 3 3 9 7", " 3 3 918", static_cast<int>(rng() % 1000), 20,
                               static_cast<int>(rng() % 1000), static_cast<int>(rng() % 1000), "");
            bytes.pop_back();
            bytes.pop_back();
            for (std::size_t n = rng() % 12; n > 0; --n) bytes += alphabet[rng() % alphabet.size()];
            bytes += "\r\n";
        }
        write("drilllog.dat", bytes);
        for (auto by : {app::LogGrouping::Label, app::LogGrouping::File, app::LogGrouping::Day}) {
            app::LogCommandLine line;
            line.by = by;
            LogOutput o = run(line);
            ASSERT_EQ(o.status, 0);
            for (char c : o.out) ASSERT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << round;
        }
    }
}

// A directory without a history is told so on one line, and nothing else is said: no "no runs",
// no "no damaged lines", no CSV header.
TEST_F(LogTest, NoHistoryHereIsOneLine) {
    for (bool csv : {false, true}) {
        app::LogCommandLine line;
        line.csv = csv;
        LogOutput o = run(line);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "tvk-log: ここには学習記録がない (no history here: no drilllog.dat in this directory)\n");
    }
    std::filesystem::create_directory(dir.path / "drilllog.dat");
    LogOutput o = run({});
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "tvk-log: drilllog.dat: ディレクトリである (a directory)\n");
    // named files of which none can be read: their reasons alone
    app::LogCommandLine named;
    named.files = {"none.dat"};
    o = run(named);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "tvk-log: none.dat: ファイルがない (no such file)\n");
}

}  // namespace
}  // namespace tvk::test
