/*
 * Checks the drill's history log from end to end: summing its records, showing the sums in the
 * status panel, the closing messages and appending a new record. The engine works on globals such
 * as startTime, totalSeconds, rightCount and the line store, so the fixture resets them for each
 * test and points the emulated PC's files at a temporary directory. exampleRun() sets the state
 * that makes appendHistory() write the Example record, and row() and colourAt() read the emulated
 * screen back. showHistoryTotals() also sets startTime, so a test that needs both calls
 * exampleRun() after it.
 */
#include "engine/history.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/run_totals.h"
#include "machine/machine_mode.h"
#include "machine/sjis.h"
#include "screen/drill_state.h"
#include "screen/progress_bar.h"
#include "support/emulated_pc.h"

namespace tvk::engine {
namespace {

// Reads the fields as UTC whatever the time zone of the machine running the tests. The year is
// fixed because a record holds none.
std::time_t utc(int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return timegm(&t);
}

// A record as the drill writes it, with chosen seconds, right and wrong counts.
std::string record(int seconds, int right, int wrong, const char* label = "L") {
    char line[128];
    // Values must stay within 0 to 999: %03d sets a least width only, and a fourth digit would
    // shift every later column. Longer times are therefore built from several records.
    std::snprintf(line, sizeof line, " 3 3 9 7, 3 3 918,%03d020%03d%03d020 %s\n", seconds, right, wrong, label);
    return line;
}

// 654 seconds, 20 questions, 25 right, 4 wrong and 20 cells. The figures expected from it are 10
// whole minutes, 25 / 29 = 86.2 % and 25 * 60 / 654 = 2.3 right picks a minute.
const std::string Example = " 3 3 9 7, 3 3 918,654020025004020 Lesson 1\n";

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct ReaderCase {
    const char* name;
    std::string text;
    // speed is the seconds of just those records that have picks, so it can be less than seconds.
    std::int64_t seconds, right, wrong, speed;
};

struct HistoryTest : ::testing::Test {
    test::EmulatedPc emu{platform::PcAtBit};
    test::TempDir dir;

    void SetUp() override {
        machine::MachineMode = platform::PcAtBit;
        // Must come before any history call, so that the log is opened in this test's own
        // directory.
        emu.pc->files().setBaseDirectory(dir.path);
        screen::resetDrillState();
        screen::resetProgressBar();
        resetRunTotals();
        storeLabel("Lesson 1\n");
    }

    // Lays out the line store as the loader's records would be read: a title, then the label as
    // the second record. Text of more than 253 bytes with its newline would overflow the length
    // byte, as 253 + 2 = 255.
    void storeLabel(const std::string& label) {
        screen::LineStore.assign(screen::LineStoreSize, 0);
        unsigned char* p = screen::LineStore.data();
        for (const std::string& line : {std::string("Title\n"), label}) {
            *p = static_cast<unsigned char>(line.size() + 2);
            // The text goes after the length byte, which counts itself, the text and one closing
            // zero left by the assign above. "Lesson 1\n" has 9 bytes, so its length byte is 11.
            std::copy(line.begin(), line.end(), p + 1);
            p = screen::nextRecord(p);
        }
    }

    void exampleRun() {
        startTime = static_cast<std::int32_t>(utc(3, 3, 9, 7));
        // The emulated clock supplies the end time of the record, while startTime supplies its
        // start.
        emu.host.calendarStart(utc(3, 3, 9, 18));
        totalSeconds = 654;
        questionCount = 20;
        rightCount = 25;
        wrongCount = 4;
        screen::progressCount = 20;
    }

    std::filesystem::path log() const { return dir.path / HistoryFileName; }
    std::string readLog() const {
        std::ifstream in(log(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Opening without append mode empties the file first, so this replaces the log. Binary mode
    // keeps CR and LF exactly as given.
    void writeLog(const std::string& bytes) const { std::ofstream(log(), std::ios::binary) << bytes; }

    HistorySums sumsOfLog() const {
        auto file = openHistory(HistoryFileName);
        EXPECT_TRUE(file);
        // If the log does not open, the check above fails and default sums are returned instead of
        // reading through a null file.
        return file ? readHistorySums(*file) : HistorySums{};
    }

    // A row of the screen as UTF-8, without the blank columns before its text.
    std::string row(int r) const {
        std::istringstream lines(emu.host.screenText());
        std::string line;
        for (int i = 0; i <= r; ++i) std::getline(lines, line);
        // On a blank row find_first_not_of gives npos; min turns that into the line's length, so
        // the result is an empty string instead of an exception.
        return line.substr(std::min(line.find_first_not_of(' '), line.size()));
    }
    int colourAt(int r, int c) const { return emu.pc->screen().at(r, c).colour; }
    void expectBothReaders(const std::vector<ReaderCase>& cases);
};

void expectSums(const HistorySums& s, std::int64_t seconds, std::int64_t right, std::int64_t wrong,
                std::int64_t speed) {
    EXPECT_EQ(s.totalSeconds, seconds);
    EXPECT_EQ(s.rightCount, right);
    EXPECT_EQ(s.wrongCount, wrong);
    EXPECT_EQ(s.speedSeconds, speed);
}

// ---- the reader

// Both readers, over the bytes and over the file, give each case's sums.
void HistoryTest::expectBothReaders(const std::vector<ReaderCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is summed in memory and then again from the file, so a difference between the
        // two readers shows up under the case's name.
        expectSums(sumHistoryText(c.text), c.seconds, c.right, c.wrong, c.speed);
        writeLog(c.text);
        expectSums(sumsOfLog(), c.seconds, c.right, c.wrong, c.speed);
    }
}

TEST_F(HistoryTest, ReaderSumsTheFixedColumnsOfEveryLine) {
    const std::string longTail(5000, '5');
    // 18 spaces stand for the two dates and their commas; seconds, questions, right and wrong
    // follow in three columns each. "1000007" thus reads as 100 seconds, 000 questions and 7
    // right, with the line ending inside the field. " 12000+05-01" gives 12 seconds, 5 right and
    // -1 wrong.
    const std::vector<ReaderCase> cases = {
        {"empty file", "", 0, 0, 0, 0},
        {"blank lines", "\n\n\n", 0, 0, 0, 0},
        {"the example", Example, 654, 25, 4, 654},
        {"last line without a line end", Example + Example.substr(0, Example.size() - 1), 1308, 50, 8, 1308},
        {"no picks: time but no speed seconds", record(300, 0, 0) + Example, 954, 25, 4, 654},
        // a short line must not take columns left over from the longer line before it
        {"short line after a long one", record(100, 500, 500) + "x\n", 100, 500, 500, 100},
        {"line ending inside the right field", std::string(18, ' ') + "100000" + "7\n", 100, 7, 0, 100},
        {"a very long line is one record", Example.substr(0, Example.size() - 1) + longTail + "\n" + Example, 1308, 50,
         8, 1308},
        {"NUL bytes before the fields", std::string(18, '\0') + "010000005000\n" + Example, 664, 30, 4, 664},
        {"NUL inside a field ends its digits",
         std::string(18, ' ') +
             std::string("1\0"
                         "9",
                         3) +
             "000005000\n",
         1, 5, 0, 1},
        {"spaces and signs as atoi reads them", std::string(18, ' ') + " 12000+05-01\n", 12, 5, -1, 12},
        {"fields without digits count 0", std::string(18, ' ') + "abc000 x --\n", 0, 0, 0, 0},
    };
    expectBothReaders(cases);
}

// Files copied from DOS often end in an end-of-file mark, and runs append after it.
TEST_F(HistoryTest, RecordsAfterAnEndOfFileMarkCount) {
    const std::string crlf = Example.substr(0, Example.size() - 1) + "\r\n";
    // The first 30 bytes hold all four summed fields, so the record cut there still counts in
    // full: 2 * 654 = 1308. Cut after "12" in the seconds column, a line gives 12 seconds and no
    // picks: the time grows to 666 but the speed seconds stay at 654.
    const std::vector<ReaderCase> cases = {
        {"a mark after the last line", crlf + "\x1a" + crlf, 1308, 50, 8, 1308},
        {"sectors padded with marks", crlf + std::string(90, '\x1a') + crlf + "\x1a\x1a", 1308, 50, 8, 1308},
        {"a mark ends the line it cuts", crlf.substr(0, 30) + "\x1a" + crlf, 1308, 50, 8, 1308},
        {"a mark inside the columns", std::string(18, ' ') + "12\x1a" + crlf, 666, 25, 4, 654},
        // as old Mac editors save a file: each run on a line of its own, none merged into another
        {"CR alone ends a line", crlf.substr(0, crlf.size() - 1) + crlf.substr(0, crlf.size() - 1), 1308, 50, 8, 1308},
    };
    expectBothReaders(cases);
}

TEST_F(HistoryTest, RunsAfterAnEndOfFileMarkAreAppendedAndCounted) {
    const std::string before = Example.substr(0, Example.size() - 1) + "\r\n\x1a";
    writeLog(before);
    exampleRun();
    ASSERT_EQ(appendHistory(), 0);
    ASSERT_EQ(appendHistory(), 0);
    const std::string record = " 3 3 9 7, 3 3 918,654020025004020 Lesson 1\r\n";
    EXPECT_EQ(readLog(), before + record + record);  // only appended to
    emu.pc->console().write("\x1b[2J");
    showHistoryTotals();
    // Three records count, the old one before the mark and two after it: 3 * 654 = 1962 s, which
    // is 32 whole minutes.
    EXPECT_EQ(row(2), "累積時間  0:32");
    EXPECT_EQ(row(3), "正 解 率  86.2");
}

// A history copied from a DOS disk is upper case.
TEST_F(HistoryTest, TheHistoryIsFoundWhateverItsCase) {
    std::filesystem::remove(log());
    std::ofstream(dir.path / "DRILLLOG.DAT", std::ios::binary) << Example;
    showHistoryTotals();
    EXPECT_EQ(row(2), "累積時間  0:10");
    // Has to follow showHistoryTotals(), which sets startTime from the clock and would undo the
    // 9:07 set here.
    exampleRun();
    ASSERT_EQ(appendHistory(), 0);
#ifndef _WIN32  // Windows names ignore case: the one file is all there can be
    EXPECT_FALSE(std::filesystem::exists(log())) << "no second file beside it";
#endif
    std::ifstream in(dir.path / "DRILLLOG.DAT", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, Example + " 3 3 9 7, 3 3 918,654020025004020 Lesson 1\r\n");
    EXPECT_EQ(row(23), "") << "no notice for one file";

#ifndef _WIN32  // Windows names ignore case: there are never two alike
    // two alike: which one is the learner's cannot be told, so neither is taken, and said
    std::ofstream(dir.path / "Drilllog.dat", std::ios::binary) << Example;
    emu.pc->console().write("\x1b[2J");
    showHistoryTotals();
    // With two candidates the panel shows the text it has for no file at all, not the sums of
    // either one.
    EXPECT_EQ(row(2), "合計時間 00:00");
    EXPECT_EQ(row(23), "drilllog.dat が複数（大文字小文字違い）");
    exampleRun();
    ASSERT_EQ(appendHistory(), 0);
    // The append still succeeds, but into a new file with the exact name, which holds this one
    // record only.
    EXPECT_EQ(readLog(), " 3 3 9 7, 3 3 918,654020025004020 Lesson 1\r\n");
#endif
}

TEST_F(HistoryTest, BothReadersAgreeOnArbitraryBytes) {
    // A fixed seed, and the remainder in place of a library distribution, give the same bytes on
    // every platform, so a failing round can be repeated.
    std::mt19937 rng(1234);
    const char alphabet[] = "0123456789 +-\n\nx\0\xff\x81\r\x1a";
    for (int round = 0; round < 300; ++round) {
        std::string text(rng() % 2000, ' ');
        // sizeof counts the NUL inside the alphabet, and the - 1 leaves out only the closing one.
        // The newline is listed twice so that lines break more often.
        for (char& ch : text) ch = alphabet[rng() % (sizeof alphabet - 1)];
        writeLog(text);
        HistorySums a = sumHistoryText(text), b = sumsOfLog();
        ASSERT_EQ(a.totalSeconds, b.totalSeconds) << round;
        ASSERT_EQ(a.rightCount, b.rightCount) << round;
        ASSERT_EQ(a.wrongCount, b.wrongCount) << round;
        ASSERT_EQ(a.speedSeconds, b.speedSeconds) << round;
    }
}

// ---- the status panel

struct PanelCase {
    const char* name;
    // nullopt means that no log exists, which the panel words differently from a log that is there
    // but empty.
    std::optional<std::string> file;
    const char* time;
    const char* accuracy;
    const char* speed;
};

TEST_F(HistoryTest, PanelShowsTheCumulativeStatistics) {
    // Times are cut to whole minutes: 3599 s shows 0:59 and 3600 s 1:00. In the 4000-second case
    // the last 4 s have no picks, so the speed is 40 * 60 / 3996 = 0.6. In the last case 310 s
    // show as 0:05, but the speed is 5 * 60 / 10 = 30.0.
    const std::vector<PanelCase> cases = {
        {"no file", std::nullopt, "合計時間 00:00", "正 解 率     0", "平均速度  0.00"},
        {"empty file", "", "累積時間  0:00", "正 解 率   0.0", "平均速度   0.0"},
        {"the example", Example, "累積時間  0:10", "正 解 率  86.2", "平均速度   2.3"},
        {"3599 seconds", repeat(record(999, 0, 0), 3) + record(602, 0, 0), "累積時間  0:59", "正 解 率   0.0",
         "平均速度   0.0"},
        {"3600 seconds", repeat(record(999, 0, 0), 3) + record(603, 0, 0), "累積時間  1:00", "正 解 率   0.0",
         "平均速度   0.0"},
        {"4000 seconds", repeat(record(999, 10, 0), 4) + record(4, 0, 0), "累積時間  1:06", "正 解 率 100.0",
         "平均速度   0.6"},
        {"a line without picks adds no speed seconds", record(300, 0, 0) + record(10, 5, 0), "累積時間  0:05",
         "正 解 率 100.0", "平均速度  30.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the log of the case before, so that a case without a file really finds none.
        std::filesystem::remove(log());
        if (c.file) writeLog(*c.file);
        emu.pc->console().write("\x1b[2J");
        showHistoryTotals();
        EXPECT_EQ(row(2), c.time);
        EXPECT_EQ(row(3), c.accuracy);
        EXPECT_EQ(row(4), c.speed);
        for (int r = 2; r <= 4; ++r) {
            // The panel's text is 14 columns wide, 64 to 77, and yellow; column 78 shows that the
            // colour stops with it.
            EXPECT_EQ(colourAt(r, 64), 33);
            EXPECT_EQ(colourAt(r, 77), 33);
            EXPECT_EQ(colourAt(r, 78), 0);
        }
        EXPECT_EQ(emu.pc->console().colour(), 0);
    }
}

TEST_F(HistoryTest, PanelTakesTheRunsStartTime) {
    emu.host.calendarStart(utc(5, 1, 8, 3));
    showHistoryTotals();
    // Drawing the panel also fixes the start time that the run's record will carry.
    EXPECT_EQ(startTime, static_cast<std::int32_t>(utc(5, 1, 8, 3)));
}

// ---- the closing messages

struct CompletionCase {
    int right, wrong, seconds;
    const char* line;
    // showCompletion() may change the totals. With zero seconds it leaves rightCount at 0 and
    // totalSeconds at 1, so its divisions have a divisor; otherwise both stay as they were.
    int rightAfter, secondsAfter;
};

TEST_F(HistoryTest, CompletionShowsTheRunsAccuracyAndSpeed) {
    const std::vector<CompletionCase> cases = {
        {25, 4, 654, "正解率  86.2%, 正解入力速度   2.3 問/分", 25, 654},
        {10, 0, 100, "正解率 100.0%, 正解入力速度   6.0 問/分", 10, 100},
        {0, 0, 0, "正解率   0.0%, 正解入力速度   0.0 問/分", 0, 1},
        // right picks but no time: the zero-time guard must not leave 0 / 0
        {5, 0, 0, "正解率   0.0%, 正解入力速度   0.0 問/分", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Puts a remaining count at the right of the top row, so that the empty row 0 below proves
        // it was cleared. The escape counts from 1: column 65 is screen column 64.
        emu.pc->console().write(std::string("\x1b[2J\x1b[1;65H") + machine::sjis("残    数     3"));
        rightCount = static_cast<std::int16_t>(c.right);
        wrongCount = static_cast<std::int16_t>(c.wrong);
        totalSeconds = static_cast<std::int16_t>(c.seconds);
        showCompletion();
        EXPECT_EQ(row(0), "");
        EXPECT_EQ(row(21), "おめでとう！   完全に終了！  (^_^)  (^_^)/");
        EXPECT_EQ(colourAt(21, 14), 32);
        EXPECT_EQ(row(22), c.line);
        EXPECT_EQ(colourAt(22, 14), 33);
        EXPECT_EQ(emu.pc->console().colour(), 0);
        EXPECT_EQ(rightCount, c.rightAfter);
        EXPECT_EQ(totalSeconds, c.secondsAfter);
    }
}

TEST_F(HistoryTest, GiveUpShowsTheEncouragementInRed) {
    showGiveUp();
    EXPECT_EQ(row(21), "次は最後までがんばれ！　 (・_・)/ ﾔﾙｿﾞ!");
    EXPECT_EQ(colourAt(21, 14), 31);
    EXPECT_EQ(emu.pc->console().colour(), 0);
}

// ---- the writer

struct RecordCase {
    const char* name;
    std::time_t start, end;
    // cells goes into progressCount and comes out as the last of the five numbers.
    int seconds, questions, right, wrong, cells;
    const char* label;
    const char* bytes;
};

TEST_F(HistoryTest, AppendWritesTheRecordByteForByte) {
    // Each number must fill exactly three columns, or the readers would take the later ones from
    // the wrong place. So 1000, 1500 and 1200 are written as 999, and -5 as 000. The line always
    // ends in CR LF, whether or not the stored label ends in a newline.
    const std::vector<RecordCase> cases = {
        {"the example", utc(3, 3, 9, 7), utc(3, 3, 9, 18), 654, 20, 25, 4, 20, "Lesson 1\n",
         " 3 3 9 7, 3 3 918,654020025004020 Lesson 1\r\n"},
        {"small numbers and a single-digit start", utc(1, 5, 8, 3), utc(1, 5, 8, 3), 5, 3, 3, 0, 3, "Lesson 1\n",
         " 1 5 8 3, 1 5 8 3,005003003000003 Lesson 1\r\n"},
        {"late in the year", utc(12, 31, 23, 59), utc(12, 31, 23, 59), 1, 1, 1, 0, 1, "x\n",
         "12312359,12312359,001001001000001 x\r\n"},
        {"numbers above 999 are written as 999", utc(3, 3, 9, 7), utc(3, 3, 9, 40), 1000, 20, 1500, 1200, 20, "L\n",
         " 3 3 9 7, 3 3 940,999020999999020 L\r\n"},
        {"a negative count keeps its columns", utc(3, 3, 9, 7), utc(3, 3, 9, 7), -5, 20, 3, 0, 20, "L\n",
         " 3 3 9 7, 3 3 9 7,000020003000020 L\r\n"},
        {"a label without a line end still ends the record", utc(3, 3, 9, 7), utc(3, 3, 9, 7), 5, 3, 3, 0, 3, "L",
         " 3 3 9 7, 3 3 9 7,005003003000003 L\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // appendHistory() only adds to the end, so the log of the case before has to go first.
        std::filesystem::remove(log());
        storeLabel(c.label);
        startTime = static_cast<std::int32_t>(c.start);
        emu.host.calendarStart(c.end);
        totalSeconds = static_cast<std::int16_t>(c.seconds);
        questionCount = static_cast<std::int16_t>(c.questions);
        rightCount = static_cast<std::int16_t>(c.right);
        wrongCount = static_cast<std::int16_t>(c.wrong);
        screen::progressCount = c.cells;
        EXPECT_EQ(appendHistory(), 0);
        EXPECT_EQ(readLog(), c.bytes);
    }
}

TEST_F(HistoryTest, AppendKeepsTheEarlierLines) {
    exampleRun();
    writeLog(" 1 5 8 3, 1 5 8 3,005003003000003 Old\r\n");
    ASSERT_EQ(appendHistory(), 0);
    EXPECT_EQ(readLog(), " 1 5 8 3, 1 5 8 3,005003003000003 Old\r\n 3 3 9 7, 3 3 918,654020025004020 Lesson 1\r\n");
    // Both records count: 654 + 5 = 659 seconds and 25 + 3 = 28 right picks.
    expectSums(sumsOfLog(), 659, 28, 4, 659);
}

TEST_F(HistoryTest, LongLabelsReadBackAsOneRecordEach) {
    // digits in the label would count as numbers wherever a reader split the line
    for (int length : {1, 220, 221, 252}) {
        SCOPED_TRACE(length);
        std::filesystem::remove(log());
        storeLabel(std::string(static_cast<std::size_t>(length), '5') + "\n");
        exampleRun();
        ASSERT_EQ(appendHistory(), 0);
        ASSERT_EQ(appendHistory(), 0);
        std::string bytes = readLog();
        ASSERT_EQ(bytes.size(), 2 * (34 + static_cast<std::size_t>(length) + 2));
        expectSums(sumsOfLog(), 1308, 50, 8, 1308);
        emu.pc->console().write("\x1b[2J");
        showHistoryTotals();
        EXPECT_EQ(row(2), "累積時間  0:21");
        EXPECT_EQ(row(3), "正 解 率  86.2");
    }
}

TEST_F(HistoryTest, FailedWriteLeavesTheFileAsItWasAndReports) {
    const std::string before = Example.substr(0, Example.size() - 1) + "\r\n";
    writeLog(before);
    exampleRun();
    // Makes the emulated write fail as a full disk does. The log must then have no part of the new
    // record at its end.
    emu.pc->files().setWriteFault(true);
    EXPECT_EQ(appendHistory(), 1);
    EXPECT_EQ(readLog(), before);
    EXPECT_EQ(row(21), "ファイルが開けません drilllog.dat（ディスクがいっぱい）");
    // kept for the learner, to be printed once the terminal is handed back
    EXPECT_EQ(lostRecord.text, Example);
    EXPECT_EQ(lostRecord.file, "drilllog.dat");
    EXPECT_EQ(lostRecord.error, ENOSPC);
}

TEST_F(HistoryTest, UnopenableFileReports) {
    // A directory with the log's name makes the open itself fail, in contrast to the failed write
    // above.
    std::filesystem::create_directory(log());
    exampleRun();
    // Row 22 and column 15, counted from 1, are screen row 21 and column 14, where the closing
    // line goes.
    emu.pc->console().write(std::string("\x1b[22;15H") + machine::sjis("おめでとう！   完全に終了！  (^_^)  (^_^)/"));
    EXPECT_EQ(appendHistory(), 1);
    EXPECT_EQ(row(21), "ファイルが開けません drilllog.dat（ディレクトリである）")
        << "the whole closing line is replaced";
    EXPECT_EQ(lostRecord.text, Example);
    EXPECT_EQ(lostRecord.error, EISDIR);
}

#ifndef _WIN32  // Linux only: fork
TEST_F(HistoryTest, TwoDrillsFinishingAtOnceBothLeaveWholeLines) {
    exampleRun();
    constexpr int Appends = 200;
    const char* labels[] = {"first drill\n", "second drill\n"};
    std::vector<pid_t> children;
    for (const char* label : labels) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child has its own copy of the globals, so this label does not reach the parent
            // or the other child.
            storeLabel(label);
            int failures = 0;
            for (int i = 0; i < Appends; ++i) failures += appendHistory();
            // _exit ends the child without the fixture's clean-up and without running the
            // remaining tests a second time. The failures travel in the exit status, as a check
            // failing in the child would not be seen by the parent.
            _exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        // Both children must have ended before the log is read, or the counts could come out
        // short.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::istringstream lines(readLog());
    std::string line;
    int first = 0, second = 0, other = 0;
    while (std::getline(lines, line)) {
        // getline removes the LF but leaves the CR, so the expected line ends in one.
        if (line == " 3 3 9 7, 3 3 918,654020025004020 first drill\r") {
            ++first;
        } else if (line == " 3 3 9 7, 3 3 918,654020025004020 second drill\r") {
            ++second;
        } else {
            ++other;
        }
    }
    EXPECT_EQ(first, Appends);
    EXPECT_EQ(second, Appends);
    // A lost record would lower first or second; a torn or mixed line would be counted here.
    EXPECT_EQ(other, 0);
}
#endif

}  // namespace
}  // namespace tvk::engine
