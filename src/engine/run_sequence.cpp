#include "engine/run_sequence.h"

#include "engine/drill_loop.h"
#include "engine/history.h"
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
    try {
        waitAnswer();
    } catch (const ProgramEnded&) {
        // the window closed on the closing message: the completed run is kept all the same
        if (completed) appendHistory();
        throw;
    }
    shutDownScreen();
    int status = 0;
    // A failed append has shown its message; the console is restored all the same.
    if (completed) status = appendHistory();
    restoreConsole();
    return status;
}

}  // namespace tvk::engine
