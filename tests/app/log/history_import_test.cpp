// Records taken from another history file: only whole records, in Shift-JIS, each line that
// is not taken named in the file's own name.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "app/common/locale_text.h"
#include "app/log/history_import.h"
#include "support/log_fixture.h"

namespace tvk::test {
namespace {

// This constant and the next must spell the same two characters: the conversion cases put the
// UTF-8 form in and expect exactly these bytes back.
const std::string Kanji = "\x8a\xbf\x8e\x9a";  // 漢字 in Shift-JIS
const std::string KanjiUtf8 = "漢字";

// Every record built here has 20 questions, 20 right picks and 3 wrong ones, so cases differ by
// label alone unless a caller passes other seconds.
std::string rec(const std::string& label, int seconds = 654) {
    return logRecord(" 3 2 9 7", " 3 2 918", seconds, 20, 20, 3, label);
}

// The record without its line end.
std::string bare(const std::string& label) {
    // The fixture ends a record in CR LF, so cutting two bytes leaves the plain line, to which a
    // case adds LF, CR or nothing. With a one-byte line end the cut would eat into the label.
    std::string r = rec(label);
    return r.substr(0, r.size() - 2);
}

// A question file's line: question 1 with wrong picks 2 and (no choice) in 12 s, question 2
// with more wrong picks than kept, question 3 right at once.
std::string qline(const std::string& label, const char* end = "\r\n") {
    // The count 003 has to agree with the three items after it, or the line would be read as
    // damaged. The label follows a space, so an empty label leaves a line ending in that space.
    return " 3 3 9 7, 3 3 918,003 1/2-/12 2/123456789+/30 3//4 " + label + end;
}

TEST(HistoryImport, TakesWholeRecordsInShiftJisAndNamesTheLinesLeftOut) {
    struct Case {
        const char* what;
        std::string file;
        std::string records;  // what is added
        // Entries are the name given to the importer and a line number counted from 1 in the
        // source file. A line that is no record goes in the first list, a record whose label
        // cannot be put in Shift-JIS in the second.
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
        // The expected count is taken from the expected text, so a case cannot state a number that
        // disagrees with its records.
        EXPECT_EQ(got.added, app::countRuns(c.records));
        EXPECT_EQ(got.damaged.named(), c.damaged);
        EXPECT_EQ(got.unconvertible.named(), c.unconvertible);
    }
}

// Whatever a file holds, what is added reads back as that many well-formed records and
// nothing else.
TEST(HistoryImport, RandomBytesAddOnlyRecords) {
    // The fixed seed gives the same bytes on each run, so a failing trial can be repeated.
    std::mt19937 random(7);
    for (int trial = 0; trial < 50; ++trial) {
        std::string bytes(4096, '\0');
        // About one byte in eight is a line feed, which breaks the noise into many short lines
        // instead of one long one.
        for (char& b : bytes) b = static_cast<char>(random() % 8 == 0 ? '\n' : random());
        // Odd trials end with one real record. The CR LF before it closes the last noise line,
        // without which the record would be glued to noise and lost; the expected count is
        // therefore trial % 2, 0 or 1.
        if (trial % 2) bytes += "\r\n" + rec("A");
        app::ImportedRecords got = app::importRecords(bytes, "noise.bin");
        EXPECT_EQ(got.added, trial % 2);
        // Importing the result a second time must change nothing, which shows that no noise was
        // carried along with the record.
        EXPECT_EQ(app::importRecords(got.records, "again").records, got.records);
        EXPECT_EQ(app::importRecords(got.records, "again").damaged.count(), 0);
        // as either kind: what is taken reads back the same
        app::ImportedRecords any = app::importHistoryFile(bytes + qline("B"), "noise.bin");
        // An odd trial holds one record and one question line, so neither kind outnumbers the
        // other. The check does not depend on which is picked, only on the second import giving
        // the same text.
        EXPECT_EQ(app::importHistoryFile(any.records, "again").records, any.records);
    }
}

TEST(HistoryImport, TakesQuestionLinesAsTheDrillWritesThem) {
    struct Case {
        const char* what;
        std::string file;
        std::string records;
        std::vector<std::string> damaged, unconvertible;
    };
    // The short line claims 002 questions but carries only 1/2/12, so it is refused whole and its
    // neighbours are kept. A history record counts as damage here, since this importer takes
    // question lines only.
    const Case cases[] = {
        {"CR LF lines as they are", qline("A") + qline(Kanji), qline("A") + qline(Kanji), {}, {}},
        {"LF only, the last without its end", qline("A", "\n") + qline("B", ""), qline("A") + qline("B"), {}, {}},
        {"a UTF-8 label converted", qline(KanjiUtf8), qline(Kanji), {}, {}},
        {"an empty label kept", qline(""), qline(""), {}, {}},
        {"a line with fewer questions than its count",
         qline("A") + " 3 3 9 7, 3 3 918,002 1/2/12 B\r\n" + qline("C"),
         qline("A") + qline("C"),
         {"drillq.dat:2"},
         {}},
        {"a history record is no question line", rec("A") + qline("B"), qline("B"), {"drillq.dat:1"}, {}},
        {"a label with no Shift-JIS form", qline("\xF0\x9F\x98\x80"), "", {}, {"drillq.dat:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app::ImportedRecords got = app::importQuestionLines(c.file, "drillq.dat");
        EXPECT_EQ(got.kind, app::ImportedKind::Questions);
        EXPECT_EQ(got.records, c.records);
        // Each expected line ends in a single LF, so counting them gives the number of lines
        // added.
        EXPECT_EQ(got.added, static_cast<std::int64_t>(
                                 c.records.empty() ? 0 : std::count(c.records.begin(), c.records.end(), '\n')));
        EXPECT_EQ(got.damaged.named(), c.damaged);
        EXPECT_EQ(got.unconvertible.named(), c.unconvertible);
    }
}

TEST(HistoryImport, AFileIsTakenAsWhatItHolds) {
    using K = app::ImportedKind;
    struct Case {
        const char* name;
        std::string bytes;
        K kind;
    };
    // Contents decide before the name does: one question line and no record make a question file
    // under any name, while two records against one line make a history even when it is called
    // drillq.dat. Only with nothing readable does the name count, in either case and with a copy
    // number, but "drillqz" does not match.
    const Case cases[] = {
        {"drillq-aki.dat", qline("A"), K::Questions},
        {"renamed by the mail.dat", qline("A") + "junk\r\n", K::Questions},
        {"drillq.dat", rec("A") + rec("B") + qline("C"), K::History},  // more records than lines
        {"DRILLQ (1).DAT", "junk\r\n", K::Questions},  // nothing readable: by its name
        {"drillqz.dat", "junk\r\n", K::History},
        {"drilllog-aki.dat", "", K::History},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::ImportedRecords got = app::importHistoryFile(c.bytes, c.name);
        EXPECT_EQ(got.kind, c.kind);
        // The count must be that of the importer for the expected kind: the third case adds its 2
        // records and not its 1 question line.
        EXPECT_EQ(got.added, c.kind == K::Questions ? app::importQuestionLines(c.bytes, c.name).added
                                                    : app::importRecords(c.bytes, c.name).added);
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

    // Two question lines and no record select the other kind, whose wording differs and whose
    // count is plural.
    report = app::importReport(app::importHistoryFile(qline("A") + qline("B") + "junk\r\n", "drillq-aki.dat"), style);
    EXPECT_NE(report.find("問題ごとの記録に 2 件"), std::string::npos) << report;
    EXPECT_NE(report.find("2 runs added to the question results"), std::string::npos) << report;
    EXPECT_NE(report.find("drillq-aki.dat:3"), std::string::npos) << report;
}

}  // namespace
}  // namespace tvk::test
