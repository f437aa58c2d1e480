// tvk-log: the runs in drill history files as a learner or a teacher wants to see them,
// read with the drill's own history reader.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
#include "app/log/command_line.h"
#include "app/log/run.h"
#include "platform/pc.h"

namespace {

using namespace tvk;

constexpr int ExitFailed = 2;

// TERM=dumb promises no escape sequences at all, so it counts as NO_COLOR does.
bool colourWanted() {
    const char* noColour = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    return isatty(STDOUT_FILENO) && !(noColour && *noColour) && !(term && std::string_view(term) == "dumb");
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
        app::LogStyle style{text, !line->csv && colourWanted(), text.utf8()};
        auto out = [](const std::string& s) { std::fputs(s.c_str(), stdout); };
        // a message keeps its place among the lines already shown
        auto err = [](const std::string& s) {
            std::fflush(stdout);
            std::fputs(s.c_str(), stderr);
        };
        app::QuietHost host;
        int status = host::runOnPc(host, [&](platform::Pc&) { return app::runLog(*line, style, out, err); });
        return app::printText("tvk-log", "") == 0 ? status : ExitFailed;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tvk-log: %s\n", e.what());
        return ExitFailed;
    }
}

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return tvk::app::withUtf8Arguments(argc, argv, runProgram); }
#else
int main(int argc, char** argv) { return runProgram(argc, argv); }
#endif
