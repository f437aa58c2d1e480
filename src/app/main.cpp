// tvk: wires the real terminal to the emulated PC and runs the drill.
#include <cstdio>
#include <string>

#include "app/installed_sample.h"
#include "engine/drill_main.h"
#include "engine/start_up.h"
#include "host/terminal/terminal_host.h"
#include "platform/pc.h"

int main(int argc, char** argv) {
    std::string whyNot;
    auto host = tvk::host::TerminalHost::open(whyNot);
    if (!host) {
        std::fprintf(stderr, "tvk: %s\n", whyNot.c_str());
        return 2;
    }
    tvk::engine::installedDefaultFile = tvk::app::installedSample();
    tvk::platform::Pc pc(*host);
    tvk::platform::PcInstall install(pc);
    return host->run([&] { return tvk::engine::drillMain(argc, argv); });
}
