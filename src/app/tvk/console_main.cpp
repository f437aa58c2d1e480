// tvk on Windows: wires the console to the emulated PC and runs the drill.
#include <windows.h>

#include <filesystem>
#include <string>

#include "app/common/program_output.h"
#include "app/common/wide_arguments.h"
#include "app/common/wildcard_files.h"
#include "app/tvk/after_run.h"
#include "app/tvk/command_line.h"
#include "app/tvk/installed_sample.h"
#include "engine/drill_main.h"
#include "engine/start_up.h"
#include "host/console/console_host.h"
#include "platform/dos_name.h"
#include "platform/path_text.h"
#include "platform/pc.h"

namespace {

using namespace tvk;

// A drill dropped onto tvk.exe in Explorer: its history goes beside it, where a learner who
// double-clicks there next finds it, and not in whatever folder Explorer started tvk in.
void enterFolderOfDroppedFile(const std::vector<std::string_view>& args) {
    if (args.empty() || args[0].starts_with('-') || args[0].starts_with('/')) return;
    std::filesystem::path file = platform::pathFromText(args[0]);
    std::error_code ec;
    if (file.is_absolute() && std::filesystem::is_regular_file(file, ec))
        SetCurrentDirectoryW(file.parent_path().c_str());
}

// The drill's file as a pattern, as the drill finds its file: with ".TK" first. Several files
// cannot be one drill: false, with their names.
bool expandDrillFile(app::Utf8Arguments& args, std::string& error) {
    auto words = args.afterProgram();
    if (words.empty() || words[0].starts_with('-') || words[0].starts_with('/') || !app::hasWildcard(words[0]))
        return true;
    std::string pattern(words[0]);
    auto files = app::filesMatching(pattern + ".TK");
    if (files.empty()) files = app::filesMatching(pattern);
    if (files.size() > 1) {
        error = "'" + pattern + "' names several files:";
        for (const auto& file : files) error += " " + file;
        return false;
    }
    if (files.size() == 1) args.replace(1, files);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** wargv) {
    app::Utf8Arguments args(argc, wargv, app::Wildcards::AsTyped);
    std::string error;
    if (!expandDrillFile(args, error)) return app::refuseCommandLine("tvk", error);
    // as the drill finds its file: in the current directory, names in any case
    auto namesFile = [](std::string_view arg) { return platform::findDosName(".", arg, ".TK").found; };
    switch (app::tvkRequest(args.afterProgram(), error, namesFile)) {
    case app::TvkRequest::Help: return app::printHelp("tvk", app::TvkUsage, app::TvkUsageJapanese);
    case app::TvkRequest::Version: return app::printText("tvk", app::versionLine("tvk"));
    case app::TvkRequest::Refused: return app::refuseCommandLine("tvk", error);
    case app::TvkRequest::Run: break;
    }
    auto host = host::ConsoleHost::open(error);
    if (!host) {
        app::printMessage("tvk", error);
        return 2;
    }
    if (host->ownWindow()) enterFolderOfDroppedFile(args.afterProgram());
    engine::installedDefaultFile = app::installedSample();
    int status = 0;
    {
        platform::Pc pc(*host);
        platform::PcInstall install(pc);
        status = host->run([&] { return engine::drillMain(args.argc(), args.argv()); });
    }
    // told once the console is handed back, so that the messages stay readable
    status = app::tellAfterRun(status, host->closeSound());
    host->holdLastScreen();
    return status;
}
