#include "engine/drill_loop.h"

#include <cstdint>
#include <cstring>

#include "engine/question_view.h"
#include "engine/problem_file.h"
#include "engine/run_totals.h"
#include "engine/scheduler.h"
#include "machine/bgi.h"
#include "machine/console_output.h"
#include "machine/dos_services.h"
#include "machine/kit.h"
#include "machine/machine_mode.h"
#include "machine/sjis.h"
#include "screen/clear_cells.h"
#include "screen/drill_state.h"
#include "screen/frame_wait.h"
#include "screen/mouse_ops.h"
#include "screen/play_cue.h"
#include "screen/progress_bar.h"
#include "screen/wait_answer.h"

namespace tvk::engine {

using namespace machine;
using namespace screen;

namespace {

// Key to choice index: "1" gives 0, "A" gives 9; -1 when the code names no entry.
int choiceIndexFor(int k) {
    int x = k - 49;
    if (x > 9) x -= 7;
    return (x >= 0 && x < ChoiceSlots) ? x : -1;
}

}  // namespace

int drillLoop() {
    int questionsLeft = questionCount;
    highestUndone = questionCount;
    int previous = 0;
    double accumulated = 0.0;
    bool quit = false;
    bool completed = false;

    while (!quit && !completed) {
        // choose, blank the area, prompt
        int q = nextQuestion("          ", previous, highestUndone);
        seekQuestion(q);
        clearCells(0, 5, 79, 20);
        clearCells(0, 22, 79, 22);
        if (MachineMode & PcAtBit) {
            at::locate(23, 45);
        } else {
            pc98::locate(23, 45);
        }
        putString(sjis("入力！                         "));

        // blanks, margin, choices, text lines
        bool skipped = false;
        QuestionView view = showQuestion();
        const BlankList& blanks = view.blanks;
        int margin = view.margin;
        bool freeForm = view.freeForm;

        // ask the blanks
        std::int16_t right = 0;
        std::int16_t wrong = 0;
        questionStart = calendarTime();
        for (std::size_t e = 0; e < blanks.size();) {
            int c = blanks[e + 1] + margin;
            int r = 2 * blanks[e] + 5;
            if (MachineMode & PcAtBit) {
                setfillstyle(SOLID_FILL, 1);
                bar(8 * c, 19 * r, 8 * c + 7, 19 * r + 15);
                dosPrintf("\x1b[%dm", 36);
            } else {
                pc98::locate(r, c);
                dosPrintf("\x1b[%dm", 5);
                putChar('_');
                dosPrintf("\x1b[%dm", 0);
            }

            int k = waitAnswer();
            if (MachineMode & PcAtBit) {
                at::locate(23, 45);
            } else {
                pc98::locate(23, 45);
            }
            dosPrintf("          %c            ", k);
            if (k < 0) {
                quit = true;
                break;
            }
            if (k == skipKey) {
                skipped = true;
                break;
            }

            std::int16_t wrongBefore = wrong;
            int a = answerKeyFor(static_cast<int>(e));
            if (k == a) {
                dosPrintf("\x1b[%dm", 32);
                dosPrintf("\x1b[%d;%dH%s", 5, 55, "(^_^)");
                ++right;
            } else {
                dosPrintf("\x1b[%dm", 31);
                dosPrintf("\x1b[%d;%dH%s", 5, 55, "(*_*)");
                ++wrong;
                if (beepEnabled == 1) playCue(0);
            }

            // A code that names no entry (Enter, the next-spot code) writes and erases nothing.
            int x = choiceIndexFor(k);
            if (!freeForm && x >= 0) {
                if (MachineMode & PcAtBit) {
                    at::locate(r, c);
                } else {
                    pc98::locate(r, c);
                }
                putString(choiceText[x]);
                if (wrong != wrongBefore) {
                    if (MachineMode & PcAtBit) {
                        at::locate(r, c);
                    } else {
                        pc98::locate(r, c);
                    }
                    waitFrames(20);
                    for (std::size_t b = std::strlen(choiceText[x]); b > 0; --b) putChar('_');
                }
            }
            dosPrintf("\x1b[%dm", 0);
            if (wrong == wrongBefore) e += 2;
        }

        // count, time
        rightCount = static_cast<std::int16_t>(rightCount + right);
        wrongCount = static_cast<std::int16_t>(wrongCount + wrong);
        if (quit) break;

        questionEnd = calendarTime();
        // a clock that went back gives a huge unsigned span, which the upper limit catches
        double seconds = static_cast<std::uint16_t>(static_cast<std::int64_t>(questionEnd) - questionStart);
        if (seconds < 1.0) {
            seconds = 1.0;
        } else if (seconds > 30.0) {
            seconds = 30.0;
        }
        accumulated += seconds;
        auto t = static_cast<std::int16_t>(accumulated);
        dosPrintf("\x1b[%d;%dH", 2, 65);
        dosPrintf(sjis("経過時間 %2d'%02d"), t / 60, t % 60);
        dosPrintf("\x1b[%dm", 0);
        previous = q;

        // done, or the prompt between questions
        if (wrong == 0 && !skipped) {
            if (beepEnabled == 1) playCue(1);
            highestUndone = updateDoneList(1, q, highestUndone);
            if (highestUndone == 0) {
                drawProgressBar(1, 10, 21, q);
                completed = true;
                break;
            }
            --questionsLeft;
            dosPrintf("\x1b[%d;%dH", 1, 65);
            dosPrintf(sjis("残    数 %5d"), questionsLeft);
            drawProgressBar(1, 10, 21, q);
            if (MachineMode & Pc98Bit) waitFrames(50);
        } else if ((MachineMode & Pc98Bit) && !skipped) {
            pc98::locate(23, 45);
            putString(sjis("ﾘﾀｰﾝ か ｸﾘｯｸ で次へ               "));
            waitAnswer();
        }
        if (MachineMode & PcAtBit) {
            mouseSetRange(choiceArea.right, choiceArea.bottom, choiceArea.right + 2, choiceArea.bottom + 2);
            mouseSetPosition(choiceArea.right + 2, choiceArea.bottom + 2);
            at::locate(23, 45);
            putString(mouseInstalled ? sjis("ﾘﾀｰﾝ か ｸﾘｯｸ で次へ               ")
                                     : sjis("ﾘﾀｰﾝ/1字入力 で次へ            "));
            dosPrintf("\x1b[%d;%dH", 10, 45);
            waitAnswer();
        }
    }

    totalSeconds = static_cast<std::int16_t>(accumulated);
    return completed ? 1 : 0;
}

}  // namespace tvk::engine
