// tvk-log: the runs in drill history files as a learner or a teacher wants to see them,
// read with the drill's own history reader.
#include <cstdio>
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
#include "app/common/standard_streams.h"
#include "app/log/command_line.h"
#include "app/log/output_file.h"
#include "app/log/run.h"
#include "platform/environment.h"
#include "platform/pc.h"

namespace {

using namespace tvk;

// The same value runLog returns when an input could not be used.
constexpr int ExitFailed = 2;

// TERM=dumb promises no escape sequences at all, so it counts as NO_COLOR does.
bool colourWanted() {
    // Colour needs a terminal; a NO_COLOR that is set but empty does not turn it off.
    return app::outIsTerminal() && platform::environmentText("NO_COLOR").empty() &&
           platform::environmentText("TERM") != "dumb";
}

}  // namespace

static int runProgram(int argc, char** argv) {
    app::LocaleText text;
    std::string error;
    // The program's own name is skipped. When answerCommandLine gives a value, that is the exit
    // status and there is nothing to run; the code after it relies on `line` holding a command
    // line.
    auto line = app::parseLogCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (auto answered = app::answerCommandLine("tvk-log", app::LogUsage, app::LogUsageJapanese, line, error))
        return *answered;
    try {
        // the history is opened through the drill's own file services, name rules and all
        app::QuietHost host;
        // Host, Pc and PcInstall are built in this order and destroyed in reverse, so each
        // outlives the object that was given it.
        platform::Pc pc(host);
        platform::PcInstall install(pc);
        // Escape sequences would spoil CSV and files, so colour is considered only for a view that
        // goes to standard output.
        app::LogStyle style{text, !line->csv && line->output.empty() && colourWanted(), text.utf8()};
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> output(nullptr, std::fclose);
        if (!line->output.empty()) {
            // Must come before openOutput, whose "wb" mode empties an existing file at once.
            if (std::string why = app::outputRefused(line->output); !why.empty()) {
                app::writeErr("tvk-log: " + line->output + ": " + text(why) + "\n");
                return ExitFailed;
            }
            output.reset(app::openOutput(line->output));
            if (!output) {
                app::writeErr("tvk-log: " + line->output + ": " + text(app::whyUnwritable(line->output)) + "\n");
                return ExitFailed;
            }
        } else if (line->spreadsheet && app::outIsTerminal()) {
            app::writeErr(
                text("tvk-log: --spreadsheet は .xlsx のブックを書く。--output class.xlsx でファイルに "
                     "(--spreadsheet writes an .xlsx workbook: give --output class.xlsx)\n"));
            return ExitFailed;
        }
        // A borrowed pointer: `output` still owns the file, so `out` must not be called once it is
        // released below.
        std::FILE* to = output.get();
        // The result of fwrite is not looked at here; a failed write stays in the stream's error
        // flag, which is tested after the run.
        auto out = [to](const std::string& s) {
            if (to) std::fwrite(s.data(), 1, s.size(), to);
            else app::writeOut(s);
        };
        // a message keeps its place among the lines already shown
        auto err = [](const std::string& s) {
            // Standard output is flushed first, or buffered lines could appear after a message
            // that was written later.
            app::flushOut();
            app::writeErr(s);
        };
        int status = app::runLog(*line, style, out, err);
        if (output) {
            // Buffered bytes may fail to reach the disk as late as the flush or the close, so both
            // are checked along with the error flag of earlier writes. release hands the file over
            // to this fclose; otherwise the unique_ptr would close it a second time.
            bool written = std::fflush(output.get()) == 0 && !std::ferror(output.get());
            if (std::fclose(output.release()) != 0 || !written) {
                app::writeErr("tvk-log: " + line->output + ": " + text(app::whyUnwritable(line->output)) + "\n");
                return ExitFailed;
            }
        }
        // A failure reported for standard output replaces the status of a run that went well.
        return app::printText("tvk-log", "") == 0 ? status : ExitFailed;
    } catch (const std::exception& e) {
        // An exception ends as a message and status 2 instead of terminating the program.
        app::writeErr(std::string("tvk-log: ") + e.what() + "\n");
        return ExitFailed;
    }
}

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) { return tvk::app::withUtf8Arguments(argc, argv, runProgram); }
#else
int main(int argc, char** argv) { return runProgram(argc, argv); }
#endif
