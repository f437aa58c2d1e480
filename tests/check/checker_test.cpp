/*
 * Runs the problem-file checker over small files written as string literals and compares what it
 * reports, by line number and by a piece of the message. A Case is turned into bytes by saved(),
 * Checker::check writes them to Q.TK in a temporary directory, puts the global engine and screen
 * state back, applies the options and runs the check, and expectFindings pairs the wanted findings
 * with the real ones. The later tests compare line roles with the loader's, make sure the machine
 * form survives a check, and hold the printed question screen against a real drill run.
 */
#include "check/checker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check/passes.h"
#include "engine/drill_options.h"
#include "engine/problem_file.h"
#include "engine/question_view.h"
#include "engine/start_up.h"
#include "host/core/sjis_text.h"
#include "machine/dos_services.h"
#include "machine/machine_mode.h"
#include "screen/drill_state.h"
#include "screen/mouse_ops.h"
#include "support/drill_run.h"
#include "support/emulated_pc.h"

namespace tvk::check {
namespace {

using test::dosText;

// Utf8 and Raw both write the text byte for byte, line ends included; the two names only tell the
// reader of the table whether the bytes are meant to be valid UTF-8.
enum class Saved { ShiftJis, Utf8, Raw };

// One command-line option as the drill takes it: -A@ is {'A', '@'} and -N9 is {'N', '9'}, the
// character and not the number 9.
struct Option {
    char letter;
    char value;
};

// A line of 0 stands for a finding about the file as a whole, such as "no questions"; real lines
// count from 1.
struct Expected {
    int line;
    // Looked for as a substring after the message is converted to UTF-8, so a row may quote the
    // Japanese half of a message too.
    std::string gloss;  // part of the message, its English gloss
};

// The tables fill this by position, so the order of the members matters: a row that sets saved
// must write {} for the options before it.
struct Case {
    std::string name;
    std::string file;  // UTF-8 text, saved as Shift-JIS with CR LF unless told otherwise
    std::vector<Expected> expected;
    std::vector<Option> options = {};
    Saved saved = Saved::ShiftJis;
};

// Made for failure output: every finding starts with its own line break, and an empty list gives
// an empty string.
std::string describe(const std::vector<CheckFinding>& findings) {
    std::string out;
    for (const auto& f : findings) out += "\n  " + std::to_string(f.lineNumber) + ": " + host::sjisToUtf8(f.message);
    return out;
}

struct Checker {
    test::EmulatedPc emu;
    test::TempDir dir;

    // Both members exist by the time the body runs, so dir.path can become the directory in which
    // the emulated DOS looks up plain names such as "Q.TK".
    explicit Checker(std::uint16_t mode = platform::PcAtBit) : emu(mode) { emu.pc->files().setBaseDirectory(dir.path); }

    // A fresh run of the checker on one file, as tvk-check sets up each file it is given.
    std::optional<CheckResult> check(const std::string& bytes, const std::vector<Option>& options = {}) {
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // the checker opens the file. Binary mode keeps CR LF, NUL and 0x1A as the case gives
        // them, and opening truncates what an earlier call wrote.
        std::ofstream(dir.path / "Q.TK", std::ios::binary) << bytes;
        // All of this state is global and outlives a Checker object. The resets come before the
        // options, because a reset that ran after them could undo an option just set.
        screen::resetDrillState();
        screen::resetMouseOps();
        engine::resetStartUp();
        engine::resetProblemFile();
        for (const auto& o : options) engine::setDrillOption(o.letter, engine::optionValue(o.value));
        return checkProblemFile("Q.TK");
    }
};

// dosText expects UTF-8, so a case with loose Shift-JIS or EUC-JP bytes has to be marked Raw to
// reach the file unchanged.
std::string saved(const Case& c) {
    switch (c.saved) {
    case Saved::ShiftJis: return dosText(c.file);
    case Saved::Utf8:
    case Saved::Raw: break;
    }
    return c.file;
}

// Pairs each wanted finding with a different real one, in any order. The first unused match is
// taken and never given back, so when two findings share a line their glosses must tell them
// apart: the two "choice 2 is 6 columns wide" rows do so by going on to the blank's columns, 4-7
// and 12-13.
void expectFindings(const Case& c, const CheckResult& result) {
    // Marks the findings already claimed, so that one message cannot satisfy two expectations.
    std::vector<bool> used(result.findings.size());
    for (const auto& want : c.expected) {
        bool found = false;
        for (std::size_t i = 0; i < result.findings.size() && !found; ++i) {
            const auto& f = result.findings[i];
            if (used[i] || f.lineNumber != want.line) continue;
            if (host::sjisToUtf8(f.message).find(want.gloss) == std::string::npos) continue;
            used[i] = found = true;
        }
        // EXPECT and not ASSERT, so that one run names every finding that is absent, each time
        // with the full list of what was reported.
        EXPECT_TRUE(found) << c.name << ": no finding at line " << want.line << " with \"" << want.gloss << "\""
                           << describe(result.findings);
    }
    // Catches the findings nobody asked for: once each wanted one has its own partner, equal
    // counts mean that none is left over. For a clean file, where nothing is wanted, this is the
    // whole test.
    EXPECT_EQ(result.findings.size(), c.expected.size()) << c.name << describe(result.findings);
}

// A count of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

std::string manyQuestions(int n) {
    std::string out = "T\nL\n";
    for (int i = 0; i < n; ++i) out += "問" + std::to_string(i + 1) + " ____\n#a#b\n1\n";
    return out;
}

// Each file holds one fault; the line is where an author must look.
std::vector<Case> faultyFiles() {
    const std::string q = "問 ____\n";
    // clang-format off
    return {
        {"title missing: the first question's text is taken as the title",
         "問 ____ です\n#a#b\n1\n問2 ____\n#c#d\n2\n", {{2, "the label line begins with the delimiter"}}},
        {"title begins with the delimiter", "#T\nL\n" + q + "#a#b\n1\n", {{1, "the title line begins with the delimiter"}}},
        {"nothing but a comment", "// nothing\n", {{0, "no title line"}, {0, "no label line"}, {0, "no questions"}}},
        {"title and label only", "T\nL\n", {{0, "no questions"}}},
        {"another delimiter than the one in force", "T\nL\n問 ____\n@a@b\n1\n問2 ____\n@c@d\n2\n",
         {{0, "no questions; with @ as the delimiter there are: give -A@"}}},
        {"the default delimiter under -A", "T\nL\n" + q + "#a#b\n1\n", {{0, "give -A#"}}, {{'A', '@'}}},
        {"no delimiter that fits", "T\nL\n問 ____\n@a@b\n", {{0, "設問がない (no questions)"}}},
        {"question without a text line", "T\nL\n" + q + "#a#b\n1\n#c#d\n2\n",
         {{6, "a question without a text line, or the question before it without an answer line"}}},
        {"question without an answer line before the next", "T\nL\n問1 ____\n#a#b\n問2 ____\n#c#d\n2\n",
         {{6, "or the question before it without an answer line"}}},
        {"question without an answer line at the end", "T\nL\n" + q + "#a#b\n", {{4, "a question without an answer line"}}},
        // one message: the question after it is checked as the author will have it
        {"question without choices before the next", "T\nL\n" + q + "1\n問2 ____\n#a#b\n1\n",
         {{4, "a question without choices: this line reads as its answer line"}}},
        {"question without choices before a faulty one", "T\nL\n" + q + "1\n問2 ____ ____\n#a#b\n1\n",
         {{4, "a question without choices"}, {7, "fewer answer keys than blanks: 2 blanks, 1 key"}}},
        {"question without choices at the end", "T\nL\n" + q + "#a#b\n1\n後ろ ____\n2\n",
         {{6, "lines after the last question"}}},
        {"comment inside a choice group", "T\nL\n" + q + "#a#b\n// x\n#c\n1\n",
         {{5, "a comment or directive inside a choice group"}}},
        {"directive inside a choice group", "T\nL\n" + q + "#a#b\n/N6\n#c\n1\n",
         {{5, "a comment or directive inside a choice group"}}},
        {"faults of shape hide no question behind them",
         "T\nL\n" + q + "#p#q\n//c\n#r\n1\n" + q + "#a#b#c#d#e#f\n7\n" + q + "#a#b\n3\n" + q + "#a#b\n",
         {{5, "inside a choice group"},
          {9, "more choices than the choice count 5: 6"},
          {10, "answer key 7 is above the 6 choices"},
          {13, "answer key 3 is above the 2 choices"},
          {15, "without an answer line"}}},
        {"fewer answer keys than blanks", "T\nL\n問 ____ と ____\n#a#b\n1\n", {{5, "2 blanks, 1 key"}}},
        {"a lower-case key", "T\nL\n" + q + "#a#b\nb\n",
         {{5, "「b」：キーは大文字で書く：「B」にする (not a choice key in the answer line: 'b'; keys are capitals: write B)"}}},
        {"a full-width key", "T\nL\n" + q + "#a#b\n１\n",
         {{5, "not a choice key in the answer line: a full-width character; keys are half-width: write 1"}}},
        {"a key that is none", "T\nL\n" + q + "#a#b\nz\n", {{5, "'z'; keys are 1 to 9 and A to P"}}},
        {"keys without their separator", "T\nL\n問 ____ と ____\n#a#b\n1  2\n",
         {{5, "not a choice key in the answer line: a space; put one space between keys"}}},
        {"key above the number of choices", "T\nL\n" + q + "#a#b\n3\n", {{5, "answer key 3 is above the 2 choices; make it a key from 1 to 2, or add choices"}}},
        {"key above the choice count", "T\nL\n" + q + "##1. a 2. b 3. c 4. d 5. e 6. f\n6\n",
         {{5, "answer key 6 is above the choice count 5: it cannot be picked; raise it with a /N6 line or -N6"}}},
        {"key that is the skip key", "T\nL\n" + q + "#a#b\n1\n", {{5, "answer key 1 is the skip key"}}, {{'S', '1'}}},
        {"more choices than the choice count", "T\nL\n" + q + "#a#b#c#d#e#f\n1\n",
         {{4, "more choices than the choice count 5: 6; raise it with a /N6 line or -N6"}}},
        {"more choices than the choice count 9", "T\nL\n" + q + "#" + repeat("c#", 11) + "z\n1\n",
         {{4, "more choices than the choice count 9: 12; raise it with a /NC line or -NC"}}, {{'N', '9'}}},
        {"more than 25 choices", "T\nL\n" + q + "#" + repeat("c#", 25) + "z\n1\n",
         {{4, "more than 25 choices: 26"}, {4, "more choices than the choice count 5: 26; raise it with a /NP"}}},
        {"an answer wider than its blank", "T\nL\n問 __ です\n#あい#b\n1\n",
         {{3, "解答「あい」は4桁で、4～5桁目の空所（2桁）より広く、後ろの文字を上書きする：下線を4個にする (the "
              "answer is 4 columns wide, its blank at columns 4-5 only 2: written in, it overwrites the text after it; "
              "make the blank 4 underscores)"}}},
        {"a wrong choice wider than its blanks", "T\nL\n問 ____ と __ です\n#a#あいう\n1 1\n",
         {{3, "choice 2 is 6 columns wide, its blank at columns 4-7 only 4: picked"},
          {3, "choice 2 is 6 columns wide, its blank at columns 12-13 only 2: picked"}}},
        {"a wide choice that cannot be picked", "T\nL\n問 __ です\n#a#b#c#d#e#あいう\n1\n",
         {{4, "more choices than the choice count 5: 6"}}},
        {"choice text over 79 bytes", "T\nL\n" + q + "#" + std::string(80, 'x') + "#b\n1\n",
         {{4, "choice 1 is over 79 bytes: 80"}, {4, "a choice runs past the right edge"}}},
        {"line over 252 bytes", "T\nL\n問 ____" + std::string(250, 'x') + "\n#a#b\n1\n", {{3, "a line over 252 bytes"}}},
        {"records over 20000 bytes", "T\nL\n" + repeat(std::string(200, 'x') + "\n", 100) + "#a#b\n1\n",
         {{101, "the kept lines pass the 20000 bytes"}}},
        {"/T text over 79 bytes", "/T" + repeat("あ", 40) + "\nT\nL\n" + q + "#a#b\n1\n",
         {{1, "a /T text over 79 bytes: 80; the drill cuts it: keep it to 79"},
          {1, "the /T text is 78 columns wide: written from column 6, it runs under the status panel at column 65 "
              "from its character 30 on, and past the right edge it runs into the key legend on row 4"}}},
        // the panel at the top right covers from column 65: what the drill shows of a 66-column title
        {"a title under the panel", "// c\n" + repeat("あ", 33) + "\nL\n" + q + "#a#b\n1\n",
         {{2, "タイトル行が66桁で、6桁目から書くと30文字目から先が右上の欄（65桁目から）に隠れる：59桁までにする (the "
              "title is 66 columns wide: written from column 6, it runs under the status panel at column 65 from its "
              "character 30 on; keep it to 59 columns)"}}},
        {"a half-width title one column too wide", std::string(60, 'x') + "\nL\n" + q + "#a#b\n1\n",
         {{1, "the title is 60 columns wide: written from column 6, it runs under the status panel at column 65 from "
              "its character 60 on; keep it to 59 columns"}}},
        {"a title wider than the screen", std::string(76, 'x') + "\nL\n" + q + "#a#b\n1\n",
         {{1, "from its character 60 on, and past the right edge it wraps onto row 2; keep it to 59 columns"}}},
        {"a /T text under the panel", "T\n/T" + repeat("あ", 29) + "xx\nL\n" + q + "#a#b\n1\n",
         {{2, "/Tの指示文が60桁で、6桁目から書くと31文字目から先が右上の欄（65桁目から）に隠れる：59桁までにする"}}},
        {"a 0x1A that cuts off a question", "T\nL\n" + q + "#a#b\n1\n\x1A問2 ____\n#a#b\n2\n",
         {{6, "6行目に0x1A（ファイルの終わりの印）があり、そこから後の3行が読まれない：0x1Aを消す (a 0x1A byte on line 6 "
              "ends the file for the drill: 3 lines from there on go unread; delete the 0x1A)"}}},
        {"a 0x1A inside a question", "T\nL\n" + q + "#a#b\x1A\n1\n",
         {{4, "1 line from there on goes unread"}, {4, "a question without an answer line"}}},
        {"not Shift-JIS", "T\nL\n\x83 ____\n#a#b\n1\n", {{3, "neither Shift-JIS, UTF-8 nor EUC-JP"}}, {}, Saved::Raw},
        {"a NUL byte", std::string("T\nL\nQ\0 ____\n#a#b\n1\n", 20), {{3, "a NUL byte"}}, {}, Saved::Raw},
        // ﾂｧｰﾘ in Shift-JIS is also 則椅 in EUC-JP: the drill takes the likelier, the author hears of both
        {"two readings", "T\nL\n\xC2\xA7\xB0\xD8 ____\n#a#b\n1\n",
         {{3, "シフトJISとして読みました「ﾂｧｰﾘ ____」（EUC-JPなら「則椅 ____」）"}}, {}, Saved::Raw},
        {"UTF-8, then Shift-JIS", "T\nL\n問 ____\n#\x82\xA0#b\n1\n", {{4, "the encoding changes on this line"}}, {},
         Saved::Raw},
        {"UTF-8 with a character Shift-JIS lacks", "T\nL\n問 ____ 😀\n#a#b\n1\n",
         {{3, "（8文字目のU+1F600） (a character that Shift-JIS cannot hold: U+1F600, character 8 of the line)"}},
         {},
         Saved::Utf8},
        {"UTF-8 with a character Shift-JIS lacks on the first line", "☃\nL\n問 ____\n#a#b\n1\n",
         {{1, "U+2603, character 1 of the line"}}, {}, Saved::Utf8},
        {"a tab", "T\nL\n問\t____\n#a#b\n1\n", {{3, "a control character such as a tab, at byte 3"}}},
        {"the delimiter inside a double-byte character", "T\nL\n" + q + "@あ　い@b\n1\n",
         {{4, "the delimiter byte is the second byte of a double-byte character, at byte 5"}}, {{'A', '@'}}},
        {"a further numbered choice line", "T\nL\n" + q + "#a#b\n#c#d\n1\n", {{5, "this further choice line is not shown"}}},
        {"a free-form line with one delimiter", "T\nL\n" + q + "##1. a\n#2. b\n1\n",
         {{5, "a free-form choice line without two delimiters"}}},
        {"no blank", "T\nL\n問です\n#a#b\n1\n", {{3, "no blank: the question is done without being asked"}}},
        {"no blank: full-width underscores", "T\nL\n問\n問 ＿＿＿＿ です\n#a#b\n1\n",
         {{4, "空所（_）がない：全角の「＿」は空所にならない、半角の下線「_」にする (no blank: a full-width underscore"}}},
        {"no blank: underscores right after ダ", "T\nL\nダ__ です\n#a#b\n1\n",
         {{3, "空所（_）がない：「ダ」の2バイト目は下線と同じバイトで、すぐ後の下線は空所にならない：間に空白を入れる"}}},
        {"a text line wider than the screen", "T\nL\n" + repeat("あ", 41) + "____\n#a#b\n1\n",
         {{3, "a text line runs past the right edge of the screen and wraps; keep it to 80 columns"}}},
        {"a comment over 254 bytes", "T\nL\n" + q + "#a#b\n1\n//" + std::string(300, 'x') + "\n問2 ____\n#a#b\n2\n",
         {{6, "a comment or directive line over 254 bytes"}}},
        {"numbered choices wrap past row 21",
         "T\nL\n" + q + repeat("\n", 6) + "#" + repeat("xxxxxxxxxx#", 3) + "xxxxxxxxxx\n1\n",
         {{3, "run to row 22, past row 21"}}},
        {"free-form lines past row 21", "T\nL\n" + q + repeat("\n", 5) + repeat("##x\n", 5) + "1\n",
         {{3, "run to row 22, past row 21"}}},
        {"text lines past row 21", "T\nL\n" + q + repeat("\n", 8) + "#a#b\n1\n", {{3, "run to row 25, past row 21"}}},
        {"more than 70 questions", manyQuestions(71), {{213, "more than 70 questions: 71"}}},
    };
    // clang-format on
}

// Adding a row to faultyFiles() is enough to test a new fault; the row's name is in every failure
// message, since all rows share this one test.
TEST(ProblemCheck, FindsEachFaultAtItsLine) {
    for (const auto& c : faultyFiles()) {
        // Built anew for each row, so that every case gets its own emulated PC and an empty
        // directory.
        Checker checker;
        auto result = checker.check(saved(c), c.options);
        // Has to stop the test here, because the next line dereferences the result, and an empty
        // optional may not be dereferenced.
        ASSERT_TRUE(result) << c.name;
        expectFindings(c, *result);
    }
}

// The counterpart of the faulty table: several files sit exactly on a limit whose other side is a
// fault there, such as 70 questions against 71, so a limit that moves by one fails in one of the
// two tests.
TEST(ProblemCheck, PassesCleanFiles) {
    const std::string header = "T\nL\n";
    // Two limits worked out. A title of 29 full-width characters and an x is 59 columns, the
    // widest that ends before the panel. One text line and six empty ones put the choices on row
    // 21, the last row allowed; every further text line takes two rows, so the faulty row with
    // eight empty ones reaches row 25. The /N6 case also sets -N5, to show that the line in the
    // file wins over the option.
    const std::vector<Case> clean = {
        {"numbered, multi-line and free-form questions",
         header + "He ____ a teacher.\n#is#are#am#be\n1\nShe ____ to the park\n____ her dog.\n#go#went#with#by\n2 3\n"
                  "「海」の読みは ____ です.\n##1. うみ      2. やま\n##3. かわ      4. そら\n1\n",
         {}},
        {"saved as UTF-8", header + "「山」の読みは ____ です。\n#やま#かわ\n1\n", {}, {}, Saved::Utf8},
        {"another delimiter", header + "問 ____\n@a@b\n2\n", {}, {{'A', '@'}}},
        {"a /N line allows six choices", "/N6\n" + header + "問 ____\n#a#b#c#d#e#f\n6\n", {}, {{'N', '5'}}},
        {"-N allows nine choices", header + "問 ____\n#1#2#3#4#5#6#7#8#9\n9\n", {}, {{'N', '9'}}},
        {"choices that end on row 21", header + "問 ____\n" + repeat("\n", 6) + "#a#b\n1\n", {}},
        {"a title that fits before the panel", repeat("あ", 29) + "x\nL\n問 ____\n#a#b\n1\n", {}},
        {"a /T text that fits before the panel", "/T" + repeat("あ", 29) + "x\nT\nL\n問 ____\n#a#b\n1\n", {}},
        {"a 0x1A that ends the file, as DOS editors write it", header + "問 ____\n#a#b\n1\n\x1A\n", {}},
        {"seventy questions", manyQuestions(70), {}},
        {"wide choices with nothing after the blank to overwrite",
         header + "問 __   です\n#あい#う\n1\n問 _\n#あいう\n1\n",
         {}},
    };
    for (const auto& c : clean) {
        Checker checker;
        auto result = checker.check(saved(c), c.options);
        ASSERT_TRUE(result) << c.name;
        expectFindings(c, *result);
        // Guards against an empty list of findings that comes from recognising no question at all.
        EXPECT_GT(result->questionCount, 0) << c.name;
    }
}

// Keeps the sample file and the checker in step: a new rule that the sample breaks shows up here.
TEST(ProblemCheck, TheBundledSampleIsClean) {
    std::ifstream in(std::string(TVK_SOURCE_DIR) + "/samples/RENSYU00.TK", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // A file that cannot be opened leaves the buffer empty, so a wrong path stops here and does
    // not turn into findings about an empty file.
    ASSERT_FALSE(bytes.str().empty());
    Checker checker;
    auto result = checker.check(bytes.str());
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->findings.empty()) << describe(result->findings);
    // The number of questions in the sample; it has to change along with the file.
    EXPECT_EQ(result->questionCount, 13);
}

// Calls checkProblemFile directly, because check() would first write a Q.TK. The directory is
// empty, so one name does not exist and the other, ".", exists but is a directory; both must give
// an empty optional, not a result without findings.
TEST(ProblemCheck, AFileThatCannotBeOpenedGivesNoResult) {
    Checker checker;
    EXPECT_FALSE(checkProblemFile("NONE.TK"));
    EXPECT_FALSE(checkProblemFile("."));
}

TEST(ProblemCheck, EachFileStartsFromTheCommandLineOptions) {
    // A "/N" line of one file must not let the next file's key pass.
    Checker checker;
    // With the count raised to six, key 6 can be picked and nothing is reported.
    ASSERT_TRUE(checker.check(dosText("/N6\nT\nL\n問 ____\n#a#b#c#d#e#f\n6\n"))->findings.empty());
    // Goes through the same Checker, so the state of the first run is there to be cleared. The
    // choices are free-form on purpose: six numbered ones would add a finding of their own about
    // the choice count, while here only key 6 against the default count of 5 is left to report.
    auto second = checker.check(dosText("T\nL\n問 ____\n##a b c d e f\n6\n"));
    EXPECT_EQ(second->findings.size(), 1u) << describe(second->findings);
}

// Two pieces of code decide which lines are kept and which are choices: the loader while it reads,
// and lineRoles afterwards. They must agree, or findings would point at the wrong lines.
TEST(ProblemCheck, LineRolesAgreeWithTheLoader) {
    Checker checker;
    // Mixes comments, directives in both letter cases and a text line that begins with a slash,
    // placed before, between and after the kept lines, since position can matter to the role.
    std::string file = "// c\n/T t\nT\n/n6\nL\n/x ____\n//\n#a#b\n/t\n1\n/N7\n";
    // Has to come first: it writes the file read again below and leaves pieceRoles as the loader
    // filled it. Its findings do not matter here.
    ASSERT_TRUE(checker.check(dosText(file)));
    auto handle = machine::fileOpen("Q.TK", "rb");
    std::vector<ProblemLine> pieces;
    LoadFault fault;
    ASSERT_TRUE(readProblemLines(*handle, pieces, fault));
    auto roles = lineRoles(pieces);
    // The loop indexes both lists by the same i, so unequal lengths have to end the test before
    // it.
    ASSERT_EQ(roles.size(), pieceRoles.size());
    for (std::size_t i = 0; i < roles.size(); ++i) {
        EXPECT_EQ(roles[i].lineNumber, pieceRoles[i].lineNumber);
        EXPECT_EQ(roles[i].kept, pieceRoles[i].kept) << "line " << roles[i].lineNumber;
        EXPECT_EQ(roles[i].choice, pieceRoles[i].choice) << "line " << roles[i].lineNumber;
    }
}

// The checker lays each question out in both machine forms; the drill it leaves behind is on
// its own form still, with its cursor where it was, for --show.
TEST(ProblemCheck, LeavesTheDrillOnItsOwnForm) {
    Checker checker(platform::Pc98Bit);
    // Set by hand to match the emulated PC, so that the program's variable and the machine start
    // on the same form.
    machine::MachineMode = platform::Pc98Bit;
    ASSERT_TRUE(checker.check(dosText("T\nL\n問 ____\n#a#b\n1\n問 ____\n#a#b\n2\n")));
    unsigned char* cursor = screen::storeCursor;
    // Skips check() and its resets on purpose: the cursor left by the first check is the one that
    // this second check has to leave in place.
    ASSERT_TRUE(checkProblemFile("Q.TK"));
    EXPECT_EQ(machine::MachineMode, platform::Pc98Bit);
    // The program's variable and the emulated machine each hold a mode, and both must be back;
    // restoring only one would leave the drill drawing for the wrong screen.
    EXPECT_EQ(platform::pc().machineMode(), platform::Pc98Bit);
    EXPECT_EQ(screen::storeCursor, cursor);
}

// What --show prints is what the drill has on rows 0 to 20 when it asks the first blank: the
// header under the status panel, and the question.
class ShownAsTheDrillShows : public ::testing::TestWithParam<std::uint16_t> {};

// Plays a real drill up to its first blank and keeps that screen, then lets the checker draw the
// same file on the same emulated PC and compares the two row by row.
TEST_P(ShownAsTheDrillShows, HeaderPanelAndQuestion) {
    struct Question {
        std::string head;  // title, label and directives
        std::string text;
        // One right pick for each blank, so that the drill reaches its end: two blanks with the
        // answers "2 2" need "22".
        std::string keys;
    };
    // Chosen for the header as much as for the question: 62 columns of /T text and a title of 66
    // both run under the panel, and a title of 78 written from column 6 also passes the right
    // edge.
    const Question questions[] = {
        {"T\nL\n", "He ____ a teacher.\n#is#are#am#be\n1\n", "1"},
        {"/T" + repeat("い", 31) + "\n" + repeat("あ", 33) + "\nL\n",
         "きのう 図書館 ____ 本を読みました。\nそのあと 駅の前 ____ 友だちを待ちました。\n#へ#で#を#が#に\n2 2\n",
         "22"},
        {std::string(78, 'x') + "\nL\n",
         std::string(66, 'x') + " ____\n#朝早く#正午に#午後遅く#夜中に#昨日の夕方#明日\n1\n", "1"},
        {"T\nL\n", "「水曜日」の正しい読みは ____ です。\n##1. すいようび      2. みずようび\n##3. すいようひ\n1\n",
         "1"},
    };
    for (const auto& question : questions) {
        test::DrillRun drill(GetParam());
        drill.problem(question.head + question.text);
        // The snapshot is queued ahead of the keys, so it is taken while the first blank still
        // waits; the final Enter leaves the finished question.
        drill.script().snap("asked").keys(question.keys).key('\r');
        drill.run();
        std::string asked = drill.script().snapshot("asked");
        // the panel as the drill showed it then, before this run's record
        std::filesystem::remove(drill.dir.path / "drilllog.dat");

        // Clears what the drill run left in the question and screen state. The start-up state is
        // not reset, unlike in check(), so the screen is drawn under the settings of that run.
        screen::resetDrillState();
        engine::resetProblemFile();
        auto result = checkProblemFile("Q.TK");
        ASSERT_TRUE(result);
        ASSERT_EQ(result->questionCount, 1);
        showQuestionScreen(1, result->questionCount);
        std::string shown = drill.emu.host.screenText();
        // Stops at row 20 because the rows below carry the drill's messages and prompts, which are
        // no part of the question.
        for (int row = 0; row <= 20; ++row)
            EXPECT_EQ(test::rowOf(shown, row), test::rowOf(asked, row)) << question.text << "row " << row;
    }
}

// Runs the comparison once for each machine form. The lambda names everything that is not PcAtBit
// "Pc98", so a third value would need a name of its own, as GoogleTest wants them unique.
INSTANTIATE_TEST_SUITE_P(Forms, ShownAsTheDrillShows, ::testing::Values(platform::PcAtBit, platform::Pc98Bit),
                         [](const auto& info) { return info.param == platform::PcAtBit ? "PcAt" : "Pc98"; });

}  // namespace
}  // namespace tvk::check
