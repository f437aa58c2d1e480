// tvk in a browser page: the page puts the drill and the history in the working folder,
// passes the drill's arguments and TVK_MACHINE / TVK_MOUSE, and is told the exit status.
#include <cstdio>
#include <exception>
#include <string>

#include "engine/drill_main.h"
#include "host/core/open_host.h"

extern "C" void tvk_ended(int status);

namespace {

int runDrill(int argc, char** argv) {
    using namespace tvk;
    std::string error;
    auto host = host::openHost(error);
    if (!host) {
        std::fprintf(stderr, "tvk: %s\n", error.c_str());
        return 2;
    }
    try {
        return host::runOnPc(*host, [&](platform::Pc&) { return engine::drillMain(argc, argv); });
    } catch (const std::exception& e) {
        // a page has no core dump: the fault is named where the learner sees it
        std::fprintf(stderr, "tvk: %s\n", e.what());
        return 70;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int status = runDrill(argc, argv);
    std::fflush(stdout);
    std::fflush(stderr);
    tvk_ended(status);
    return status;
}
