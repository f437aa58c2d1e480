// Records taken from another history file: only whole records, in Shift-JIS, each line that
// is not taken named in the file's own name.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/common/locale_text.h"
#include "app/log/history_import.h"
#include "support/log_fixture.h"

namespace tvk::test {
namespace {

const std::string Kanji = "\x8a\xbf\x8e\x9a";  // 漢字 in Shift-JIS
const std::string KanjiUtf8 = "漢字";

std::string rec(const std::string& label, int seconds = 654) {
    return logRecord(" 3 2 9 7", " 3 2 918", seconds, 20, 20, 3, label);
}

// The record without its line end.
std::string bare(const std::string& label) {
    std::string r = rec(label);
    return r.substr(0, r.size() - 2);
}

TEST(HistoryImport, TakesWholeRecordsInShiftJisAndNamesTheLinesLeftOut) {
    struct Case {
        const char* what;
        std::string file;
        std::string records;  // what is added
        std::vector<std::string> damaged, unconvertible;
    };
    const Case cases[] = {
        {"CR LF records as they are", rec("A") + rec(Kanji), rec("A") + rec(Kanji), {}, {}},
        {"LF only, last line without its end",
         "x\n" + bare("A") + "\n" + bare("B"),
         rec("A") + rec("B"),
         {"old.dat:1"},
         {}},
        {"CR only: three records, not one",
         bare("A") + "\r" + bare("B") + "\r" + bare("C") + "\r",
         rec("A") + rec("B") + rec("C"),
         {},
         {}},
        {"a UTF-8 label converted", rec(KanjiUtf8), rec(Kanji), {}, {}},
        {"a UTF-8 label with no Shift-JIS form refused with its line",
         rec("A") + rec("emoji \xF0\x9F\x98\x80"),
         rec("A"),
         {},
         {"old.dat:2"}},
        {"a label that is neither refused", rec("\xFF\xFE"), "", {}, {"old.dat:1"}},
        {"an end-of-file mark after the records", rec("A") + "\x1a", rec("A"), {}, {}},
        {"a damaged line between records",
         rec("A") + " 3 2 9 7, 3 2 918,65402002000x003 B\r\n" + rec("C"),
         rec("A") + rec("C"),
         {"old.dat:2"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::ImportedRecords got = app::importRecords(c.file, "old.dat");
        EXPECT_EQ(got.records, c.records);
        EXPECT_EQ(got.added, app::countRuns(c.records));
        EXPECT_EQ(got.damaged.named(), c.damaged);
        EXPECT_EQ(got.unconvertible.named(), c.unconvertible);
    }
}

// Whatever a file holds, what is added reads back as that many well-formed records and
// nothing else.
TEST(HistoryImport, RandomBytesAddOnlyRecords) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 50; ++trial) {
        std::string bytes(4096, '\0');
        for (char& b : bytes) b = static_cast<char>(random() % 8 == 0 ? '\n' : random());
        if (trial % 2) bytes += "\r\n" + rec("A");
        app::ImportedRecords got = app::importRecords(bytes, "noise.bin");
        EXPECT_EQ(got.added, trial % 2);
        EXPECT_EQ(app::importRecords(got.records, "again").records, got.records);
        EXPECT_EQ(app::importRecords(got.records, "again").damaged.count(), 0);
    }
}

TEST(HistoryImport, ReportNamesTheCountAndThePlaces) {
    app::LocaleText locale("UTF-8");
    app::LogStyle style{locale, false, true};
    std::string report = app::importReport(app::importRecords(rec("A") + "junk\r\n" + rec("\xFF"), "mine.dat"), style);
    EXPECT_NE(report.find("1 件"), std::string::npos) << report;
    EXPECT_NE(report.find("1 record added"), std::string::npos) << report;
    EXPECT_NE(report.find("mine.dat:2"), std::string::npos) << report;
    EXPECT_NE(report.find("mine.dat:3"), std::string::npos) << report;
}

}  // namespace
}  // namespace tvk::test
