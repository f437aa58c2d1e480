/*
 * Keeps one note per question and turns the notes into a single line for a log file. questionAsked
 * picks the note that wrong picks and times go to, so the log must be sized and a question noted
 * first; otherwise those calls do nothing. The finished line is either appended to the file or
 * held in lostQuestions.
 */
#include "engine/question_log.h"

#include <algorithm>
#include <cstring>

#include "engine/history.h"
#include "machine/dos_services.h"
#include "screen/drill_state.h"

namespace tvk::engine {

std::vector<QuestionNote> QuestionLog;
int questionAsked = 0;

namespace {

constexpr std::size_t DateColumns = 18;  // the history record's start and end, commas included
constexpr int SecondsKept = 999;

// Only a choice key stands as itself: the file's separators are never among them.
char keyShown(int key) { return key >= '1' && key <= 'P' ? static_cast<char>(key) : '-'; }

QuestionNote* noteAsked() {
    if (questionAsked <= 0 || static_cast<std::size_t>(questionAsked) >= QuestionLog.size()) return nullptr;
    return &QuestionLog[static_cast<std::size_t>(questionAsked)];
}

}  // namespace

void resetQuestionLog(int count) {
    // Slot 0 stays unused so that question numbers, which start at 1, index directly.
    QuestionLog.assign(static_cast<std::size_t>(std::max(count, 0)) + 1, QuestionNote{});
    questionAsked = 0;
}

void noteQuestionAsked(int q) {
    questionAsked = q;
    if (QuestionNote* note = noteAsked()) note->asked = true;
}

void noteWrongPick(int key) {
    QuestionNote* note = noteAsked();
    if (!note) return;
    if (note->wrongPicks < WrongKeysKept) note->wrongKeys[note->wrongPicks] = keyShown(key);
    // Counting goes on past the stored keys, which later yields the '+', and stops at INT16_MAX so
    // it cannot wrap to a negative index.
    if (note->wrongPicks < INT16_MAX) ++note->wrongPicks;
}

void noteQuestionTime(int seconds) {
    // Times add up over repeated calls: 990 and then 20 gives 999.
    if (QuestionNote* note = noteAsked())
        note->seconds = static_cast<std::int16_t>(std::min(note->seconds + seconds, SecondsKept));
}

std::string questionLine() {
    std::string items;
    int kept = 0;
    for (std::size_t q = 1; q < QuestionLog.size() && kept < QuestionsKept; ++q) {
        const QuestionNote& note = QuestionLog[q];
        if (!note.asked) continue;
        ++kept;
        // Question 3 with wrong keys 2 and 4 and 15 seconds gives " 3/24/15".
        items += ' ' + std::to_string(q) + '/' + note.wrongKeys;
        if (note.wrongPicks > WrongKeysKept) items += '+';
        items += '/' + std::to_string(note.seconds);
    }
    char count[12];  // any int: a build that cannot prove kept small still fits it
    std::snprintf(count, sizeof count, "%03d", kept);
    std::string label = screen::labelLine();
    if (label.empty() || label.back() != '\n') label += '\n';
    return historyLine.substr(0, DateColumns) + count + items + ' ' + label;
}

int appendQuestionLog() {
    return appendWhole(machine::findDosName(QuestionFileName).name, questionLine(), lostQuestions);
}

void holdQuestionLog() { lostQuestions = {questionLine(), machine::findDosName(QuestionFileName).name, 0}; }

}  // namespace tvk::engine
