// tvk-check: reads problem files with the drill's own loader and layout and tells their authors
// where a question cannot be answered or shown as written, or shows one question as laid out.
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "app/check/command_line.h"
#include "app/common/file_reason.h"
#include "app/common/locale_text.h"
#ifdef _WIN32
#include "app/common/wide_arguments.h"
#endif
#include "app/common/program_output.h"
#include "app/common/quiet_host.h"
#include "app/common/standard_streams.h"
#include "check/checker.h"
#include "engine/drill_options.h"
#include "engine/problem_file.h"
#include "engine/question_view.h"
#include "engine/start_up.h"
#include "host/core/sjis_text.h"
#include "machine/dos_services.h"
#include "machine/machine_mode.h"
#include "platform/pc.h"
#include "screen/choice_keys.h"
#include "screen/drill_state.h"
#include "screen/mouse_ops.h"
#include "screen/screen_layout.h"

namespace {

using namespace tvk;

constexpr int ExitClean = 0;
constexpr int ExitProblems = 1;
constexpr int ExitUnreadable = 2;
constexpr int ExitUsage = 2;  // the command line cannot be used

// Each file is checked as a fresh run of the drill would read it: a "/N" line of one file
// does not carry over to the next.
void startFresh(const app::CheckCommandLine& line) {
    screen::resetDrillState();
    screen::resetMouseOps();
    engine::resetStartUp();
    engine::resetProblemFile();
    for (const auto& option : line.options) engine::setDrillOption(option.letter, option.value);
}

// As the drill finds its problem file: the name with ".TK", or as typed when it ends so, in
// any case, as DOS names are; failing that, a file named whole, whatever its extension.
platform::DosName resolveName(const std::string& typed) {
    auto found = machine::findDosName(typed, ".TK");
    std::error_code ec;
    if (!found.found && found.alike.empty() && std::filesystem::exists(typed, ec)) found = {typed, true, {}};
    return found;
}

std::string whyNotFound(const platform::DosName& found, const std::string& name) {
    if (found.alike.size() < 2) return app::whyUnreadable(name);
    std::string names;
    for (const auto& alike : found.alike) names += (names.empty() ? "" : ", ") + alike;
    return "大文字小文字だけ違うファイルが複数ある (files that differ only in case: " + names + ")";
}

// File names are printed as the command line gave them, already in the locale's encoding.
void report(const std::string& name, const check::CheckResult& result, const app::LocaleText& out) {
    for (const auto& finding : result.findings) {
        std::string where = finding.lineNumber > 0 ? name + ":" + std::to_string(finding.lineNumber) : name;
        std::string text = host::sjisToUtf8(finding.message);
        // shown after the message, which Shift-JIS holds and this character not
        if (!finding.character.empty()) text += " 「" + finding.character + "」";
        app::writeOut(where + ": " + out(text) + "\n");
    }
    auto n = result.findings.size();
    std::string summary = n == 0   ? "問題なし (no problems)"
                          : n == 1 ? "1件の問題 (1 problem)"
                                   : std::to_string(n) + "件の問題 (" + std::to_string(n) + " problems)";
    app::writeOut(name + ": " + out(summary) + "\n");
}

// The header, the status panel and the question area, rows 0 to 20, as the drill leaves them
// before it asks the first blank.
void printQuestionScreen(const platform::TextScreen& screen, const app::LocaleText& out) {
    for (int row = 0; row <= screen::LastQuestionRow; ++row) {
        std::string text;
        for (int col = 0; col < platform::TextScreen::Cols; ++col) text += host::cellGlyphUtf8(screen, row, col);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        app::writeOut(out(text) + "\n");
    }
}

// Below the area, the right choice of each blank, as the answer line names it.
void printAnswers(const engine::QuestionView& view, const app::LocaleText& out) {
    for (std::size_t e = 0; e < view.blanks.size(); e += 2) {
        int key = engine::answerKeyFor(static_cast<int>(e));
        int index = screen::choiceIndexOfKey(key);
        int blank = static_cast<int>(e / 2) + 1;
        std::string answer = index < 0 ? "?" : std::string(1, static_cast<char>(key));
        // free-form choices are written as whole lines: only the key names the right one
        if (index >= 0 && !view.freeForm && screen::choiceText[index][0] != '\0')
            answer += "." + host::sjisToUtf8(screen::choiceText[index]);
        app::writeOut(out("空所" + std::to_string(blank) + "の正解 (blank " + std::to_string(blank) + "): " + answer) +
                      "\n");
    }
}

int run(const app::CheckCommandLine& line, platform::Pc& pc, const app::LocaleText& out) {
    int status = ExitClean;
    for (const auto& given : line.files) {
        auto found = resolveName(given);
        const std::string& name = found.found ? found.name : given;
        startFresh(line);
        auto result = check::checkProblemFile(name.c_str());
        if (!result) {
            app::writeErr("tvk-check: " + name + ": " + out(whyNotFound(found, name)) + "\n");
            status = ExitUnreadable;
            continue;
        }
        if (!line.showQuestion) {
            report(name, *result, out);
            if (!result->findings.empty() && status == ExitClean) status = ExitProblems;
            continue;
        }
        if (result->questionCount == 0) {
            report(name, *result, out);
            return ExitProblems;
        }
        if (line.showQuestion > result->questionCount) {
            int count = result->questionCount;
            app::writeErr("tvk-check: --show " + std::to_string(line.showQuestion) + ": " +
                          out(name + "の設問は" + std::to_string(count) + "問まで (" + name + " has " +
                              std::to_string(count) + (count == 1 ? " question)" : " questions)")) +
                          "\n");
            return ExitUsage;
        }
        auto view = check::showQuestionScreen(line.showQuestion, result->questionCount);
        printQuestionScreen(pc.screen(), out);
        printAnswers(view, out);
    }
    return status;
}

}  // namespace

static int runProgram(int argc, char** argv) {
    app::LocaleText out;
    std::string error;
    auto line = app::parseCheckCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (auto answered = app::answerCommandLine("tvk-check", app::CheckUsage, app::CheckUsageJapanese, line, error))
        return *answered;
    try {
        app::QuietHost host;
        int status = host::runOnPc(host, [&](platform::Pc& pc) {
            machine::detectMachine();
            pc.setMachineMode(machine::MachineMode);
            return run(*line, pc, out);
        });
        // a report that did not arrive whole must not pass for a clean one
        if (!app::flushOut()) {
            app::writeErr("tvk-check: cannot write to standard output\n");
            return ExitUsage;
        }
        return status;
    } catch (const std::exception& e) {
        app::writeErr(std::string("tvk-check: ") + e.what() + "\n");
        return ExitUnreadable;
    }
}

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return tvk::app::withUtf8Arguments(argc, argv, runProgram); }
#else
int main(int argc, char** argv) { return runProgram(argc, argv); }
#endif
