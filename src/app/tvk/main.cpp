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
#include "platform/pc.h"

int main(int argc, char** argv) {
    using namespace tvk;
    std::string error;
    switch (app::tvkRequest(std::vector<std::string_view>(argv + 1, argv + argc), error)) {
        case app::TvkRequest::Help: return app::printText("tvk", app::TvkUsage);
        case app::TvkRequest::Version: return app::printText("tvk", app::versionLine("tvk"));
        case app::TvkRequest::Refused: std::fprintf(stderr, "tvk: %s\n", error.c_str()); return 2;
        case app::TvkRequest::Run: break;
    }
    auto host = host::TerminalHost::open(error);
    if (!host) {
        std::fprintf(stderr, "tvk: %s\n", error.c_str());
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
    std::string soundFault = host->closeSound();
    if (!soundFault.empty()) {
        std::fprintf(stderr, "tvk: %s\n", soundFault.c_str());
        if (status == 0) status = 1;
    }
    return status;
}
