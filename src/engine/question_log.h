#pragma once
// The question file drillq.dat, beside drilllog.dat: one line per completed run with what
// each question met, its wrong picks (the keys) and its time. drilllog.dat stays as the drill
// has always written it; this file is ours, kept by the same rules (one append per completed
// run, cut back when a write fails).
#include <cstdint>
#include <string>
#include <vector>

namespace tvk::engine {

constexpr const char* QuestionFileName = "drillq.dat";

// A line's bounds: at most this many questions, each with at most this many wrong keys (a
// '+' after them says there were more) and its seconds held to 999.
constexpr int QuestionsKept = 999;
constexpr int WrongKeysKept = 9;

// QuestionLog: entry q for question q of the run under way; entry 0 is not used.
struct QuestionNote {
    bool asked = false;
    std::int16_t seconds = 0;  // over every time it was asked, each held to 1..30 as the run counts it
    std::int16_t wrongPicks = 0;
    char wrongKeys[WrongKeysKept + 1] = {};  // the first picks' keys; '-' for a pick that names no choice
};
extern std::vector<QuestionNote> QuestionLog;
extern int questionAsked;  // the question the loop asks now

void resetQuestionLog(int count);
void noteQuestionAsked(int q);
void noteWrongPick(int key);
void noteQuestionTime(int seconds);

// The run's line, its dates those of the run's history record: start and end, the number
// of questions in it, then for each "number/keys/seconds", a space and the label.
std::string questionLine();

// 0 when the line was appended; 1 after the message with the file and why, the line kept in
// lostQuestions.
int appendQuestionLog();
// The run's record could not be written: its question line is not either, so the two files
// hold the same runs, and is kept in lostQuestions for the learner.
void holdQuestionLog();

}  // namespace tvk::engine
