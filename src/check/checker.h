#pragma once
// The checker for authors of problem files: every fault that would keep a question from being
// answered or shown as written, found with the drill's own loader, readers and layout.
#include <optional>
#include <string>
#include <vector>

#include "engine/question_view.h"

namespace tvk::check {

struct CheckFinding {
    int lineNumber;  // 1-based as editors count; 0 for the file as a whole
    std::string message;  // Shift-JIS: the Japanese message, then an English gloss in parentheses
    std::string character = {};  // UTF-8: a character the message names that Shift-JIS cannot hold
};

struct CheckResult {
    std::vector<CheckFinding> findings;  // in line order, no repeats
    int questionCount = 0;  // as the drill would load it; 0 when it would refuse it
};

// Checks the named file with the options set as the command line sets them for the drill:
// reads it, loads it into the LineStore (problemFile is used and closed), decodes the choice
// count and lays every question out on the emulated screen in each machine form, leaving the
// screen blank. Nothing when the file cannot be opened.
std::optional<CheckResult> checkProblemFile(const char* name);

// After a check that loaded the file: question n of the count on the emulated screen as the
// drill shows it when it asks the first blank, drawn by the drill's own routines in its order
// (header, status panel, question), so that what the panel covers stays covered. The panel's
// figures are those of the history file where the check runs.
engine::QuestionView showQuestionScreen(int n, int questionCount);

}  // namespace tvk::check
