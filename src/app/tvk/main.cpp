// tvk: wires the real terminal to the emulated PC and runs the drill.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/program_output.h"
#include "app/tvk/after_run.h"
#include "app/tvk/command_line.h"
#include "app/tvk/installed_sample.h"
#include "engine/drill_main.h"
#include "engine/start_up.h"
#include "host/terminal/terminal_host.h"
#include "platform/dos_name.h"
#include "platform/pc.h"

int main(int argc, char** argv) {
    using namespace tvk;
    std::string error;
    // as the drill finds its file: in the current directory, DOS names in any case
    auto namesFile = [](std::string_view arg) { return platform::findDosName(".", arg, ".TK").found; };
    switch (app::tvkRequest(std::vector<std::string_view>(argv + 1, argv + argc), error, namesFile)) {
    case app::TvkRequest::Help: return app::printHelp("tvk", app::TvkUsage, app::TvkUsageJapanese);
    case app::TvkRequest::Version: return app::printText("tvk", app::versionLine("tvk"));
    case app::TvkRequest::Refused: return app::refuseCommandLine("tvk", error);
    case app::TvkRequest::Run: break;
    }
    auto host = host::TerminalHost::open(error);
    if (!host) {
        app::printMessage("tvk", error);
        return 2;
    }
    engine::installedDefaultFile = app::installedSample();
    int status = 0;
    {
        platform::Pc pc(*host);
        platform::PcInstall install(pc);
        status = host->run([&] { return engine::drillMain(argc, argv); });
    }
    // told once the terminal is handed back, so that the messages stay readable
    status = app::tellAfterRun(status, host->closeSound());
    return status;
}
