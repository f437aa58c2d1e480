// tvk-log --csv over small history files, row for row.
#include <string>
#include <utility>
#include <vector>

#include "support/log_fixture.h"

namespace tvk::test {
namespace {

// Kept apart from the cases' rows, since a run that reads no file prints no header at all.
const std::string Header = "file,line,start,end,seconds,questions,right,wrong,accuracy,speed,label\n";
// Times are month, day, hour and minute, two columns each and padded with a space, so " 3 3 9 7"
// is 03-03 09:07. Accuracy is right over all answers, 25 / (25 + 4) = 86.2 %, and speed is right
// answers a minute, 25 / (654 / 60) = 2.3.
const std::string Example = logRecord(" 3 3 9 7", " 3 3 918", 654, 20, 25, 4, "Lesson 1");

struct CsvCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes
    std::string csv;  // after the header
    std::string err;
};

// Rows follow the order of the records in the file, not their dates: the run that starts on 12-31
// stays ahead of the one on 01-02, as a record holds no year.
TEST_F(LogTest, CsvGivesOneRowPerRun) {
    const std::vector<CsvCase> cases = {
        {"one run",
         {{"drilllog.dat", Example}},
         "drilllog.dat,1,03-03 09:07,03-03 09:18,654,20,25,4,86.2,2.3,Lesson 1\n",
         ""},
        {"several drills, in file order",
         {{"drilllog.dat", Example + logRecord(" 3 3 920", " 3 3 925", 120, 10, 10, 0, "Kanji") +
                               logRecord(" 3 4 8 0", " 3 4 810", 600, 20, 20, 6, "Lesson 1")}},
         "drilllog.dat,1,03-03 09:07,03-03 09:18,654,20,25,4,86.2,2.3,Lesson 1\n"
         "drilllog.dat,2,03-03 09:20,03-03 09:25,120,10,10,0,100.0,5.0,Kanji\n"
         "drilllog.dat,3,03-04 08:00,03-04 08:10,600,20,20,6,76.9,2.0,Lesson 1\n",
         ""},
        {"damaged lines are skipped and named",
         {{"drilllog.dat", "garbage\r\n" + Example + "\r\n" +
                               " 3 3 9 7, 3 3 940,1000020025004020 Written by a reader of four digits\r\n" +
                               " 3 3 9 7,13 3 918,654020025004020 Month 13\r\n" + Example}},
         "drilllog.dat,2,03-03 09:07,03-03 09:18,654,20,25,4,86.2,2.3,Lesson 1\n"
         "drilllog.dat,6,03-03 09:07,03-03 09:18,654,20,25,4,86.2,2.3,Lesson 1\n",
         "壊れた行 4行を飛ばした (4 damaged lines skipped): drilllog.dat:1, drilllog.dat:3, drilllog.dat:4, "
         "drilllog.dat:5\n"},
        {"records appended after end-of-file marks count",
         {{"drilllog.dat", Example + "\x1a" + logRecord(" 3 4 9 7", " 3 4 918", 60, 5, 5, 0, "After") + "\x1a\x1a"}},
         "drilllog.dat,1,03-03 09:07,03-03 09:18,654,20,25,4,86.2,2.3,Lesson 1\n"
         "drilllog.dat,2,03-04 09:07,03-04 09:18,60,5,5,0,100.0,5.0,After\n",
         ""},
        {"numbers clamped at 999",
         {{"drilllog.dat", logRecord(" 3 3 9 7", " 3 3 940", 999, 20, 999, 999, "L")}},
         "drilllog.dat,1,03-03 09:07,03-03 09:40,999,20,999,999,50.0,60.0,L\n",
         ""},
        {"no time: the closing message's guard",
         {{"drilllog.dat",
           logRecord(" 3 3 9 7", " 3 3 9 7", 0, 5, 5, 0, "L") + logRecord(" 3 3 9 7", " 3 3 9 7", 30, 5, 0, 0, "L")}},
         "drilllog.dat,1,03-03 09:07,03-03 09:07,0,5,5,0,0.0,0.0,L\n"
         "drilllog.dat,2,03-03 09:07,03-03 09:07,30,5,0,0,0.0,0.0,L\n",
         ""},
        {"a month going back",
         {{"drilllog.dat", logRecord("12312350", " 1 1 0 5", 300, 10, 10, 0, "L") +
                               logRecord(" 1 2 9 0", " 1 2 9 5", 300, 10, 10, 0, "L")}},
         "drilllog.dat,1,12-31 23:50,01-01 00:05,300,10,10,0,100.0,2.0,L\n"
         "drilllog.dat,2,01-02 09:00,01-02 09:05,300,10,10,0,100.0,2.0,L\n",
         ""},
        {"labels in Shift-JIS, quoted where CSV needs it, control bytes shown as '?'",
         {{"drilllog.dat", logRecord(" 3 3 9 7", " 3 3 918", 60, 3, 3, 0, "\x93\xfa\x96\x7b\x8c\xea \xca\xb2") +
                               logRecord(" 3 3 9 7", " 3 3 918", 60, 3, 3, 0, "a, \"b\"") +
                               logRecord(" 3 3 9 7", " 3 3 918", 60, 3, 3, 0, "\x1b[2Jx\t")}},
         "drilllog.dat,1,03-03 09:07,03-03 09:18,60,3,3,0,100.0,3.0,日本語 ﾊｲ\n"
         "drilllog.dat,2,03-03 09:07,03-03 09:18,60,3,3,0,100.0,3.0,\"a, \"\"b\"\"\"\n"
         "drilllog.dat,3,03-03 09:07,03-03 09:18,60,3,3,0,100.0,3.0,?[2Jx?\n",
         ""},
        {"labels and files a spreadsheet would take for formulas begin with a quote",
         {{"drilllog.dat", logRecord(" 3 3 9 7", " 3 3 918", 60, 3, 3, 0, "=HYPERLINK(\"x\")") +
                               logRecord(" 3 3 9 7", " 3 3 918", 60, 3, 3, 0, "+1") +
                               logRecord(" 3 3 9 7", " 3 3 918", 60, 3, 3, 0, "-2+3") +
                               logRecord(" 3 3 9 7", " 3 3 918", 60, 3, 3, 0, "@SUM(A1)") +
                               logRecord(" 3 3 9 7", " 3 3 918", 60, 3, 3, 0, "a=b-c")}},
         "drilllog.dat,1,03-03 09:07,03-03 09:18,60,3,3,0,100.0,3.0,\"'=HYPERLINK(\"\"x\"\")\"\n"
         "drilllog.dat,2,03-03 09:07,03-03 09:18,60,3,3,0,100.0,3.0,'+1\n"
         "drilllog.dat,3,03-03 09:07,03-03 09:18,60,3,3,0,100.0,3.0,'-2+3\n"
         "drilllog.dat,4,03-03 09:07,03-03 09:18,60,3,3,0,100.0,3.0,'@SUM(A1)\n"
         "drilllog.dat,5,03-03 09:07,03-03 09:18,60,3,3,0,100.0,3.0,a=b-c\n",
         ""},
        {"a last line without its line end",
         {{"drilllog.dat", Example + Example.substr(0, Example.size() - 2)}},
         "drilllog.dat,1,03-03 09:07,03-03 09:18,654,20,25,4,86.2,2.3,Lesson 1\n"
         "drilllog.dat,2,03-03 09:07,03-03 09:18,654,20,25,4,86.2,2.3,Lesson 1\n",
         ""},
        {"several files, each numbered from its own first line",
         {{"a/drilllog.dat", Example}, {"b,c/drilllog.dat", "x\r\n" + Example}, {"=d/drilllog.dat", Example}},
         "a/drilllog.dat,1,03-03 09:07,03-03 09:18,654,20,25,4,86.2,2.3,Lesson 1\n"
         "\"b,c/drilllog.dat\",2,03-03 09:07,03-03 09:18,654,20,25,4,86.2,2.3,Lesson 1\n"
         "'=d/drilllog.dat,1,03-03 09:07,03-03 09:18,654,20,25,4,86.2,2.3,Lesson 1\n",
         "壊れた行 1行を飛ばした (1 damaged line skipped): b,c/drilllog.dat:1\n"},
        {"an empty file", {{"drilllog.dat", ""}}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app::LogCommandLine line;
        line.csv = true;
        for (const auto& [name, bytes] : c.files) {
            write(name, bytes);
            // A lone file is left for the run to find by its default name, drilllog.dat; several
            // are named, which also fixes their order.
            if (c.files.size() > 1) line.files.push_back(name);
        }
        LogOutput o = run(line);
        // Skipped damaged lines are reported on the error output but do not make the run fail.
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out, Header + c.csv);
        EXPECT_EQ(o.err, c.err);
    }
}

// The workbook holds each cell typed: numbers as numbers, labels as text, never a formula, and
// the XML's own characters escaped. (LibreOffice reads it back in spreadsheet_test.sh.)
TEST_F(LogTest, SpreadsheetIsAWorkbookOfTypedCells) {
    // Example lands in row 2, below the header, and this record in row 3. Its label would be a
    // formula if typed into a cell, and it holds characters that XML reserves.
    write("drilllog.dat", Example + logRecord(" 3 3 920", " 3 3 925", 120, 10, 10, 0, "=1+1 & <b> \x93\xfa\x96\x7b"));
    app::LogCommandLine line;
    line.csv = line.spreadsheet = true;
    LogOutput o = run(line);
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.out.starts_with("PK\x03\x04"));
    EXPECT_TRUE(o.out.find("PK\x05\x06") != std::string::npos);  // the zip's end record
    // Searching the raw bytes for XML works only while the sheet is stored in the zip
    // uncompressed.
    std::size_t sheet = o.out.find("<sheetData>");
    ASSERT_NE(sheet, std::string::npos);
    // Cut down to the rows, so that the search for a formula below covers the cells alone and a
    // failure prints only them.
    std::string rows = o.out.substr(sheet, o.out.find("</sheetData>") - sheet);
    EXPECT_NE(rows.find("<c r=\"E2\"><v>654</v></c><c r=\"F2\"><v>20</v></c>"), std::string::npos) << rows;
    EXPECT_NE(rows.find("<c r=\"I2\"><v>86.2</v></c>"), std::string::npos) << rows;
    // An inline string, so a spreadsheet shows 03-03 09:07 as written and does not make a date of
    // it.
    EXPECT_NE(rows.find("<c r=\"C2\" t=\"inlineStr\"><is><t>03-03 09:07</t>"), std::string::npos);
    // No apostrophe goes before the = here, unlike in CSV: the cell's type already makes it text.
    EXPECT_NE(rows.find("<t>=1+1 &amp; &lt;b&gt; 日本</t>"), std::string::npos) << rows;
    EXPECT_EQ(rows.find("<f>"), std::string::npos);
}

TEST_F(LogTest, AFileThatCannotBeReadIsNamedAndTheOthersStillShown) {
    write("drilllog.dat", Example);
    // A folder that exists but holds no history gets its own message, apart from that of a name
    // that does not exist.
    std::filesystem::create_directory(dir.path / "dir");
    app::LogCommandLine line;
    line.csv = true;
    // The readable file comes last, so its row shows that the two failures before it did not end
    // the run.
    line.files = {"none.dat", "dir", "drilllog.dat"};
    LogOutput o = run(line);
    // Status 2 reports the failures although a row was printed.
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, Header + "drilllog.dat,1,03-03 09:07,03-03 09:18,654,20,25,4,86.2,2.3,Lesson 1\n");
    EXPECT_EQ(o.err,
              "tvk-log: none.dat: ファイルがない (no such file)\n"
              "tvk-log: dir: 学習記録がない (no drilllog*.dat here or in its folders)\n");
}

// A name in exactly the wanted case wins; otherwise a single name differing only in case is taken,
// and two such names are refused as ambiguous. The file column shows the name as it is on disk,
// not as asked for.
TEST_F(LogTest, TheHistoryIsFoundAsTheDrillFindsIt) {
    struct NameCase {
        std::vector<std::string> present;
        std::vector<std::string> args;
        std::string fileColumn;  // empty: not opened
        std::string err;
    };
    const std::vector<NameCase> cases = {
        {{"DRILLLOG.DAT"}, {}, "DRILLLOG.DAT", ""},
        {{"drilllog.dat", "DRILLLOG.DAT"}, {}, "drilllog.dat", ""},
        {{"class/aki/DRILLLOG.DAT"}, {"class/aki/drilllog.dat"}, "class/aki/DRILLLOG.DAT", ""},
        {{"Drilllog.dat", "DRILLLOG.DAT"},
         {},
         "",
         "tvk-log: drilllog.dat: 大文字と小文字だけが違う名前が複数ある (several names differ only in case: "
         "DRILLLOG.DAT, Drilllog.dat)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.present.front());
#ifdef _WIN32
        if (c.present.size() > 1) continue;  // Windows names ignore case: no two differ in it alone
#endif
        // The cases share one folder, and a spelling left from the case before would change which
        // name is found.
        std::filesystem::remove_all(dir.path / "class");
        for (const char* name : {"drilllog.dat", "DRILLLOG.DAT", "Drilllog.dat"})
            std::filesystem::remove(dir.path / name);
        for (const auto& name : c.present) write(name, Example);
        app::LogCommandLine line;
        line.csv = true;
        line.files = c.args;
        LogOutput o = run(line);
        EXPECT_EQ(o.status, c.fileColumn.empty() ? 2 : 0);
        // no header where no file was read
        EXPECT_EQ(o.out, c.fileColumn.empty()
                             ? ""
                             : Header + c.fileColumn + ",1,03-03 09:07,03-03 09:18,654,20,25,4,86.2,2.3,Lesson 1\n");
        EXPECT_EQ(o.err, c.err);
    }
}

}  // namespace
}  // namespace tvk::test
