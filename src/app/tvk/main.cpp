// tvk: wires the real terminal to the emulated PC and runs the drill.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/locale_text.h"
#include "app/common/program_output.h"
#include "app/tvk/command_line.h"
#include "app/tvk/installed_sample.h"
#include "app/tvk/lost_record.h"
#include "engine/drill_main.h"
#include "engine/history.h"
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
    if (std::string lost = app::lostRecordText(engine::lostRecord); !lost.empty())
        std::fputs(app::LocaleText()(lost).c_str(), stderr);
    if (std::string fault = app::problemFileFaultText(engine::problemFileFault); !fault.empty())
        std::fputs(app::LocaleText()(fault).c_str(), stderr);
    std::string soundFault = host->closeSound();
    if (!soundFault.empty()) {
        app::printMessage("tvk", soundFault);
        if (status == 0) status = 1;
    }
    return status;
}
