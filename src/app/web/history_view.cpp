// tvk-log's view of the page's history, for the page's history panel.
#include <emscripten.h>

#include <exception>
#include <string>

#include "app/common/locale_text.h"
#include "app/common/quiet_host.h"
#include "app/log/run.h"
#include "platform/pc.h"

namespace {

std::string logView(const char* path, tvk::app::LogGrouping by) {
    using namespace tvk;
    std::string text;
    try {
        app::QuietHost host;
        platform::Pc pc(host);
        platform::PcInstall install(pc);
        app::LocaleText locale;
        app::LogStyle style{locale, false, true};
        app::LogCommandLine line;
        line.files = {path};
        line.by = by;
        auto out = [&](const std::string& s) { text += s; };
        app::runLog(line, style, out, out);
    } catch (const std::exception& e) {
        text += std::string("tvk-log: ") + e.what() + "\n";
    }
    return text;
}

}  // namespace

// The runs per drill in the history file at `path` (time, accuracy, speed, the chart over the
// runs), as tvk-log shows them, in UTF-8. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tvk_history_view(const char* path) {
    static std::string text;
    text = logView(path, tvk::app::LogGrouping::Label);
    return text.c_str();
}

// Each question of each drill in the question file at `path` (drillq.dat): the runs that
// missed it and the wrong choices picked most, as tvk-log --by question shows them, the
// questions' text from the .TK files beside it. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tvk_question_view(const char* path) {
    static std::string text;
    text = logView(path, tvk::app::LogGrouping::Question);
    return text.c_str();
}
