/*
 * Checks how a history log is cut into lines and how each line is told apart as a sound record or
 * a damaged one. Every text goes through both readers, readHistoryText on bytes in memory and
 * readHistory on a file, and the two have to report the same. fromText and fromFile collect what
 * the callback receives as Seen values, which own their data and can be compared and printed. A
 * sound line has two eight-column dates, each followed by a comma, then five three-digit numbers,
 * a space and the label from column 34.
 */
#include "engine/history_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "support/emulated_pc.h"

namespace tvk::engine {
namespace {

// Needed by Seen's defaulted comparison, which compares the start and end clocks with it.
bool operator==(const HistoryClock& a, const HistoryClock& b) {
    return a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute;
}

// declared after the clock's ==, which clang 14 (em++) must see to default this one
struct Seen {
    std::int64_t line, seconds, questions, right, wrong, cells;
    bool wellFormed;
    HistoryClock start, end;
    // A string of its own, so the label stays valid after the callback has returned, whatever
    // becomes of the record it was taken from.
    std::string label;
    bool operator==(const Seen&) const = default;
};

Seen seen(const HistoryRecord& r) {
    // Filled by position, so the order must match Seen's members. The first six share a type, and
    // a swap among them would still compile.
    return {r.lineNumber, r.seconds,    r.questions, r.right, r.wrong,
            r.cells,      r.wellFormed, r.start,     r.end,   std::string(r.label)};
}

// GoogleTest finds this through the argument's namespace and uses it to print values that differ.
void PrintTo(const Seen& s, std::ostream* os) {
    *os << "line " << s.line << " " << s.seconds << "/" << s.questions << "/" << s.right << "/" << s.wrong << "/"
        << s.cells << (s.wellFormed ? " ok " : " damaged ") << s.start.month << "-" << s.start.day << " "
        << s.start.hour << ":" << s.start.minute << " '" << s.label << "'";
}

std::vector<Seen> fromText(const std::string& text) {
    std::vector<Seen> out;
    readHistoryText(text, [&](const HistoryRecord& r) { out.push_back(seen(r)); });
    return out;
}

std::vector<Seen> fromFile(const std::filesystem::path& path) {
    std::vector<Seen> out;
    auto file = platform::DosFile::open(path, platform::DosFile::Mode::ReadBinary);
    EXPECT_TRUE(file);
    // A file that does not open fails the check above and gives an empty list, so the null file is
    // never read.
    if (file) readHistory(*file, [&](const HistoryRecord& r) { out.push_back(seen(r)); });
    return out;
}

// What a damaged line gives for both clocks, even when just one date is bad: with minute 60 at the
// end, the good start is dropped too.
const HistoryClock None{};

struct RecordCase {
    const char* name;
    std::string line;  // without its line end
    Seen want;
};

TEST(HistoryReader, TellsRecordsAsTheDrillWritesThemFromDamagedLines) {
    // Damage clears the clocks but not the numbers, which are still read from their columns. With
    // 1000 seconds the digits 1000020025004020 split as 100, 002, 002, 500, 402; the last 0 falls
    // where the space belongs, and the label starts one column early as " L".
    const std::vector<RecordCase> cases = {
        {"the example",
         " 3 3 9 7, 3 3 918,654020025004020 Lesson 1",
         {1, 654, 20, 25, 4, 20, true, {3, 3, 9, 7}, {3, 3, 9, 18}, "Lesson 1"}},
        {"late in the year, no label",
         "12312359, 1 1 0 0,001001001000001 ",
         {1, 1, 1, 1, 0, 1, true, {12, 31, 23, 59}, {1, 1, 0, 0}, ""}},
        {"zeros in the dates as another writer pads them",
         "03030907,03030918,654020025004020 L",
         {1, 654, 20, 25, 4, 20, true, {3, 3, 9, 7}, {3, 3, 9, 18}, "L"}},
        // a number past 999 shifts every later field: the panel reads what the columns say
        {"seconds of four digits",
         " 3 3 9 7, 3 3 940,1000020025004020 L",
         {1, 100, 2, 2, 500, 402, false, None, None, " L"}},
        {"no label column", " 3 3 9 7, 3 3 918,654020025004020", {1, 654, 20, 25, 4, 20, false, None, None, ""}},
        {"month 13", "13 3 9 7, 3 3 918,654020025004020 L", {1, 654, 20, 25, 4, 20, false, None, None, "L"}},
        {"minute 60 at the end",
         " 3 3 9 7, 3 3 960,654020025004020 L",
         {1, 654, 20, 25, 4, 20, false, None, None, "L"}},
        {"day 0", " 3 0 9 7, 3 3 918,654020025004020 L", {1, 654, 20, 25, 4, 20, false, None, None, "L"}},
        {"a sign in a number", " 3 3 9 7, 3 3 918,654020+25004020 L", {1, 654, 20, 25, 4, 20, false, None, None, "L"}},
        {"a comma missing", " 3 3 9 7  3 3 918,654020025004020 L", {1, 654, 20, 25, 4, 20, false, None, None, "L"}},
        {"garbage", "hello", {1, 0, 0, 0, 0, 0, false, None, None, ""}},
        {"a blank line", "", {1, 0, 0, 0, 0, 0, false, None, None, ""}},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Seen> want = {c.want};
        EXPECT_EQ(fromText(c.line + "\n"), want);
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before fromFile opens it. The text gets LF and the file CR LF, and both must give the
        // same record.
        std::ofstream(dir.path / "h", std::ios::binary | std::ios::trunc) << c.line << "\r\n";
        EXPECT_EQ(fromFile(dir.path / "h"), want);
    }
}

TEST(HistoryReader, NumbersEveryLineAndKeepsTheStartOfALongLabel) {
    const std::string longLabel(5000, 'x');
    std::string text = "\n 3 3 9 7, 3 3 918,654020025004020 " + longLabel + "\n 1 5 8 3, 1 5 8 3,005003003000003 End";
    test::TempDir dir;
    std::ofstream(dir.path / "h", std::ios::binary) << text;
    for (const auto& records : {fromText(text), fromFile(dir.path / "h")}) {
        ASSERT_EQ(records.size(), 3u);
        EXPECT_FALSE(records[0].wellFormed);
        EXPECT_EQ(records[1].line, 2);
        EXPECT_TRUE(records[1].wellFormed);
        EXPECT_EQ(records[1].label, std::string(LabelKept, 'x'));
        EXPECT_EQ(records[2].line, 3);
        EXPECT_EQ(records[2].label, "End");
    }
}

TEST(HistoryReader, RecordsAfterAnEndOfFileMarkAreLinesOfTheirOwn) {
    const std::string a = " 3 3 9 7, 3 3 918,654020025004020 A", b = " 1 5 8 3, 1 5 8 3,005003003000003 B";
    test::TempDir dir;
    // In the first text the mark follows a line end and must not become part of B's date columns.
    // In the second the mark itself ends A's line, and the two marks at the end must not add a
    // third record.
    for (const std::string& text : {a + "\r\n\x1a" + b + "\r\n", a + "\x1a" + b + "\x1a\x1a"}) {
        SCOPED_TRACE(text);
        std::ofstream(dir.path / "h", std::ios::binary | std::ios::trunc) << text;
        for (const auto& records : {fromText(text), fromFile(dir.path / "h")}) {
            ASSERT_EQ(records.size(), 2u);
            EXPECT_EQ(records[0].label, "A");
            EXPECT_EQ(records[1].line, 2);
            EXPECT_TRUE(records[1].wellFormed);
            EXPECT_EQ(records[1].label, "B");
        }
    }
}

// Every editor's line ends: CR alone (old Mac editors) ends a line as LF and CR LF do, so the
// runs of such a file count one by one.
TEST(HistoryReader, ReadsEveryFormOfLineEnd) {
    const std::string a = " 3 3 9 7, 3 3 918,654020025004020 A", b = " 1 5 8 3, 1 5 8 3,005003003000003 B";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> labels;  // "" for a line that is no record
    };
    // A CR that is the last byte of one read and the LF the first of the next is one line end.
    const std::string padded = a + std::string(4095 - a.size(), 'x');
    // CR CR LF is a single line end, yet CR CR before other text is two, with an empty line
    // between them. A mark straight after a CR adds no line.
    const Case cases[] = {
        {"LF", a + "\n" + b + "\n", {"A", "B"}},
        {"CR LF", a + "\r\n" + b + "\r\n", {"A", "B"}},
        {"CR alone", a + "\r" + b + "\r", {"A", "B"}},
        {"CR alone, no line end at the end", a + "\r" + b, {"A", "B"}},
        {"CR CR LF, as a text-mode writer of CR LF leaves it", a + "\r\r\n" + b + "\r\r\n", {"A", "B"}},
        {"an empty line between CRs", a + "\r\r" + b + "\r", {"A", "", "B"}},
        {"CR, then an end-of-file mark", a + "\r\x1a" + b + "\r", {"A", "B"}},
        {"CR LF split between two reads", padded + "\r\n" + b + "\r\n", {"A" + padded.substr(a.size()), "B"}},
        {"CR alone at the end of a read", padded + "\r" + b + "\r", {"A" + padded.substr(a.size()), "B"}},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir.path / "h", std::ios::binary | std::ios::trunc) << c.text;
        for (const auto& records : {fromText(c.text), fromFile(dir.path / "h")}) {
            ASSERT_EQ(records.size(), c.labels.size());
            for (std::size_t i = 0; i < records.size(); ++i) {
                EXPECT_EQ(records[i].line, static_cast<std::int64_t>(i + 1));
                // Works because the real records here all have a label, so an empty one stands for
                // a line that is no record.
                EXPECT_EQ(records[i].wellFormed, !c.labels[i].empty());
                // The padded label is 4061 bytes long and the reader keeps only its start, so only
                // the first 64 bytes are compared.
                EXPECT_EQ(records[i].label.substr(0, 64), c.labels[i].substr(0, 64));
            }
        }
    }
}

}  // namespace
}  // namespace tvk::engine
