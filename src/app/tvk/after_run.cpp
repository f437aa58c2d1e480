/*
 * Turns what the run left in the engine's globals into messages, skipping those with nothing to
 * say, so it must be called after the drill has ended.
 */
#include "app/tvk/after_run.h"

#include "app/common/locale_text.h"
#include "app/common/program_output.h"
#include "app/common/standard_streams.h"
#include "app/tvk/lost_record.h"
#include "engine/history.h"
#include "engine/start_up.h"

namespace tvk::app {

int tellAfterRun(int status, const std::string& soundFault) {
    if (std::string lost = lostRecordText(engine::lostRecord); !lost.empty()) writeErr(LocaleText()(lost));
    if (std::string lost = lostQuestionsText(engine::lostQuestions); !lost.empty()) writeErr(LocaleText()(lost));
    if (std::string fault = problemFileFaultText(engine::problemFileFault); !fault.empty())
        writeErr(LocaleText()(fault));
    if (!soundFault.empty()) {
        printMessage("tvk", soundFault);
        // A failed run keeps its own status: 2 stays 2, 0 becomes 1.
        if (status == 0) status = 1;
    }
    return status;
}

}  // namespace tvk::app
