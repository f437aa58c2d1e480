// tvk-log: the runs in drill history files as a learner or a teacher wants to see them,
// read with the drill's own history reader.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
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
#include "app/log/output_file.h"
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
        app::QuietHost host;
        platform::Pc pc(host);
        platform::PcInstall install(pc);
        app::LogStyle style{text, !line->csv && line->output.empty() && colourWanted(), text.utf8()};
        std::FILE* to = stdout;
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> output(nullptr, std::fclose);
        if (!line->output.empty()) {
            if (std::string why = app::outputRefused(line->output); !why.empty()) {
                std::fprintf(stderr, "tvk-log: %s: %s\n", line->output.c_str(), text(why).c_str());
                return ExitFailed;
            }
            output.reset(app::openOutput(line->output));
            if (!output) {
                std::fprintf(stderr, "tvk-log: %s: %s\n", line->output.c_str(),
                             text(app::whyUnwritable(line->output)).c_str());
                return ExitFailed;
            }
            to = output.get();
        } else if (line->spreadsheet) {
            if (isatty(STDOUT_FILENO)) {
                std::fputs(text("tvk-log: --spreadsheet は .xlsx のブックを書く。--output class.xlsx でファイルに "
                                "(--spreadsheet writes an .xlsx workbook: give --output class.xlsx)\n")
                               .c_str(),
                           stderr);
                return ExitFailed;
            }
            app::binaryStandardOutput();
        }
        auto out = [to](const std::string& s) { std::fwrite(s.data(), 1, s.size(), to); };
        // a message keeps its place among the lines already shown
        auto err = [](const std::string& s) {
            std::fflush(stdout);
            std::fputs(s.c_str(), stderr);
        };
        int status = app::runLog(*line, style, out, err);
        if (output) {
            bool written = std::fflush(output.get()) == 0 && !std::ferror(output.get());
            if (std::fclose(output.release()) != 0 || !written) {
                std::fprintf(stderr, "tvk-log: %s: %s\n", line->output.c_str(),
                             text(app::whyUnwritable(line->output)).c_str());
                return ExitFailed;
            }
        }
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
