// tvk in a browser page: the page puts the drill and its history files in the working folder,
// passes the drill's arguments and TVK_MACHINE / TVK_MOUSE, and is told the exit status.
#include <cstdio>
#include <exception>
#include <string>

#include "engine/drill_main.h"
#include "engine/drill_news.h"
#include "engine/history.h"
#include "engine/question_log.h"
#include "engine/run_sequence.h"
#include "host/web/web_device.h"
#include "text/text_conversion.h"

extern "C" {
void tvk_ended(int status);
// The run is at its closing message: 0 completed, 1 given up (its record comes after the wait).
void tvk_run_outcome(int outcome);
// What the drill tells as it goes (engine::DrillNews), the choice's text in UTF-8: for the
// page's screen reader.
void tvk_drill_news(int moment, int key, const char* choice, int questionsLeft);
}

namespace {

int runDrill(int argc, char** argv) {
    using namespace tvk;
    std::string error;
    // the files the drill appends to in its folder, kept by the page
    auto host = host::openPageHost({engine::HistoryFileName, engine::QuestionFileName}, error);
    if (!host) {
        std::fprintf(stderr, "tvk: %s\n", error.c_str());
        return 2;
    }
    engine::closingShown = [](engine::RunOutcome outcome) { tvk_run_outcome(static_cast<int>(outcome)); };
    try {
        return host::runOnPc(*host, [&](platform::Pc&) { return engine::drillMain(argc, argv); });
    } catch (const std::exception& e) {
        // a page has no core dump: the fault is named where the learner sees it
        std::fprintf(stderr, "tvk: %s\n", e.what());
        return 70;
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tvk;
    engine::drillNews = [](const engine::DrillNews& n) {
        std::string choice = text::convertLossy(n.choice, text::Encoding::Cp932, text::Encoding::Utf8);
        tvk_drill_news(static_cast<int>(n.moment), n.key, choice.c_str(), n.questionsLeft);
    };
    int status = runDrill(argc, argv);
    std::fflush(stdout);
    std::fflush(stderr);
    tvk_ended(status);
    return status;
}
