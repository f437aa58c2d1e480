/*
 * Runs one whole drill: clears the state kept in globals, starts up from the command line, loads
 * the problem file and passes its question count to the run sequence, whose result is the exit
 * status.
 */
#include "engine/drill_main.h"

#include <new>

#include "engine/history.h"
#include "engine/problem_file.h"
#include "engine/question_log.h"
#include "engine/run_sequence.h"
#include "engine/run_totals.h"
#include "engine/scheduler.h"
#include "engine/start_up.h"
#include "machine/kit.h"
#include "machine/machine_mode.h"
#include "screen/drill_state.h"
#include "screen/mouse_ops.h"
#include "screen/progress_bar.h"
#include "screen/screen_setup.h"

namespace tvk::engine {

using namespace machine;

int drillMain(int argc, char** argv) {
    // drillLoop adds to rightCount and wrongCount without zeroing them, so a second run in one
    // process must start from reset state.
    screen::resetDrillState();
    resetRunTotals();
    resetHistory();
    resetQuestionLog(0);
    resetStartUp();
    resetProblemFile();
    resetScheduler();
    screen::resetProgressBar();
    screen::resetScreenSetup();
    screen::resetMouseOps();

    try {
        if (!startUp(argc, argv)) return 1;
        int count = loadProblemFile();
        if (count == 0) {
            // With no questions runSequence is skipped, so frame sync is ended here.
            if (MachineMode & PcAtBit) at::endFrameSync();
            else pc98::endFrameSync();
            return 1;
        }
        return runSequence(count);
    } catch (const std::bad_alloc&) {
        // no allocation failure ends the run without a word
        showNoMemory();
        return 1;
    }
}

}  // namespace tvk::engine
