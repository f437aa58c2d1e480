// tvk-log's view of the page's history, for the page's history panel.
#include <emscripten.h>

#include <exception>
#include <string>

#include "app/common/locale_text.h"
#include "app/common/quiet_host.h"
#include "app/log/run.h"
#include "platform/pc.h"

// The runs per drill in the history file at `path` (time, accuracy, speed, the chart over the
// runs), as tvk-log shows them, in UTF-8. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tvk_history_view(const char* path) {
    using namespace tvk;
    static std::string text;
    text.clear();
    try {
        app::QuietHost host;
        platform::Pc pc(host);
        platform::PcInstall install(pc);
        app::LocaleText locale;
        app::LogStyle style{locale, false, true};
        app::LogCommandLine line;
        line.files = {path};
        auto out = [](const std::string& s) { text += s; };
        app::runLog(line, style, out, out);
    } catch (const std::exception& e) {
        text += std::string("tvk-log: ") + e.what() + "\n";
    }
    return text.c_str();
}
