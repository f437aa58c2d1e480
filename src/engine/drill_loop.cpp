#include "engine/drill_loop.h"

#include <cstdint>
#include <cstring>

#include "engine/drill_news.h"
#include "engine/problem_file.h"
#include "engine/question_log.h"
#include "engine/question_view.h"
#include "engine/run_totals.h"
#include "engine/scheduler.h"
#include "machine/bgi.h"
#include "machine/console_output.h"
#include "machine/dos_services.h"
#include "machine/kit.h"
#include "machine/machine_mode.h"
#include "machine/sjis.h"
#include "screen/choice_keys.h"
#include "screen/clear_cells.h"
#include "screen/drill_state.h"
#include "screen/frame_wait.h"
#include "screen/mouse_ops.h"
#include "screen/play_cue.h"
#include "screen/progress_bar.h"
#include "screen/screen_layout.h"
#include "screen/wait_answer.h"

namespace tvk::engine {

using namespace machine;
using namespace screen;

namespace {

constexpr int CleanPauseFrames = 50;  // PC-98: the pause after a clean question

// Escape positions, 1-based: the face, the status panel's lines, and where the PC/AT parks
// the cursor while the text between questions waits.
constexpr int FaceRow = 5, FaceColumn = 55;
constexpr int QuestionsLeftRow = 1, ElapsedRow = 2, StatusColumn = PanelColumn + 1;
constexpr int ParkRow = 10, ParkColumn = 45;

constexpr double ShortestQuestion = 1.0, LongestQuestion = 30.0;  // seconds a question counts

// The loop's counters for the run under way.
int questionsLeft = 0;
double accumulatedSeconds = 0.0;

enum class Pick { Right, Wrong, Skip, Quit };

struct QuestionPicks {
    std::int16_t right = 0;
    std::int16_t wrong = 0;
    bool skipped = false;
    bool quit = false;
};

void showPrompt() {
    locate(PromptRow, PromptColumn);
    putString(sjis("入力！                         "));
}

// PC/AT boxes the blank's first cell (its top 16 pixel rows) and leaves cyan set for the
// echo; PC-98 blinks an underscore there.
void highlightBlank(int r, int c) {
    if (MachineMode & PcAtBit) {
        setfillstyle(SOLID_FILL, 1);
        constexpr int W = platform::CellWidth, H = screen::PcAtRowPixels;
        bar(W * c, H * r, W * c + W - 1, H * r + 15);
        dosPrintf("\x1b[%dm", 36);
    } else {
        pc98::locate(r, c);
        dosPrintf("\x1b[%dm", 5);
        putChar('_');
        dosPrintf("\x1b[%dm", 0);
    }
}

// The picked choice written into the blank in the face's colour; a wrong one is erased
// after a moment with an underscore for each of its bytes.
void writePick(int r, int c, int x, bool wrongPick) {
    locate(r, c);
    putString(choiceText[x]);
    if (!wrongPick) return;
    locate(r, c);
    waitFrames(WrongChoiceFrames);
    for (std::size_t b = std::strlen(choiceText[x]); b > 0; --b) putChar('_');
}

// One blank asked once: highlighted, answered, echoed and scored.
Pick askBlank(const QuestionView& view, std::size_t e) {
    int c = view.blanks[e + 1] + view.margin;
    int r = questionRow(view.blanks[e]);
    highlightBlank(r, c);

    int k = waitAnswer();
    locate(PromptRow, PromptColumn);
    dosPrintf("          %c            ", k);
    if (k < 0) return Pick::Quit;
    if (k == skipKey) return Pick::Skip;

    bool right = k == answerKeyFor(static_cast<int>(e));
    if (right) {
        dosPrintf("\x1b[%dm", 32);
        dosPrintf("\x1b[%d;%dH%s", FaceRow, FaceColumn, "(^_^)");
    } else {
        dosPrintf("\x1b[%dm", 31);
        dosPrintf("\x1b[%d;%dH%s", FaceRow, FaceColumn, "(*_*)");
        noteWrongPick(k);
        if (beepEnabled == 1) playCue(0);
    }
    // A code that names no entry (Enter, the next-spot code) writes and erases nothing.
    int x = choiceIndexFor(k);
    tellDrillNews({right ? DrillMoment::PickRight : DrillMoment::PickWrong, k,
                   !view.freeForm && x >= 0 ? choiceText[x] : "", questionsLeft});
    if (!view.freeForm && x >= 0) writePick(r, c, x, !right);
    dosPrintf("\x1b[%dm", 0);
    return right ? Pick::Right : Pick::Wrong;
}

// The blanks in reading order, the same one again after a wrong pick, until the last is
// answered, the question is skipped or the learner quits.
QuestionPicks askBlanks(const QuestionView& view) {
    QuestionPicks picks;
    for (std::size_t e = 0; e < view.blanks.size();) {
        switch (askBlank(view, e)) {
        case Pick::Quit: picks.quit = true; return picks;
        case Pick::Skip: picks.skipped = true; return picks;
        case Pick::Right:
            ++picks.right;
            e += 2;
            break;
        case Pick::Wrong: ++picks.wrong; break;
        }
    }
    return picks;
}

// The question's time, held between the shortest and the longest a question counts, added
// to the run's and shown.
void timeQuestion() {
    questionEnd = calendarTime();
    // a clock that went back gives a huge unsigned span, which the upper limit catches
    double seconds = static_cast<std::uint16_t>(static_cast<std::int64_t>(questionEnd) - questionStart);
    if (seconds < ShortestQuestion) {
        seconds = ShortestQuestion;
    } else if (seconds > LongestQuestion) {
        seconds = LongestQuestion;
    }
    accumulatedSeconds += seconds;
    noteQuestionTime(static_cast<int>(seconds));
    auto t = static_cast<std::int16_t>(accumulatedSeconds);
    dosPrintf("\x1b[%d;%dH", ElapsedRow, StatusColumn);
    dosPrintf(sjis("経過時間 %2d'%02d"), t / 60, t % 60);
    dosPrintf("\x1b[%dm", 0);
}

// PC/AT, after every question that does not end the loop: the mouse confined to the next
// spot, and a wait for Return, a key or a click there.
void waitForNext() {
    mouseSetRange(choiceArea.right, choiceArea.bottom, choiceArea.right + 2, choiceArea.bottom + 2);
    mouseSetPosition(choiceArea.right + 2, choiceArea.bottom + 2);
    locate(PromptRow, PromptColumn);
    putString(mouseInstalled ? sjis("ﾘﾀｰﾝ か ｸﾘｯｸ で次へ               ") : sjis("ﾘﾀｰﾝ/1字入力 で次へ            "));
    dosPrintf("\x1b[%d;%dH", ParkRow, ParkColumn);
    waitAnswer();
}

// A clean question is marked done and its cell filled; then the pause or the prompt of the
// machine. True when it was the last question left undone.
bool finishQuestion(int q, const QuestionPicks& picks) {
    if (picks.wrong == 0 && !picks.skipped) {
        if (beepEnabled == 1) playCue(1);
        highestUndone = updateDoneList(1, q, highestUndone);
        if (highestUndone == 0) {
            drawProgressBar(1, ProgressBarColumn, ProgressBarRow, q);
            tellDrillNews({DrillMoment::QuestionDone, 0, "", 0});
            return true;
        }
        --questionsLeft;
        tellDrillNews({DrillMoment::QuestionDone, 0, "", questionsLeft});
        dosPrintf("\x1b[%d;%dH", QuestionsLeftRow, StatusColumn);
        dosPrintf(sjis("残    数 %5d"), questionsLeft);
        drawProgressBar(1, ProgressBarColumn, ProgressBarRow, q);
        if (MachineMode & Pc98Bit) waitFrames(CleanPauseFrames);
    } else if ((MachineMode & Pc98Bit) && !picks.skipped) {
        locate(PromptRow, PromptColumn);
        putString(sjis("ﾘﾀｰﾝ か ｸﾘｯｸ で次へ               "));
        waitAnswer();
    }
    if (MachineMode & PcAtBit) waitForNext();
    return false;
}

}  // namespace

int drillLoop() {
    questionsLeft = questionCount;
    accumulatedSeconds = 0.0;
    highestUndone = questionCount;
    resetQuestionLog(questionCount);
    int previous = 0;
    bool completed = false;

    for (;;) {
        // choose, blank the area, prompt, then the question as it is asked
        int q = nextQuestion("          ", previous, highestUndone);
        seekQuestion(q);
        noteQuestionAsked(q);
        clearCells(0, FirstQuestionRow, LastColumn, LastQuestionRow);
        clearCells(0, ClosingLineRow, LastColumn, ClosingLineRow);
        showPrompt();
        QuestionView view = showQuestion();
        tellDrillNews({DrillMoment::QuestionShown, 0, "", questionsLeft});

        questionStart = calendarTime();
        QuestionPicks picks = askBlanks(view);
        // every question that was asked counts its picks; a quit one not its time
        rightCount = static_cast<std::int16_t>(rightCount + picks.right);
        wrongCount = static_cast<std::int16_t>(wrongCount + picks.wrong);
        if (picks.quit) break;

        timeQuestion();
        previous = q;
        if (finishQuestion(q, picks)) {
            completed = true;
            break;
        }
    }

    totalSeconds = static_cast<std::int16_t>(accumulatedSeconds);
    return completed ? 1 : 0;
}

}  // namespace tvk::engine
