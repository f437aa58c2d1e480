/*
 * Drives startUp and drillMain against an emulated PC and a temporary folder, then checks what
 * they leave behind: the screen text, the open problem file and the option globals in screen. A
 * case puts files in the folder, queues the keys the program will wait for, runs it with an
 * argument vector and reads the results back. The problem file, the drill state and
 * installedDefaultFile are globals, so a loop must call machine() before each case or the last
 * case shows through. machine() does not empty the folder, so files stay until a test removes
 * them.
 */
#include "engine/start_up.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/drill_main.h"
#include "engine/problem_file.h"
#include "platform/path_text.h"
#include "screen/drill_state.h"
#include "support/drill_run.h"
#include "support/emulated_pc.h"
#include "support/golden.h"

namespace tvk::engine {
namespace {

// Five lines that loadProblemFile accepts. The first is the title, so its first letter tells which
// file was loaded. The line starting with # holds the choices, and drillMain fails on the same
// text without it.
const char* const OneQuestion = "T\nL\nq _\n#a#b\n1\n";

// Gives n copies of line end to end, and an empty string when n is zero or less. With 100-byte
// lines, n = 201 makes the 20100 bytes of the too-large case.
std::string lines(int n, const std::string& line) {
    std::string out;
    for (int i = 0; i < n; ++i) out += line;
    return out;
}

// An argument vector that owns its strings, with the program name in front.
struct Args {
    // The pointers are taken only after the program name is in front, because the insert moves the
    // strings and would leave earlier pointers stale. For the same reason strings must not change
    // afterwards. A null pointer closes the list, as C promises for main's argv.
    explicit Args(std::vector<std::string> args) : strings(std::move(args)) {
        strings.insert(strings.begin(), "TVK");
        for (auto& s : strings) pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }
    // Counts strings, not pointers, so the closing null is left out: {"K3T1", "-B0"} gives 3.
    int argc() const { return static_cast<int>(strings.size()); }
    char** argv() { return pointers.data(); }
    std::vector<std::string> strings;
    std::vector<char*> pointers;
};

// pc is an optional so that one test can go through several machines. The destructor body runs
// before any member is destroyed, so the problem file is closed while dir and pc still exist.
struct StartUpTest : ::testing::Test {
    std::optional<test::EmulatedPc> pc;
    test::TempDir dir;

    StartUpTest() { machine(platform::PcAtBit); }
    ~StartUpTest() { resetStartUp(); }  // the problem file closed, so that its folder goes

    // Puts a new machine of the given mode in place and returns the globals to their start values,
    // so that a case depends only on the files in dir. installedDefaultFile is cleared as well: a
    // test of the sample must set it after this call, not before.
    void machine(std::uint16_t mode) {
        pc.reset();
        pc.emplace(mode);
        pc->pc->files().setBaseDirectory(dir.path);
        screen::resetDrillState();
        resetStartUp();
        resetProblemFile();
        installedDefaultFile.clear();
    }

    // Creates missing parent folders first, so name may be "a/K3T1.TK". Binary mode keeps each
    // newline one byte on Windows too, and a file already there is replaced.
    void file(const std::string& name, const std::string& text = OneQuestion) {
        std::filesystem::path path = dir.path / platform::pathFromText(name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // The local Args owns the argument strings until startUp returns, so an argv pointer kept past
    // this call would dangle.
    int start(std::vector<std::string> args) {
        Args a(std::move(args));
        return startUp(a.argc(), a.argv());
    }

    int runMain(std::vector<std::string> args) {
        Args a(std::move(args));
        return drillMain(a.argc(), a.argv());
    }

    // r counts from 0, so row(20) reads 21 lines and gives the last of them. Expected rows carry
    // their leading spaces but no trailing ones.
    std::string row(int r) const {
        std::istringstream in(pc->host.screenText());
        std::string line;
        for (int i = 0; i <= r; ++i) std::getline(in, line);
        return line;
    }

    // The tests expect this on after a start that gives 1, and off after one that fails.
    bool frameSync() const { return pc->pc->frameSync; }
};

TEST_F(StartUpTest, NoArgumentShowsUsageAndTakesTheDefaultFile) {
    file("RENSYU00.TK");
    // The snapshot is queued ahead of the key, so it holds the screen as it stood while the
    // program waited. Comparing it with the final screen text below shows that the key brought no
    // further drawing.
    pc->host.snap("usage").key(' ');
    EXPECT_EQ(start({}), 1);
    ASSERT_TRUE(problemFile);
    EXPECT_TRUE(frameSync());
    EXPECT_TRUE(pc->host.scriptDone()) << "any key goes on";
    EXPECT_LT(pc->host.frames(), 1.0) << "no pause after the default file opens";
    test::expectGolden("start_up_usage", pc->host.snapshot("usage"));
    EXPECT_EQ(pc->host.screenText(), pc->host.snapshot("usage"));
    // Opening alone does not prove the file usable, so it is loaded as well.
    EXPECT_EQ(loadProblemFile(), 1);
}

TEST_F(StartUpTest, NoDefaultFileShowsTheOpenErrorAndWaitsForAKey) {
    // Two waits are expected: Enter leaves the usage screen, the open error is drawn, and x leaves
    // that. The emptied script shows that the second wait took place.
    pc->host.key('\r').snap("error").key('x');
    EXPECT_EQ(start({}), 0);
    EXPECT_FALSE(problemFile);
    EXPECT_FALSE(frameSync());
    EXPECT_TRUE(pc->host.scriptDone());
    test::expectGolden("start_up_default_missing", pc->host.snapshot("error"));
}

// Without the default file at hand, the sample installed with tvk, named under the usage line.
TEST_F(StartUpTest, DefaultFileFromTheCurrentDirectoryElseTheInstalledSample) {
    struct Case {
        const char* name;
        bool here;  // RENSYU00.TK in the current directory
        const char* installed;
        int result;
        const char* named;  // row 21 as the key is awaited
    };
    const Case cases[] = {
        {"here wins", true, "share/tvk/RENSYU00.TK", 1, ""},
        {"installed", false, "share/tvk/RENSYU00.TK", 1, "         (share/tvk/RENSYU00.TK)"},
        {"installed but gone", false, "gone/RENSYU00.TK", 0, ""},
        {"none installed", false, "", 0, ""},
    };
    for (const auto& c : cases) {
        machine(platform::PcAtBit);
        // machine() leaves the folder alone, so the later cases would still find the file written
        // for the first one.
        std::filesystem::remove(dir.path / "RENSYU00.TK");
        if (c.here) file("RENSYU00.TK");
        // The sample's title begins with i and the default file's with T, which is how the title
        // line tells below which of the two was loaded.
        file("share/tvk/RENSYU00.TK", "installed\nL\nq _\n#a#b\n1\n");
        installedDefaultFile = c.installed;  // resolved in the test's directory, as a full path would be
        // Enter answers the usage screen; x is there for the cases that fail and wait once more at
        // the error.
        pc->host.snap("usage").key('\r').key('x');
        EXPECT_EQ(start({}), c.result) << c.name;
        std::string usage = pc->host.snapshot("usage");
        EXPECT_EQ(test::rowOf(usage, 19), "         RENSYU00.TK ファイルを使用します。 CRを押して下さい!") << c.name;
        // The sample is named only when it will be used: the row stays blank when RENSYU00.TK is
        // at hand and when the installed path leads nowhere.
        EXPECT_EQ(test::rowOf(usage, 20), c.named) << c.name;
        if (!c.result) continue;
        EXPECT_EQ(loadProblemFile(), 1) << c.name;
        EXPECT_EQ(std::string(screen::titleLine()).substr(0, 1), c.here ? "T" : "i") << c.name;
    }
}

TEST_F(StartUpTest, SingleOptionArgumentStillGivesTheUsageScreen) {
    struct Case {
        const char* arg;
        int beep;
    };
    // A single argument that looks like an option is not taken for a file name when no such file
    // exists, so the default file opens in each case. "-B0" still turns the beep off, while "/?"
    // and "-" leave the settings alone.
    for (auto c : {Case{"-B0", 0}, Case{"/?", 1}, Case{"-", 1}}) {
        machine(platform::PcAtBit);
        file("RENSYU00.TK");
        pc->host.key('\r');
        EXPECT_EQ(start({c.arg}), 1) << c.arg;
        EXPECT_EQ(row(10), "         引き数で問題ファイルを指定できます") << c.arg;
        EXPECT_EQ(screen::beepEnabled, c.beep) << c.arg;
        EXPECT_EQ(screen::skipKey, '#') << c.arg;
    }
}

TEST_F(StartUpTest, NamedFileIsShownAndPausesTwentyFrames) {
    // Mode 0 has neither the AT nor the PC-98 bit, so the pause is measured on a third kind of
    // machine as well.
    for (std::uint16_t mode : {platform::PcAtBit, platform::Pc98Bit, std::uint16_t{0}}) {
        machine(mode);
        file("K3T1.TK");
        EXPECT_EQ(start({"K3T1", "-b0", "-N8", "-S!"}), 1) << mode;
        EXPECT_TRUE(problemFile) << mode;
        EXPECT_EQ(row(20), "           K3T1 ファイルを使用します") << mode;
        EXPECT_EQ(row(10), "") << "no usage screen";
        // No key is queued, so the pause must end by itself. The bounds leave half a frame below
        // twenty and one above.
        EXPECT_GE(pc->host.frames(), 19.5) << mode;
        EXPECT_LT(pc->host.frames(), 21.0) << mode;
        EXPECT_EQ(screen::beepEnabled, 0);
        // The option keeps the character, not its number: -N8 stores '8', which is 56.
        EXPECT_EQ(screen::choiceCount, '8');
        EXPECT_EQ(screen::skipKey, '!');
        EXPECT_EQ(screen::delimiterChar, '#');
        EXPECT_TRUE(frameSync());
    }
}

TEST_F(StartUpTest, NamedFileThatDoesNotOpenShowsTheNameAsTyped) {
    struct Case {
        std::vector<std::string> args;
        const char* shown;
    };
    const Case cases[] = {
        {{"K3T2"}, "K3T2"}, {{"-B0", "K3T1"}, "-B0"},  // two arguments: the first is taken as the name
    };
    for (std::uint16_t mode : {platform::PcAtBit, platform::Pc98Bit}) {
        for (const auto& c : cases) {
            machine(mode);
            file("K3T1.TK");
            pc->host.key('\r');
            EXPECT_EQ(start(c.args), 0) << c.shown;
            EXPECT_FALSE(problemFile);
            // The error stands on row 19, one above the row that names a file which opened, and
            // shows the name without .TK.
            EXPECT_EQ(row(19), std::string(9, ' ') + c.shown + " ファイルオープンエラー!  ファイル名を確認して下さい!");
            EXPECT_FALSE(frameSync());
            EXPECT_TRUE(pc->host.scriptDone()) << "waits for one key";
        }
    }
    // The last case run is -B0 with K3T1, so its -B0 was tried as the file name and also read as
    // an option.
    EXPECT_EQ(screen::beepEnabled, 0) << "the options are read even when no file opens";
}

// A file that is there but cannot be used is named with why, and kept for the program to tell
// on standard error; a name that leads nowhere keeps the message to check the name. (Root
// reads any file, so a file without permission is shown end to end, as another user.)
TEST_F(StartUpTest, AFileFoundButUnusableIsNamedWithWhyNotAsAWrongName) {
    struct Case {
        const char* made;  // a folder of this name, or "" for none
        std::vector<std::string> args;
        const char* screen;  // row 20
        const char* fault;  // the name kept for standard error, "" for none
    };
    const Case cases[] = {
        {"K3T1.TK", {"K3T1"}, "K3T1 を開けません: ディレクトリである (a directory)", "K3T1.TK"},
        {"RENSYU00.TK", {}, "RENSYU00.TK を開けません: ディレクトリである (a directory)", "RENSYU00.TK"},
        {"", {"K3T1"}, "K3T1 ファイルオープンエラー!  ファイル名を確認して下さい!", ""},
        {"", {"NONE/K3T1"}, "NONE/K3T1 ファイルオープンエラー!  ファイル名を確認して下さい!", ""},
    };
    for (const auto& c : cases) {
        machine(platform::PcAtBit);
        // A folder with the file's name is found but cannot be read as a file, whatever the user's
        // rights, so the failure does not depend on permissions.
        if (*c.made) std::filesystem::create_directories(dir.path / c.made);
        // The default file needs both keys, one for the usage screen and one for the error; a
        // named file needs only one.
        pc->host.key('\r').key('\r');
        EXPECT_EQ(start(c.args), 0) << c.screen;
        EXPECT_EQ(row(19), std::string(9, ' ') + c.screen);
        // For a named file the kept name has the extension that was tried, K3T1.TK, while the
        // screen shows K3T1 as typed.
        EXPECT_EQ(problemFileFault.name, c.fault);
        if (*c.fault) {
            EXPECT_EQ(problemFileFault.error, EISDIR);
        }
        // The folder goes before the next case, because the later K3T1 case must find nothing.
        // Removing "none", which does not exist, does no harm.
        std::filesystem::remove_all(dir.path / (*c.made ? c.made : "none"));
    }
}

// Each file holds its own name as its first line, so the one opened tells itself.
struct NameCase {
    const char* name;
    // Paths inside the test's folder, which is emptied and filled again for each case.
    std::vector<std::string> files;
    std::vector<std::string> args;  // "@" stands for the test's folder, an absolute path
    const char* opened;  // nullptr: none opens
    const char* alike = "";  // the line under the open error
    // Expected screen::beepEnabled, 0 where an argument is -B0 or /B0.
    int beep = 1;
};

// An exact name wins over one that differs in case, so k3t1 opens k3t1.TK even beside K3T1.TK.
// Ignoring case helps only when a single file matches: K3t1 with K3T1.TK and k3t1.tk fits both and
// neither exactly, so none opens and both are listed. The name with .TK added goes before the name
// as typed, which is why K3T1.TK opens K3T1.TK.TK when that exists.
TEST_F(StartUpTest, TheFileAnArgumentOpens) {
    const NameCase cases[] = {
        {"the exact name", {"K3T1.TK"}, {"K3T1"}, "K3T1.TK"},
        {"the exact name first", {"K3T1.TK", "k3t1.TK"}, {"k3t1"}, "k3t1.TK"},
        {"a DOS name typed in lower case", {"K3T1.TK"}, {"k3t1"}, "K3T1.TK"},
        {"an extension in lower case", {"k3t1.tk"}, {"k3t1"}, "k3t1.tk"},
        {"the folder too", {"DRILLS/K3T1.TK"}, {"drills/k3t1"}, "DRILLS/K3T1.TK"},
        {"two names alike: the exact rule, and said",
         {"K3T1.TK", "k3t1.tk"},
         {"K3t1"},
         nullptr,
         "大文字小文字だけ違うファイルが複数: K3T1.TK k3t1.tk"},
        {"the extension typed", {"K3T1.TK"}, {"K3T1.TK"}, "K3T1.TK"},
        {"the extension typed in lower case", {"K3T1.TK"}, {"k3t1.tk"}, "K3T1.TK"},
        {"NAME.TK.TK comes first", {"K3T1.TK", "K3T1.TK.TK"}, {"K3T1.TK"}, "K3T1.TK.TK"},
        {"another extension is no extension", {"K3T1.TX"}, {"K3T1.TX"}, nullptr},
        {"the default file in lower case", {"rensyu00.tk"}, {}, "rensyu00.tk"},
        {"an absolute path", {"drills/K3T1.TK"}, {"@/drills/K3T1"}, "drills/K3T1.TK"},
        // "/s..." once set the skip key
        {"an absolute path with options after it", {"srv/Q.TK"}, {"/sys/..@/srv/Q", "-B0"}, "srv/Q.TK", "", 0},
        {"an absolute path in another case", {"DRILLS/K3T1.TK"}, {"@/drills/k3t1"}, "DRILLS/K3T1.TK"},
        {"a relative path", {"a/K3T1.TK"}, {"a/K3T1"}, "a/K3T1.TK"},
        {"a missing path is still the name", {}, {"@/drills/K3T1"}, nullptr},
        {"an option is no path", {"RENSYU00.TK"}, {"/B0"}, "RENSYU00.TK", "", 0},
        {"nor is an option whose value is a slash", {"RENSYU00.TK"}, {"/A/"}, "RENSYU00.TK"},
        {"a file named like an option is a name", {"RENSYU00.TK", "-B1.TK"}, {"-B1"}, "-B1.TK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
#ifdef _WIN32
        // Windows names ignore case, so no two can differ in it alone; and "/s" is no root
        if (std::string_view(c.name).starts_with("two names alike") ||
            std::string_view(c.name) == "an absolute path with options after it")
            continue;
#endif
        machine(platform::PcAtBit);  // the file opened last is closed: Windows removes no open file
        std::filesystem::remove_all(dir.path);
        // remove_all takes the folder itself too, so it is made again before any file is written.
        std::filesystem::create_directories(dir.path);
        for (const auto& f : c.files) file(f, f + "\n");
        std::vector<std::string> args;
        for (auto a : c.args) {
            // Only the first @ is replaced. With a folder /tmp/x, "/sys/..@/srv/Q" becomes
            // "/sys/../tmp/x/srv/Q", a path to the same file that begins like the option /s.
            if (auto at = a.find('@'); at != a.npos) a.replace(at, 1, dir.path.string());
            args.push_back(a);
        }
        pc->host.key('\r').key('\r');
        EXPECT_EQ(start(args), c.opened ? 1 : 0);
        EXPECT_EQ(screen::skipKey, '#') << "a path is read as no option";
        EXPECT_EQ(screen::beepEnabled, c.beep);
        if (c.opened) {
            ASSERT_TRUE(problemFile);
            // fileGets keeps the newline, hence the one added in the comparison, and the names in
            // the table are far shorter than this buffer.
            char first[64] = "";
            machine::fileGets(first, sizeof first, *problemFile);
            EXPECT_EQ(std::string(first), std::string(c.opened) + "\n");
        } else {
            EXPECT_FALSE(problemFile);
            EXPECT_NE(pc->host.screenText().find("ファイルオープンエラー!"), std::string::npos);
            if (*c.alike) {
                EXPECT_EQ(row(20), std::string(9, ' ') + c.alike);
            }
        }
    }
}

TEST_F(StartUpTest, NamesAreShownInTheScreensEncodingAndOpenedAsTyped) {
    struct Case {
        std::string arg;
        const char* shown;
    };
    const Case cases[] = {
        {"名前", "名前"},          {"ｶﾅ", "ｶﾅ"}, {"caf\xc3\xa9", "caf?"},  // no Shift-JIS form
        {"bad\xff", "bad?"},  // not UTF-8
        {"esc\x1b[2J", "esc?[2J"},  // a control byte would reach the console as one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
#ifdef _WIN32
        if (c.arg.find('\x1b') != std::string::npos) continue;  // no Windows name holds a control character
#endif
        machine(platform::PcAtBit);
        // The file is made under the bytes of the argument and must open by them, even where the
        // screen shows a ? in place of what it cannot display.
        file(c.arg + ".TK");
        EXPECT_EQ(start({c.arg}), 1);
        EXPECT_EQ(row(20), std::string("           ") + c.shown + " ファイルを使用します");
        machine(platform::PcAtBit);
        pc->host.key('\r');
        // No file has the added x, so this start fails, and the error row is checked for the same
        // conversion of the name.
        EXPECT_EQ(start({c.arg + "x"}), 0);
        EXPECT_EQ(row(19), std::string(9, ' ') + c.shown + "x ファイルオープンエラー!  ファイル名を確認して下さい!");
    }
}

// The value is the byte after the letter, kept as a signed char: \xB1 is 177, stored as 177 - 256
// = -79, and \x80 becomes -128. With nothing after the letter the string's closing null is taken,
// so -A gives 0. Further bytes are ignored, and a repeated option keeps the last value. -B is
// turned into a flag instead: 1 for '1', and 0 for the other values tried here.
TEST_F(StartUpTest, OptionsStoreTheirThirdByteAsASignedCharacter) {
    struct Case {
        std::vector<std::string> options;
        // Values expected after the start. One that the options do not set stays at its default,
        // which is '#', 1, 5 and '#' in this order.
        int delimiter, beep, count, skip;
    };
    const Case cases[] = {
        {{"-A%"}, '%', 1, 5, '#'},
        {{"-a\xB1"}, -79, 1, 5, '#'},
        {{"-A"}, 0, 1, 5, '#'},
        {{"-Axyz"}, 'x', 1, 5, '#'},
        {{"-S\x80"}, '#', 1, 5, -128},
        {{"/s"}, '#', 1, 5, 0},
        {{"-S!", "-S?"}, '#', 1, 5, '?'},
        {{"-Bx"}, '#', 0, 5, '#'},
        {{"-B"}, '#', 0, 5, '#'},
        {{"-B0", "/b1"}, '#', 1, 5, '#'},
        {{"-N"}, '#', 1, 0, '#'},
        {{"/nA"}, '#', 1, 'A', '#'},
        {{"-x", "-", "/", "plain", "", "-?z"}, '#', 1, 5, '#'},
    };
    for (const auto& c : cases) {
        machine(platform::PcAtBit);
        file("K3T1.TK");
        std::vector<std::string> args{"K3T1"};
        // K3T1 comes first, so none of the options can be taken as the file name.
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(start(args), 1) << c.options.front();
        EXPECT_EQ(screen::delimiterChar, c.delimiter) << c.options.front();
        EXPECT_EQ(screen::beepEnabled, c.beep) << c.options.front();
        EXPECT_EQ(screen::choiceCount, c.count) << c.options.front();
        EXPECT_EQ(screen::skipKey, c.skip) << c.options.front();
    }
}

TEST_F(StartUpTest, AnyNameFitsAndMayCarryADirectory) {
    // A long name must leave the option after it readable, so -A% is checked with each one.
    for (const std::string& name : {std::string(47, 'n'), std::string(200, 'm'), std::string("sub/dir/K3T1")}) {
        machine(platform::PcAtBit);
        file(name + ".TK");
        EXPECT_EQ(start({name, "-A%"}), 1) << name;
        EXPECT_TRUE(problemFile) << name;
        EXPECT_EQ(screen::delimiterChar, '%');
    }
    // The last name of the loop is the one still on the screen.
    EXPECT_EQ(row(20), "           sub/dir/K3T1 ファイルを使用します");
}

TEST_F(StartUpTest, DrillMainEndsWithStatusOneWhenTheRunCannotStart) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // Empty means that the file is not written.
        std::string text;  // of K3T1.TK, when there is one
        int keys;  // the keys the program waits for
        // nullptr leaves the screen row unchecked.
        const char* message;
        bool ownLine = false;  // a reason of the file's own, alone on its row
    };
    const Case cases[] = {
        {"no default file", {}, "", 2, nullptr},
        {"named file missing", {"NONE"}, OneQuestion, 1, nullptr},
        {"no choice line", {"K3T1"}, "T\nL\nq _\n1\n", 0, nullptr},
        {"delimiter option without a value", {"K3T1", "-A"}, OneQuestion, 0, nullptr},
        {"line too long",
         {"K3T1"},
         "T\nL\n" + std::string(253, 'w') + "\n#a\n1\n",
         0,
         "3行目が長すぎます（252バイトまで）",
         true},
        {"encoding changes",
         {"K3T1"},
         "T\nL\nq _ \xe3\x81\x82\n#a\n1\n\x82\xa0\n",
         0,
         "6行目から文字コードが変わっています（前の行まではUTF-8）",
         true},
        {"too large",
         {"K3T1"},
         "T\nL\nq _\n#a\n" + lines(201, std::string(99, 'x') + "\n") + "1\n",
         0,
         "テキストファイルが大きすぎます"},
    };
    for (const auto& c : cases) {
        machine(platform::PcAtBit);
        if (!c.text.empty()) file("K3T1.TK", c.text);
        for (int i = 0; i < c.keys; ++i) pc->host.key('\r');
        // Set wrong on purpose, so that the 1 found after the loop can only come from drillMain.
        screen::beepEnabled = 0;
        // drillMain gives an exit status, so failure is 1 here, where startUp gives 0.
        EXPECT_EQ(runMain(c.args), 1) << c.name;
        EXPECT_FALSE(frameSync()) << c.name;
        EXPECT_TRUE(pc->host.scriptDone()) << c.name;
        if (c.ownLine) {
            // nothing of the name's line is left to run into the reason
            EXPECT_EQ(row(20), std::string(14, ' ') + c.message) << c.name;
        } else if (c.message) {
            // The first 14 bytes of the row are left out of the comparison. The min keeps substr
            // from throwing when the row is shorter than that.
            EXPECT_EQ(row(20).substr(std::min<std::size_t>(row(20).size(), 14)), c.message) << c.name;
        }
    }
    EXPECT_EQ(screen::beepEnabled, 1) << "the run starts from program-start values";
}

}  // namespace
}  // namespace tvk::engine
