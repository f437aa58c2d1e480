#include "engine/run_sequence.h"

#include "engine/drill_loop.h"
#include "engine/history.h"
#include "engine/question_log.h"
#include "engine/run_totals.h"
#include "engine/scheduler.h"
#include "machine/console_output.h"
#include "machine/kit.h"
#include "machine/machine_mode.h"
#include "machine/sjis.h"
#include "screen/clear_cells.h"
#include "screen/progress_bar.h"
#include "screen/screen_layout.h"
#include "screen/screen_setup.h"
#include "screen/wait_answer.h"

namespace tvk::engine {

using namespace machine;
using namespace screen;

std::function<void(RunOutcome)> closingShown;

namespace {

// The run's record, then its question line beside it: only when the record was written, so
// that the two files hold the same runs; a lost record takes its line with it to the learner.
int recordRun() {
    if (appendHistory() != 0) {
        holdQuestionLog();
        return 1;
    }
    return appendQuestionLog();
}

}  // namespace

void showQuestionCount(int count) {
    if (MachineMode & PcAtBit) {
        at::locate(TitleRow, PanelColumn);
    } else {
        pc98::locate(TitleRow, PanelColumn);
    }
    dosPrintf(sjis("総    数 %5d"), count);
}

int runSequence(int count) {
    setUpScreen();
    checkHistoryWritable();
    showHistoryTotals();
    sizeDoneList(count);
    updateDoneList(0, -9, -9);
    questionCount = static_cast<std::int16_t>(count);
    if (!(MachineMode & PcAtBit)) hideTextCursor();
    showQuestionCount(count);
    drawProgressBar(0, ProgressBarColumn, ProgressBarRow, count);
    rightCount = 0;
    wrongCount = 0;
    int completed = drillLoop();

    clearCells(0, 14, 79, 22);
    if (completed) {
        showCompletion();
    } else {
        showGiveUp();
    }
    clearCells(45, 23, 78, 23);
    if (closingShown) closingShown(completed ? RunOutcome::Completed : RunOutcome::GivenUp);
    try {
        waitAnswer();
    } catch (const ProgramEnded&) {
        // the window closed on the closing message: the completed run is kept all the same
        if (completed) recordRun();
        throw;
    }
    shutDownScreen();
    int status = 0;
    // A failed append has shown its message; the console is restored all the same.
    if (completed) status = recordRun();
    restoreConsole();
    return status;
}

}  // namespace tvk::engine
