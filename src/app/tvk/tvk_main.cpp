#include "app/tvk/tvk_main.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/common/program_output.h"
#include "app/tvk/after_run.h"
#include "app/tvk/command_line.h"
#include "app/tvk/installed_sample.h"
#include "engine/drill_main.h"
#include "engine/start_up.h"
#include "host/core/open_host.h"
#include "platform/dos_name.h"
#include "platform/path_text.h"

namespace tvk::app {

namespace {

// A drill dropped onto tvk in a window of its own (Explorer): its history goes beside it,
// where a learner who double-clicks there next finds it, and not in whatever folder the
// window was started in.
void enterFolderOfDroppedFile(const std::vector<std::string_view>& args) {
    if (args.empty() || args[0].starts_with('-') || args[0].starts_with('/')) return;
    std::filesystem::path file = platform::pathFromText(args[0]);
    std::error_code ec;
    if (file.is_absolute() && std::filesystem::is_regular_file(file, ec))
        std::filesystem::current_path(file.parent_path(), ec);
}

}  // namespace

int tvkMain(int argc, char** argv) {
    std::string error;
    std::vector<std::string_view> args(argv + 1, argv + argc);
    // as the drill finds its file: in the current directory, DOS names in any case
    auto namesFile = [](std::string_view arg) { return platform::findDosName(".", arg, ".TK").found; };
    switch (tvkRequest(args, error, namesFile)) {
    case TvkRequest::Help: return printHelp("tvk", TvkUsage, TvkUsageJapanese);
    case TvkRequest::Version: return printText("tvk", versionLine("tvk"));
    case TvkRequest::Refused: return refuseCommandLine("tvk", error);
    case TvkRequest::Run: break;
    }
    auto host = host::openHost(error);
    if (!host) {
        printMessage("tvk", error);
        return 2;
    }
    if (host->device().ownWindow()) enterFolderOfDroppedFile(args);
    engine::installedDefaultFile = installedSample();
    int status = host::runOnPc(*host, [&](platform::Pc&) { return engine::drillMain(argc, argv); });
    // told once the terminal or console is handed back, so that the messages stay readable
    status = tellAfterRun(status, host->closeSound());
    host->holdLastScreen();
    return status;
}

}  // namespace tvk::app
