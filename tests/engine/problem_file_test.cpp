/*
 * Checks how a drill file becomes length-prefixed records in LineStore, and how questions and
 * answer keys are then found by walking those records. A test hands raw bytes to the fixture's
 * load(), which writes them to P.TK, opens it as problemFile and returns the question count from
 * loadProblemFile(). A refused file gives 0, with the reason in loadFault and a message on the
 * emulated screen. These results live in globals, so a test that loads again calls
 * resetDrillState() first. The load leaves storeCursor at the end of the records and
 * seekQuestion() moves it, so records() has to be read before any seek.
 */
#include "engine/problem_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/start_up.h"
#include "machine/dos_services.h"
#include "machine/sjis.h"
#include "screen/drill_state.h"
#include "support/emulated_pc.h"
#include "text/text_conversion.h"

namespace tvk::engine {
namespace {

using namespace std::string_literals;
using screen::LineStore;
using screen::storeCursor;

// The example file of the format description, as its author typed it.
const std::string ExampleUtf8 =
    "// 例題ファイル（この行は読み飛ばされる）\n"
    "/T正しい語を選んで空所を埋めなさい.\n"
    "英語語法ドリル　その１\n"
    "語法ドリル第1回\n"
    "He ____ a teacher.\n"
    "#is#are#am#be\n"
    "1\n"
    "Yesterday she ____ to the park\n"
    "____ her dog.\n"
    "#go#went#with#by#gone\n"
    "2 3\n"
    "/N6\n"
    "「海」の読みは ____ です.\n"
    "##1. うみ      2. やま\n"
    "##3. かわ      4. そら\n"
    "1\n";

// The conversion result is dereferenced unchecked, so the argument must be text that has a
// Shift-JIS form. Tests of unconvertible text pass their bytes to load() directly instead.
std::string toSjis(const std::string& utf8) { return *machine::utf8ToSjis(utf8); }

// Expects bare LF input: a text that already has CR LF would come out with CR CR LF.
std::string crlf(const std::string& lf) {
    std::string out;
    for (char c : lf) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// length is the stored length byte, which counts itself, the text with its newline, and the
// closing NUL. "1\n" therefore has length 4, not 2.
struct Record {
    int length;
    std::string text;
};

// The drill, start-up and problem file state is global and outlives a test, so the constructor
// resets all three before anything is loaded. The base directory is set to the temporary one,
// which lets load() open P.TK by its bare name.
struct ProblemFileTest : ::testing::Test {
    test::EmulatedPc pc;
    test::TempDir dir;

    ProblemFileTest() {
        screen::resetDrillState();
        resetStartUp();
        resetProblemFile();
        pc.pc->files().setBaseDirectory(dir.path);
    }

    int load(const std::string& bytes) {
        // Binary mode keeps CR, 0x1A and NUL bytes as given. The stream is a temporary, so it is
        // flushed and closed at the end of this statement, before the file is opened for reading.
        std::ofstream(dir.path / "P.TK", std::ios::binary) << bytes;
        problemFile = machine::fileOpen("P.TK", "rb");
        return loadProblemFile();
    }

    // The records from the start of the store up to storeCursor, which the load leaves
    // just past the last one.
    std::vector<Record> records() const {
        std::vector<Record> out;
        // storeCursor is the end mark here, so the result is the whole file only straight after a
        // load. After seekQuestion() the walk would stop at that question.
        for (unsigned char* p = LineStore.data(); p < storeCursor; p = screen::nextRecord(p))
            out.push_back({*p, screen::recordText(p)});
        return out;
    }

    // Counts the steps from the start of the store, so p has to point at the length byte of a
    // record. A pointer into the middle of one would give the index of the record after it.
    int recordIndexOf(const unsigned char* p) const {
        int i = 0;
        for (unsigned char* q = LineStore.data(); q < p; q = screen::nextRecord(q)) ++i;
        return i;
    }

    // r counts from 0, while escape positions count from 1.
    std::string row(int r) const {
        std::istringstream in(pc.host.screenText());
        std::string line;
        for (int i = 0; i <= r; ++i) std::getline(in, line);
        return line;
    }

    // What row 21 (escape position 21;15) shows, from column 15 on.
    std::string loadMessage() const {
        // Row 20 here is escape row 21, and skipping 14 bytes leads to column 15. The size check
        // matters because substr throws when the start lies beyond the end, as it does on a
        // shorter row.
        std::string r = row(20);
        return r.size() > 14 ? r.substr(14) : "";
    }

    // Puts the cursor on the first choice line of question n, as the drill loop leaves it.
    void standOnChoices(int n) {
        seekQuestion(n);
        // storeCursor[0] is the length byte, so [1] is the first byte of the text. The loop ends
        // only at a choice line, so question n must exist in the loaded file.
        while (static_cast<unsigned char>(storeCursor[1]) != screen::delimiterChar)
            storeCursor = screen::nextRecord(storeCursor);
    }
};

TEST_F(ProblemFileTest, LoadsTheExampleFile) {
    ASSERT_EQ(load(toSjis(ExampleUtf8)), 3);

    auto recs = records();
    std::vector<int> lengths;
    for (const auto& r : recs) lengths.push_back(r.length);
    // Each length is the Shift-JIS text plus 3 for the length byte, newline and NUL. The title has
    // 11 double-byte characters, so 22 + 3 = 25. The comment, /T and /N lines leave no record.
    EXPECT_EQ(lengths, (std::vector<int>{25, 18, 21, 16, 4, 33, 16, 24, 6, 28, 25, 25, 4}));
    EXPECT_EQ(recs[0].text, toSjis("英語語法ドリル　その１\n"));
    EXPECT_EQ(std::string(screen::titleLine()), recs[0].text);
    EXPECT_EQ(std::string(screen::labelLine()), toSjis("語法ドリル第1回\n"));
    EXPECT_EQ(recs[7].text, "#go#went#with#by#gone\n");

    const unsigned char* store = LineStore.data();
    // Offset of record 4, the first answer line: the four records before it take 80 bytes. The
    // next sum goes on over records 4 to 7 and reaches 157, the answer line "2 3".
    int at4 = 25 + 18 + 21 + 16;
    EXPECT_EQ(std::vector<unsigned char>(store + at4, store + at4 + 4), (std::vector<unsigned char>{4, '1', '\n', 0}));
    int at8 = at4 + 4 + 33 + 16 + 24;
    EXPECT_EQ(std::vector<unsigned char>(store + at8, store + at8 + 6),
              (std::vector<unsigned char>{6, '2', ' ', '3', '\n', 0}));

    EXPECT_EQ(std::string(screen::instructionText), toSjis("正しい語を選んで空所を埋めなさい.\n"));
    // 16 double-byte characters, the full stop and the newline: 32 + 1 + 1. The newline is kept as
    // part of the instruction.
    EXPECT_EQ(std::strlen(screen::instructionText), 34u);
    // The load stores the raw character after /N, and only decodeChoiceCount() turns it into a
    // number. Code that uses the count has to decode it first.
    EXPECT_EQ(screen::choiceCount, '6');
    screen::decodeChoiceCount();
    EXPECT_EQ(screen::choiceCount, 6);
    EXPECT_FALSE(problemFile) << "the load closes the file";
    EXPECT_EQ(loadMessage(), "");
}

TEST_F(ProblemFileTest, SeeksEachQuestionAndReadsItsAnswerKeys) {
    ASSERT_EQ(load(toSjis(ExampleUtf8)), 3);
    struct Case {
        int n;
        int record;
    };
    // Records 0 and 1 are the title and label, so question 1 starts at record 2. Question 2 has
    // two text lines, a choice line and an answer line, which puts question 3 at record 9. Numbers
    // below 1 lead to question 1.
    for (auto c : {Case{1, 2}, Case{2, 5}, Case{3, 9}, Case{0, 2}, Case{-4, 2}}) {
        seekQuestion(c.n);
        EXPECT_EQ(recordIndexOf(storeCursor), c.record) << "question " << c.n;
    }

    standOnChoices(2);
    unsigned char* choices = storeCursor;
    // The argument is a byte offset into the answer line, not a blank's number. In "2 3\n" the
    // first blank's key is at 0 and the second's at 2, with the space between them at 1.
    EXPECT_EQ(answerKeyFor(0), '2');
    EXPECT_EQ(answerKeyFor(2), '3');
    EXPECT_EQ(answerKeyFor(3), '\n');
    EXPECT_EQ(storeCursor, choices) << "the cursor stays where it was";

    // Past the answer line's text lies the next question's first line: never read.
    for (int k : {4, 5, 40, 300, -1}) EXPECT_EQ(answerKeyFor(k), 0) << "k = " << k;

    standOnChoices(3);
    storeCursor = screen::nextRecord(storeCursor);  // the second free-form choice line
    // Starting from the second of two choice lines still finds the answer line behind them. Its
    // text is "1\n", so offset 2 is already past the newline and gives 0.
    EXPECT_EQ(answerKeyFor(0), '1');
    EXPECT_EQ(answerKeyFor(2), 0);
}

TEST_F(ProblemFileTest, LineEndsAndTheEndOfFileMarkDoNotChangeTheStore) {
    ASSERT_EQ(load(toSjis(ExampleUtf8)), 3);
    // The copy is of the whole store, so the comparisons below also cover the bytes after the last
    // record.
    auto expected = LineStore;

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string sjis = toSjis(ExampleUtf8);
    auto lineEnds = [](std::string text, const std::string& end) {
        // The step is the length of the new line end, so the search resumes behind it. With a
        // smaller step the LF inside an inserted CR LF would be found and replaced again without
        // end.
        for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += end.size())
            text.replace(at, 1, end);
        return text;
    };
    // The bytes after 0x1A include a choice line and, in the first such case, an answer. Had they
    // been read, the count would not stay at 3.
    const Case cases[] = {
        {"CR LF", crlf(sjis)},
        {"0x1A", sjis + "\x1Amore\n#x\n1\n"},
        {"CR LF and 0x1A", crlf(sjis) + "\x1A\r\n#a\r\n"},
        // old Mac editors end lines with CR alone
        {"CR alone", lineEnds(sjis, "\r")},
        {"CR CR LF", lineEnds(sjis, "\r\r\n")},
        {"UTF-8, CR alone", lineEnds(ExampleUtf8, "\r")},
    };
    for (const auto& c : cases) {
        screen::resetDrillState();
        EXPECT_EQ(load(c.bytes), 3) << c.name;
        EXPECT_EQ(LineStore, expected) << c.name;
    }

    // decoded first, then the line ends
    screen::resetDrillState();
    std::string utf16 = "\xFF\xFE";
    // Each ASCII character becomes its byte and a zero byte, which is UTF-16LE as the mark FF FE
    // announces. A CR is then 0D 00, so line ends can be recognised only after decoding.
    for (char c : std::string("T\rL\rq _\r#a#b\r1\r")) utf16 += std::string{c, '\0'};
    ASSERT_EQ(load(utf16), 1);
    EXPECT_EQ(records()[4].text, "1\n");

    // the lines of a fault's message are counted with the same line ends
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        screen::resetDrillState();
        EXPECT_EQ(load(lineEnds("T\nL\n\nq _\n#a#b\n", end)), 0);
        EXPECT_EQ(loadMessage(), "5行目：選択肢の後に答えの行がありません") << testing::PrintToString(end);
    }
}

TEST_F(ProblemFileTest, LastLineWithoutNewlineIsStoredWithoutOne) {
    ASSERT_EQ(load("T\nL\nq _\n#a#b\n1"), 1);
    auto recs = records();
    ASSERT_EQ(recs.size(), 5u);
    // Length byte, '1' and NUL: without a newline in the file none is added, so the record is one
    // byte shorter than the usual 4.
    EXPECT_EQ(recs.back().length, 3);
    EXPECT_EQ(recs.back().text, "1");
}

TEST_F(ProblemFileTest, DirectivesInEitherCaseAndTheLastOneWins) {
    // The second pair of directives comes after the last answer line and still takes effect, so
    // directives are honoured up to the end of the file. The space after /T belongs to the text.
    ASSERT_EQ(load("/N7\n/t first\nT\nL\nq _\n#a#b\n1\n/n9\n/T second\n"), 1);
    EXPECT_EQ(screen::choiceCount, '9');
    EXPECT_STREQ(screen::instructionText, " second\n");
    EXPECT_EQ(records().size(), 5u);

    screen::resetDrillState();
    ASSERT_EQ(load("/N\nT\nL\nq _\n#a#b\n1\n"), 1);
    // With nothing after /N the character taken is the line's own newline, which decodes to the
    // minimum of 5. The file has no /T either, so the default instruction shows.
    EXPECT_EQ(screen::choiceCount, '\n');
    screen::decodeChoiceCount();
    EXPECT_EQ(screen::choiceCount, 5);
    EXPECT_EQ(std::string(screen::instructionText), toSjis("正しいものを選択しなさい."));
}

TEST_F(ProblemFileTest, EmptyLineBetweenQuestionsStartsTheNext) {
    ASSERT_EQ(load("T\nL\nq _\n#a#b\n1\n\nr _\n#c#d\n2\n"), 2);
    seekQuestion(2);
    // An empty line is kept as a record of its own, length 3 with just the newline. It counts as
    // the first text line of question 2, so the seek lands on it and not on "r _".
    EXPECT_EQ(std::vector<unsigned char>(storeCursor, storeCursor + 3), (std::vector<unsigned char>{3, '\n', 0}));
    standOnChoices(2);
    EXPECT_EQ(answerKeyFor(0), '2');
}

TEST_F(ProblemFileTest, DecodesTheChoiceCountCharacter) {
    struct Case {
        int raw;
        int value;
    };
    // Letters of either case count on from 10, so 'P' is 10 + 15 = 25, and the result is held
    // between 5 and 25. 'Z' would be 35 and becomes 25, while '3', control codes and negative
    // values become 5.
    const Case cases[] = {
        {'A', 10}, {'P', 25}, {'Z', 25}, {'a', 10}, {'p', 25}, {'z', 25}, {'3', 5},  {'5', 5},
        {'9', 9},  {5, 5},    {0, 5},    {'\n', 5}, {-79, 5},  {'!', 5},  {'[', 25},
    };
    for (auto c : cases) {
        screen::choiceCount = static_cast<std::int16_t>(c.raw);
        screen::decodeChoiceCount();
        EXPECT_EQ(screen::choiceCount, c.value) << "raw " << c.raw;
    }
}

// Title, label, filler text lines of the given record lengths, then one short question.
std::string fillerFile(const std::vector<int>& fillerRecords, const std::string& beforeAnswer = "") {
    std::string f = "T\nL\n";  // 4 + 4
    // r is the size of the whole record. The length byte, newline and NUL take 3 of it, so r - 3
    // filler characters make up the rest.
    for (int r : fillerRecords) f += std::string(static_cast<std::size_t>(r - 3), 'x') + "\n";
    return f + "q ____\n#a#b\n" + beforeAnswer + "1\n";  // 9 + 7 + 4
}

std::vector<int> fillersFor(int total) {
    std::vector<int> out(193, 103);
    out.push_back(total - 28 - 193 * 103);
    return out;
}

TEST_F(ProblemFileTest, RecordsFillTheStoreToItsLastByte) {
    ASSERT_EQ(load(fillerFile(fillersFor(20000))), 1);
    // The cursor stands one past the last byte of a full store. A single byte more, as in the next
    // load, is refused.
    EXPECT_EQ(storeCursor - LineStore.data(), 20000);
    standOnChoices(1);
    EXPECT_EQ(answerKeyFor(0), '1');
    EXPECT_EQ(loadMessage(), "");

    screen::resetDrillState();
    EXPECT_EQ(load(fillerFile(fillersFor(20001))), 0);
    EXPECT_EQ(loadMessage(), "テキストファイルが大きすぎます");
}

TEST_F(ProblemFileTest, OverflowStopsTheReading) {
    // The 50-byte line does not fit: the load has failed, and nothing after it is read.
    EXPECT_EQ(load(fillerFile(fillersFor(20000), std::string(49, 'y') + "\n")), 0);
    EXPECT_EQ(loadMessage(), "テキストファイルが大きすぎます");
    // 20000 less the 4 bytes of the answer record. That record would still have fitted exactly
    // after the refused line, so a cursor at 19996 shows that the load stopped and did not just
    // skip the long line.
    EXPECT_EQ(storeCursor - LineStore.data(), 19996);
    EXPECT_EQ(records().back().text, "#a#b\n");
    EXPECT_EQ(pieceRoles.back().lineNumber, 198);
}

TEST_F(ProblemFileTest, FileWithoutChoiceLinesIsRefusedWithAMessage) {
    EXPECT_EQ(load("T\nL\nq _\n1\n"), 0);
    EXPECT_EQ(loadMessage(), "問題がありません（選択肢の行がありません）");
    screen::resetDrillState();
    // The half-width ｱ is byte 0xB1, which is -79 as a signed char and 177 as an unsigned one.
    // Neither the '#' line nor the ｱ line of this file counts as a choice line.
    screen::delimiterChar = -79;  // option A with a half-width katakana: no line matches
    EXPECT_EQ(load(toSjis("T\nL\nq _\n#a\nｱa\n1\n")), 0);
}

TEST_F(ProblemFileTest, KeptLinesUpTo252BytesFitTheirLengthByte) {
    // 252 bytes plus length byte, newline and NUL make 255, the most the one-byte length can hold.
    // One more would wrap it to 0, and the walk from record to record would break.
    std::string fits(252, 'w');
    ASSERT_EQ(load("T\nL\n" + fits + "\n#a#b\n1\n"), 1);
    EXPECT_EQ(records()[2].length, 255);
    EXPECT_EQ(records()[2].text, fits + "\n");

    struct Case {
        const char* name;
        std::string file;
        int line;
    };
    const Case cases[] = {
        {"253 bytes", "T\nL\n" + std::string(253, 'w') + "\n#a#b\n1\n", 3},
        {"254 bytes", "T\nL\n" + std::string(254, 'w') + "\n#a#b\n1\n", 3},
        {"a piece of a 600-byte line", "// c\nT\nL\nq\n" + std::string(600, 'w') + "\n#a#b\n1\n", 5},
        {"the piece after a long comment's first",
         "T\nL\nq\n//" + std::string(253, 'c') + std::string(300, 'w') + "\n#a\n1\n", 4},
    };
    for (const auto& c : cases) {
        screen::resetDrillState();
        // Clears the screen so that a message left by the case before cannot pass for this one's,
        // or show through behind a shorter one.
        pc.pc->console().write("\x1b[2J");
        EXPECT_EQ(load(c.file), 0) << c.name;
        EXPECT_EQ(loadFault.kind, LoadFaultKind::LineTooLong) << c.name;
        EXPECT_EQ(loadFault.lineNumber, c.line) << c.name;
        EXPECT_EQ(loadMessage(), std::to_string(c.line) + "行目が長すぎます（252バイトまで）") << c.name;
        // Holds for refused files too: whatever was stored before the fault has at most 252 bytes
        // and a newline.
        for (const auto& r : records()) EXPECT_LE(r.text.size(), 252u + 1) << c.name;
    }
}

TEST_F(ProblemFileTest, LongInstructionTextIsCutAtAWholeCharacter) {
    struct Case {
        std::string rest;
        std::string kept;
    };
    std::string kanji40;
    for (int i = 0; i < 40; ++i) kanji40 += "漢";
    // Each 漢 is 3 bytes in UTF-8 but 2 in Shift-JIS, hence the factor 3 when cutting the UTF-8
    // string.
    std::string kanji39 = kanji40.substr(0, 39 * 3);
    // At most 79 bytes of Shift-JIS are kept, newline included. 78 a's and the newline fit
    // exactly. After 78 a's a 漢 would need bytes 79 and 80, so it is dropped whole. 40 kanji are
    // 80 bytes and lose one, while a leading single byte makes 1 + 78 = 79.
    const Case cases[] = {
        {std::string(78, 'a') + "\n", std::string(78, 'a') + "\n"},
        {std::string(79, 'a') + "\n", std::string(79, 'a')},
        {std::string(78, 'a') + "漢\n", std::string(78, 'a')},
        {"a" + kanji40 + "\n", "a" + kanji39},
        {kanji40 + "\n", kanji39},
        {"ｱ" + kanji40 + "\n", "ｱ" + kanji39},
    };
    for (const auto& c : cases) {
        screen::resetDrillState();
        ASSERT_EQ(load(toSjis("/T" + c.rest + "T\nL\nq _\n#a\n1\n")), 1);
        EXPECT_EQ(std::string(screen::instructionText), toSjis(c.kept)) << c.rest;
    }
}

TEST_F(ProblemFileTest, RefusesShapesThatWouldReadPastTheStore) {
    struct Case {
        const char* name;
        std::string file;
        LoadFaultKind kind;
        int line;
    };
    const Case cases[] = {
        {"title is a choice line", "#T\nL\nq _\n#a#b\n1\n", LoadFaultKind::TitleIsChoice, 1},
        {"title after a comment", "// c\n/N6\n#T\nL\nq _\n#a#b\n1\n", LoadFaultKind::TitleIsChoice, 3},
        {"label is a choice line", "T\n#L\nq _\n#a#b\n1\n", LoadFaultKind::LabelIsChoice, 2},
        {"no answer line at the end", "T\nL\nq _\n#a#b\n1\nr _\n#c\n#d\n", LoadFaultKind::NoAnswerLine, 8},
        {"no answer, a comment last", "T\nL\nq _\n#a#b\n// end\n", LoadFaultKind::NoAnswerLine, 4},
        {"comment between choice lines", "T\nL\nq _\n##a\n// c\n##b\n1\n", LoadFaultKind::BreakInChoices, 5},
        {"directive between choice lines", "T\nL\nq _\n##a\n/N6\n/T x\n##b\n1\n", LoadFaultKind::BreakInChoices, 5},
        {"choices right after the label", "T\nL\n#a#b\n1\n", LoadFaultKind::NoTextLine, 3},
        {"question 1 lacks its answer", "T\nL\nq _\n#a#b\nr _\n#c#d\n2\n", LoadFaultKind::NoTextLine, 6},
    };
    for (const auto& c : cases) {
        screen::resetDrillState();
        pc.pc->console().write("\x1b[2J");
        EXPECT_EQ(load(c.file), 0) << c.name;
        EXPECT_EQ(loadFault.kind, c.kind) << c.name;
        EXPECT_EQ(loadFault.lineNumber, c.line) << c.name;
        EXPECT_TRUE(loadMessage().starts_with(std::to_string(c.line) + "行目：")) << c.name << ": " << loadMessage();
    }
    // The screen still shows the last case of the loop, so a case added to the end of the table
    // changes what this line has to expect.
    EXPECT_EQ(loadMessage(), "6行目：選択肢の前に問題文の行がありません");
}

TEST_F(ProblemFileTest, DroppedLineThatBeginsWithTheDelimiterCountsAsAQuestion) {
    screen::delimiterChar = '/';
    EXPECT_EQ(load("T\nL\n// note\nq _\n/a/b\n1\n"), 0);
    EXPECT_EQ(loadFault.kind, LoadFaultKind::LoneDirective);
    EXPECT_EQ(loadFault.lineNumber, 3);

    // Inside a group of choice lines it splits nothing.
    screen::resetDrillState();
    screen::delimiterChar = '/';
    // The same /T line between '#' choice lines is refused as a break. Here it begins with the
    // delimiter itself, so the group stays whole and counts as one question.
    EXPECT_EQ(load("T\nL\nq _\n/a/b\n/T x\n/c/d\n1\n"), 1);
}

TEST_F(ProblemFileTest, LesserShapeProblemsLoad) {
    struct Case {
        const char* name;
        std::string file;
        int count;
    };
    // The count follows the groups of choice lines, so trailing text or empty lines add no
    // question. In the last case the extra "2" is no second answer: it becomes the text line of
    // the next question, which is why the count is 2.
    const Case cases[] = {
        {"too few answer keys", "T\nL\nq _ _\n#a#b\n1\n", 1},
        {"keys beyond the choices", "T\nL\nq _\n#a#b\nZ\n", 1},
        {"no blank", "T\nL\nq\n#a#b\n1\n", 1},
        {"empty lines at the end", "T\nL\nq _\n#a#b\n1\n\n\n", 1},
        {"text lines at the end", "T\nL\nq _\n#a#b\n1\nr _\nmore\n", 1},
        {"comment after the choices", "T\nL\nq _\n#a#b\n// c\n1\n", 1},
        {"an answer line too many", "T\nL\nq _\n#a#b\n1\n2\n#c#d\n1\n", 2},
    };
    for (const auto& c : cases) {
        screen::resetDrillState();
        EXPECT_EQ(load(c.file), c.count) << c.name;
        EXPECT_FALSE(loadFault) << c.name;
    }
}

TEST_F(ProblemFileTest, MoreQuestionsThanTheSchedulerOnceTracked) {
    std::string file = "T\nL\n";
    // Odd questions get the answer 2 and even ones 1, so the key read for question 199 also shows
    // that the seek did not land on a neighbour.
    for (int q = 1; q <= 250; ++q) file += "q" + std::to_string(q) + " _\n#a#b\n" + std::to_string(q % 2 + 1) + "\n";
    ASSERT_EQ(load(file), 250);
    seekQuestion(250);
    EXPECT_STREQ(screen::recordText(storeCursor), "q250 _\n");
    standOnChoices(199);
    EXPECT_EQ(answerKeyFor(0), '2');
}

TEST_F(ProblemFileTest, Utf8FileGivesTheSameStoreAsShiftJis) {
    ASSERT_EQ(load(toSjis(ExampleUtf8)), 3);
    auto expected = LineStore;
    std::string instruction = screen::instructionText;

    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const auto& c : {Case{"UTF-8", ExampleUtf8}, Case{"UTF-8 with BOM", "\xEF\xBB\xBF" + ExampleUtf8},
                          Case{"UTF-8, CR LF", crlf(ExampleUtf8)}}) {
        screen::resetDrillState();
        EXPECT_EQ(load(c.bytes), 3) << c.name;
        EXPECT_EQ(LineStore, expected) << c.name;
        EXPECT_EQ(screen::instructionText, instruction) << c.name;
        EXPECT_EQ(screen::choiceCount, '6') << c.name;
    }

    // A byte-order mark before a comment still lets the comment be one.
    screen::resetDrillState();
    EXPECT_EQ(load("\xEF\xBB\xBF// c\nT\nL\nq _\n#a\n1\n"), 1);
    EXPECT_EQ(records()[0].text, "T\n");
}

TEST_F(ProblemFileTest, Utf8LengthRulesApplyToTheShiftJisText) {
    std::string k126, k127;
    for (int i = 0; i < 126; ++i) k126 += "漢";
    k127 = k126 + "漢";
    // 378 bytes of UTF-8, 252 of Shift-JIS: it fits.
    ASSERT_EQ(load("T\nL\n" + k126 + "\n#a\n1\n"), 1);
    EXPECT_EQ(records()[2].text, toSjis(k126 + "\n"));

    screen::resetDrillState();
    // 127 double-byte characters are 254 bytes in Shift-JIS, over the limit of 252.
    EXPECT_EQ(load("T\nL\n" + k127 + "\n#a\n1\n"), 0);
    EXPECT_EQ(loadFault.kind, LoadFaultKind::LineTooLong);
    EXPECT_EQ(loadFault.lineNumber, 3);
}

TEST_F(ProblemFileTest, RefusesTextItCannotTake) {
    struct Case {
        const char* name;
        std::string file;
        LoadFaultKind kind;
        int line;
    };
    const Case cases[] = {
        {"no Shift-JIS form", "T\nL\nq ____ €\n#a\n1\n", LoadFaultKind::NoShiftJis, 3},
        {"emoji after a long line", "T\n" + std::string(300, 'x') + "\nLabel 😀\n#a\n1\n", LoadFaultKind::NoShiftJis, 3},
        {"BOM, then a byte that is no UTF-8", "\xEF\xBB\xBFT\nL\nq \x83\x41\n#a\n1\n", LoadFaultKind::NoShiftJis, 3},
        {"a NUL byte", "T\nL\nq _\n#a\0#b\n1\n"s, LoadFaultKind::NulByte, 4},
    };
    for (const auto& c : cases) {
        screen::resetDrillState();
        pc.pc->console().write("\x1b[2J");
        EXPECT_EQ(load(c.file), 0) << c.name;
        EXPECT_EQ(loadFault.kind, c.kind) << c.name;
        EXPECT_EQ(loadFault.lineNumber, c.line) << c.name;
        EXPECT_TRUE(loadMessage().starts_with(std::to_string(c.line) + "行目")) << c.name;
    }
    EXPECT_EQ(loadMessage(), "4行目にNUL文字があります");
}

TEST_F(ProblemFileTest, ShiftJisThatIsNoUtf8IsReadByteForByte) {
    // Half-width katakana and double-byte characters whose bytes are no UTF-8.
    std::string sjis = toSjis("ﾀｲﾄﾙ\nL\n漢字 ____\n#ｱ#イ\n1\n");
    ASSERT_EQ(load(sjis), 1);
    EXPECT_EQ(records()[0].text, toSjis("ﾀｲﾄﾙ\n"));
    EXPECT_EQ(records()[3].text, toSjis("#ｱ#イ\n"));
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;  // its shadow memory needs more address space than any bound
#elif defined(__has_feature)
// GCC defines the macro tested above, while Clang answers through __has_feature.
constexpr bool AddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool AddressSanitizer = false;
#endif

#ifndef _WIN32  // Linux only: /proc, fork, RLIMIT
// The process's address space now, from /proc.
std::size_t addressSpaceBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    std::size_t kb = 0;
    // Reads word by word up to "VmSize:", whose value is in kB. If the key is not found the result
    // is 0.
    while (status >> key) {
        if (key == "VmSize:") {
            status >> kb;
            break;
        }
    }
    return kb * 1024;
}

// Loads the file in a child whose address space may grow by `room` bytes at most. 0 when the
// load was refused with `message`; 1 with another message; 2 when an exception escaped it.
int refusedWithin(const std::function<int()>& load, const std::function<std::string()>& shown, std::size_t room,
                  const std::string& message) {
    // The limit applies to a whole process, so it is set in a child and the test program keeps its
    // own memory. What the load changes in globals stays in the child as well, which is why the
    // child checks count and message itself and reports through its exit status.
    pid_t pid = fork();
    if (pid == 0) {
        rlimit before{}, bound{};
        getrlimit(RLIMIT_AS, &before);
        bound = before;
        // room is counted from what is mapped already, including test data the parent built before
        // the fork.
        bound.rlim_cur = addressSpaceBytes() + room;
        setrlimit(RLIMIT_AS, &bound);
        int count = -1;
        try {
            count = load();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "escaped: %s\n", e.what());
            _exit(2);  // what escapes would end the program without a message
        }
        setrlimit(RLIMIT_AS, &before);  // the check of the screen needs room of its own
        // _exit ends the child on the spot, without static destructors or exit handlers. Returning
        // instead would let the child carry on with the rest of the tests.
        _exit(count == 0 && shown() == message ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives 128 plus its number, which cannot be confused with the
    // statuses 0, 1 and 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The time it takes is measured in bench/files.
TEST_F(ProblemFileTest, AnyFileIsRefusedWithinAFewMegabytes) {
    if (AddressSanitizer) GTEST_SKIP() << "no address-space bound under AddressSanitizer";
    const std::size_t tenMegabytes = 10u << 20;
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    auto bytes = [](std::string text) {
        // The text is captured by value because the parameter is gone by the time the returned
        // function runs.
        return [text](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << text; };
    };
    const Case cases[] = {
        {"10 MB of newlines", bytes(std::string(tenMegabytes, '\n'))},
        {"10 MB of comments",
         [&](const std::filesystem::path& p) {
             std::ofstream out(p, std::ios::binary);
             // Each comment is 11 bytes, so dividing by 10 gives a file somewhat over 10 MB.
             // Comments take no room in the store, so a full store cannot be what refuses this
             // one.
             for (std::size_t i = 0; i < tenMegabytes / 10; ++i) out << "// comment\n";
         }},
        {"a 4 GB file of nothing",
         [](const std::filesystem::path& p) {
             std::ofstream(p, std::ios::binary).close();
             // Extends the empty file with zero bytes. On a file system with sparse files this
             // takes hardly any disk space.
             std::filesystem::resize_file(p, 4ull << 30);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir.path / "P.TK");
        c.make(dir.path / "P.TK");
        problemFile = machine::fileOpen("P.TK", "rb");
        // The files are larger than the 8 MB of room, so they have to be refused without being
        // held whole in memory.
        EXPECT_EQ(0,
                  refusedWithin(
                      loadProblemFile, [this] { return loadMessage(); }, 8u << 20, "テキストファイルが大きすぎます"));
        // The load ran in the child and closed only the child's copy. The parent's handle is still
        // open and has to be released before the next case.
        problemFile.reset();
    }

    // with no room at all, the failed allocation still gets its message
    std::ofstream(dir.path / "P.TK", std::ios::binary | std::ios::trunc) << "T\nL\nq _\n#a#b\n1\n";
    problemFile = machine::fileOpen("P.TK", "rb");
    EXPECT_EQ(0, refusedWithin(
                     loadProblemFile, [this] { return loadMessage(); }, 0, "メモリー不足です"));
}

TEST_F(ProblemFileTest, AFileThatCannotBeReadSaysSo) {
    // /proc/self/mem opens like a file, but reading at offset 0 fails because nothing is mapped at
    // that address. This gives a read error after a successful open.
    std::filesystem::create_symlink("/proc/self/mem", dir.path / "P.TK");
    problemFile = machine::fileOpen("P.TK", "rb");
    if (!problemFile) GTEST_SKIP() << "/proc/self/mem does not open here";
    EXPECT_EQ(loadProblemFile(), 0);
    EXPECT_EQ(loadFault.kind, LoadFaultKind::Unreadable);
    EXPECT_EQ(loadMessage(), "ファイルを読めません（読み込みエラー）");
}
#endif

// Each encoding a problem file comes in, with the bytes that once misled the detector: a
// Shift-JIS file whose only non-ASCII bytes are half-width katakana was taken for UTF-8.
TEST_F(ProblemFileTest, EachEncodingIsReadAsItIs) {
    const std::string drill = "英語ドリル　その１\nLesson 1\n「海」の読みは ____ です.\n#うみ#やま\n1\n";
    const std::string sjis = toSjis(drill);
    auto to = [](const std::string& utf8, std::string_view codeset) {
        if (codeset == "UTF-32LE") {  // refused before it is read: no converter of ours writes it
            std::string out;
            for (std::string_view rest = utf8; !rest.empty();) {
                // Takes one character off the front and writes its code point as four bytes,
                // lowest first. The shift binds tighter than the &, so the mask applies to the
                // shifted value.
                text::Decoded d = text::decodeFirst(rest, text::Encoding::Utf8);
                for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>(d.point >> shift & 0xFF);
                rest.remove_prefix(d.length);
            }
            return out;
        }
        text::Converted c = text::convertText(utf8, text::Encoding::Utf8, *text::encodingNamed(codeset));
        // EXPECT and not ASSERT, since ASSERT returns without a value and this lambda returns a
        // string.
        EXPECT_TRUE(c.ok) << codeset;
        return c.text;
    };
    const std::string question = "q ____\n#a#b\n1\n";
    struct Case {
        const char* name;
        std::string file;
        std::string title, label;  // Shift-JIS, as stored
    };
    // Being well-formed in one encoding does not settle the matter. CA B2 and C2 A7 are both valid
    // UTF-8 and both pairs of half-width kana, yet the first has to stay Shift-JIS and the second
    // has to be read as UTF-8. A change to the detection must keep both outcomes.
    const Case loads[] = {
        {"Shift-JIS", crlf(sjis), toSjis("英語ドリル　その１\n"), "Lesson 1\n"},
        {"half-width kana that are UTF-8 bytes", "T\nLesson \xCA\xB2\n" + question, "T\n", "Lesson \xCA\xB2\n"},
        {"a UTF-8 sign that reads as kana no word has", "English \xC2\xA7\nL\n" + question, toSjis("English §\n"),
         "L\n"},
        {"half-width kana that read as EUC-JP kanji", "\xB6\xC0\xB6\xC5\nL\n" + question, "\xB6\xC0\xB6\xC5\n", "L\n"},
        {"UTF-8", drill, toSjis("英語ドリル　その１\n"), "Lesson 1\n"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + crlf(drill), toSjis("英語ドリル　その１\n"), "Lesson 1\n"},
        {"UTF-8, one kanji", "T 海\nL\n" + question, toSjis("T 海\n"), "L\n"},
        {"UTF-16LE with its mark", "\xFF\xFE" + to(crlf(drill), "UTF-16LE"), toSjis("英語ドリル　その１\n"),
         "Lesson 1\n"},
        {"UTF-16BE with its mark", "\xFE\xFF" + to(drill, "UTF-16BE"), toSjis("英語ドリル　その１\n"), "Lesson 1\n"},
        // 不 is 0D 4E and 尚 1A 5C in UTF-16LE: no CR to drop, no end-of-file mark
        {"UTF-16 bytes that are CR and 0x1A", "\xFF\xFE" + to("不尚\nL\n" + question, "UTF-16LE"), toSjis("不尚\n"),
         "L\n"},
        {"EUC-JP", to(drill, "EUC-JP"), toSjis("英語ドリル　その１\n"), "Lesson 1\n"},
        {"EUC-JP, katakana only", to("タイトル\nL\n" + question, "EUC-JP"), toSjis("タイトル\n"), "L\n"},
    };
    for (const auto& c : loads) {
        SCOPED_TRACE(c.name);
        screen::resetDrillState();
        ASSERT_EQ(load(c.file), 1) << loadMessage();
        EXPECT_EQ(records()[0].text, c.title);
        EXPECT_EQ(records()[1].text, c.label);
    }

    struct Refusal {
        const char* name;
        std::string file;
        LoadFaultKind kind;
        const char* message;
    };
    // The UTF-32LE mark FF FE 00 00 begins with the UTF-16LE mark FF FE, so the longer one has to
    // be recognised first. In the Latin-1 case E9 opens a multi-byte character in all three
    // encodings, and the space after it can continue none of them.
    const Refusal refusals[] = {
        {"UTF-16 without its mark", to(drill, "UTF-16LE"), LoadFaultKind::Utf16NoBom,
         "BOMのないUTF-16のファイルです（BOM付きで保存して下さい）"},
        {"UTF-32", "\xFF\xFE\0\0"s + to(drill, "UTF-32LE"), LoadFaultKind::Utf32,
         "UTF-32のファイルです（UTF-8かシフトJISで保存して下さい）"},
        {"UTF-16 cut in a character", "\xFF\xFE" + to("T\nL\n", "UTF-16LE") + "\x3D", LoadFaultKind::BadUtf16,
         "3行目：UTF-16として読めないところがあります"},
        {"Latin-1", "T\nCaf\xE9 au lait\n" + question, LoadFaultKind::NoEncoding,
         "2行目：シフトJIS・UTF-8・EUC-JPのどれでもない文字（0xE9）"},
        // taken for UTF-8 rather than read as ﾃｩ, and refused for the one character CP932 lacks
        {"a UTF-8 accented letter", "T\nCaf\xC3\xA9\n" + question, LoadFaultKind::NoShiftJis,
         "2行目にシフトJISにできない文字があります"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        screen::resetDrillState();
        pc.pc->console().write("\x1b[2J");
        EXPECT_EQ(load(c.file), 0);
        EXPECT_EQ(loadFault.kind, c.kind);
        EXPECT_EQ(loadMessage(), c.message);
    }
}

}  // namespace
}  // namespace tvk::engine
