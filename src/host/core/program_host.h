#pragma once
// A host that runs a whole program: the calls of the emulated PC, and the run's lifecycle.
// Every program's main goes through runOnPc, whichever host the build uses.
#include <functional>
#include <string>

#include "platform/host.h"
#include "platform/pc.h"

namespace tvk::host {

class ProgramHost : public platform::Host {
public:
    // Runs the program on the attached PC and returns its status, 128 + n where the host ended
    // it by signal n. The host is finished afterwards, whatever happened.
    virtual int run(const std::function<int()>& program) { return platform::statusOfRun(program); }
    // Presents the last screen and hands the host back as it was found. Once; run does it.
    virtual void finish() {}
    // Where the window closes with the program, its last screen stays until a key.
    virtual void holdLastScreen() {}
    // Ends the sound output: what went wrong with it, empty when nothing did.
    virtual std::string closeSound() { return {}; }
};

// The emulated PC set up on the host, the program run on it, the host finished: the
// program's status, 128 + signal where the host ended it.
inline int runOnPc(ProgramHost& host, const std::function<int(platform::Pc&)>& program) {
    platform::Pc pc(host);
    platform::PcInstall install(pc);
    return host.run([&] { return program(pc); });
}

}  // namespace tvk::host
