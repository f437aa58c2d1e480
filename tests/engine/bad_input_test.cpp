// Whole runs against history files that are damaged or are no files at all.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>

#include "engine/history.h"
#include "support/drill_run.h"

namespace tvk::engine {
namespace {

using test::DrillRun;
using test::rowOf;

const std::string OneQuestion = "T\nL\nq ____ .\n#a#b\n1\n";
const std::string Example = " 3 3 9 7, 3 3 918,654020025004020 Lesson 1";

// A whole record of label L: '#' a digit or a space, '9' a digit.
bool isRecord(const std::string& line) {
    const std::string form = "########,########,999999999999999 L\r\n";
    if (line.size() != form.size()) return false;
    for (std::size_t i = 0; i < form.size(); ++i) {
        bool digit = line[i] >= '0' && line[i] <= '9';
        bool ok = form[i] == '9' ? digit : form[i] == '#' ? digit || line[i] == ' ' : line[i] == form[i];
        if (!ok) return false;
    }
    return true;
}

TEST(DamagedHistory, RecordAfterALastLineWithoutItsEndStandsOnItsOwnLine) {
    // the end of the file as an editor or a cut-short copy may leave it
    for (const std::string damage : {"", "\r", "garbage"}) {
        SCOPED_TRACE("last line: " + Example + damage);
        DrillRun d;
        d.problem(OneQuestion);
        const std::string before = Example + damage;
        d.writeFile("drilllog.dat", before);
        d.script().keys("1\r");
        ASSERT_EQ(d.run(), 0);
        std::string after = d.history();
        ASSERT_EQ(after.substr(0, before.size()), before);
        std::string added = after.substr(before.size());
        ASSERT_TRUE(added.starts_with("\r\n")) << after;
        EXPECT_TRUE(isRecord(added.substr(2))) << after;

        // the next start counts the old line and the new run: 26 right of 30 picks, not 25 of 29
        d.script().keys("1\r");
        ASSERT_EQ(d.run(), 0);
        EXPECT_NE(rowOf(d.screen(), 3).find("正 解 率  86.7"), std::string::npos) << d.screen();
    }
}

TEST(DamagedHistory, NotARegularFileGetsNeitherReadNorWritten) {
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& path);
        const char* why;
    };
    const Case cases[] = {
#ifndef _WIN32  // Linux only: FIFOs and devices by name
        // a FIFO without a writer would block a reader, and one without a reader a writer
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         "普通のファイルでない"},
#endif
        {"a directory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         "ディレクトリである"},
#ifndef _WIN32
        {"an endless device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "普通のファイルでない"},
        {"a device that keeps nothing",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/null", p); },
         "普通のファイルでない"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrillRun d;
        d.problem(OneQuestion);
        auto log = d.dir.path / "drilllog.dat";
        c.make(log);
        auto kind = std::filesystem::symlink_status(log).type();
        // told before the first question, which waits for a key
        d.script().snap("notice").key(' ').snap("question").keys("1\r");
        EXPECT_EQ(d.run(), 1);
        const std::string& notice = d.script().snapshot("notice");
        EXPECT_EQ(rowOf(notice, 18),
                  std::string(10, ' ') + "drilllog.dat に学習の記録を書き込めません（" + c.why + "）");
        EXPECT_EQ(rowOf(notice, 22), std::string(10, ' ') + "何かキーを押してください (press a key)");
        EXPECT_EQ(rowOf(d.script().snapshot("question"), 18), "") << "the notice is gone before the question";
        EXPECT_NE(rowOf(d.screen(), 2).find("合計時間 00:00"), std::string::npos) << d.screen();
        EXPECT_NE(rowOf(d.screen(), 21).find(std::string("ファイルが開けません drilllog.dat（") + c.why + "）"),
                  std::string::npos)
            << d.screen();
        EXPECT_EQ(std::filesystem::symlink_status(log).type(), kind);
        EXPECT_TRUE(d.script().scriptDone());
        // kept for standard error, once the terminal is handed back
        ASSERT_TRUE(lostRecord.text.ends_with("\n"));
        EXPECT_TRUE(isRecord(lostRecord.text.substr(0, lostRecord.text.size() - 1) + "\r\n")) << lostRecord.text;
        EXPECT_EQ(lostRecord.file, "drilllog.dat");
    }
}

}  // namespace
}  // namespace tvk::engine
