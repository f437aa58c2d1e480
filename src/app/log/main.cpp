// tvk-log: the runs in drill history files as a learner or a teacher wants to see them,
// read with the drill's own history reader.
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/locale_text.h"
#ifdef _WIN32
#include "app/common/wide_arguments.h"
#endif
#include "app/common/program_output.h"
#include "app/common/quiet_host.h"
#include "app/common/standard_streams.h"
#include "app/log/command_line.h"
#include "app/log/run.h"
#include "platform/environment.h"
#include "platform/pc.h"

namespace {

using namespace tvk;

constexpr int ExitFailed = 2;

// TERM=dumb promises no escape sequences at all, so it counts as NO_COLOR does.
bool colourWanted() {
    return app::outIsTerminal() && platform::environmentText("NO_COLOR").empty() &&
           platform::environmentText("TERM") != "dumb";
}

}  // namespace

static int runProgram(int argc, char** argv) {
    app::LocaleText text;
    std::string error;
    auto line = app::parseLogCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (auto answered = app::answerCommandLine("tvk-log", app::LogUsage, app::LogUsageJapanese, line, error))
        return *answered;
    try {
        // the history is opened through the drill's own file services, name rules and all
        app::QuietHost host;
        platform::Pc pc(host);
        platform::PcInstall install(pc);
        app::LogStyle style{text, !line->csv && colourWanted(), text.utf8()};
        auto out = [](const std::string& s) { app::writeOut(s); };
        // a message keeps its place among the lines already shown
        auto err = [](const std::string& s) {
            app::flushOut();
            app::writeErr(s);
        };
        int status = app::runLog(*line, style, out, err);
        return app::printText("tvk-log", "") == 0 ? status : ExitFailed;
    } catch (const std::exception& e) {
        app::writeErr(std::string("tvk-log: ") + e.what() + "\n");
        return ExitFailed;
    }
}

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return tvk::app::withUtf8Arguments(argc, argv, runProgram); }
#else
int main(int argc, char** argv) { return runProgram(argc, argv); }
#endif
