#pragma once
// The start of a run: the machine, the problem file named on the command line (or the
// default file behind the usage screen), and the one-letter options.
#include <string>

#include "machine/dos_services.h"

namespace tvk::engine {

// The problem file drilled where no name is given: the bundled sample's name too.
constexpr const char* DefaultFile = "RENSYU00.TK";

// Open from startUp until loadProblemFile reads and closes it.
extern machine::FileHandle problemFile;

// The sample installed with tvk, taken when the current directory has no default file; empty:
// none. Set by the program before the run; kept across runs.
extern std::string installedDefaultFile;

// A problem file that was found but could not be used (no permission, a directory, a read
// error), kept so that the program can name it on standard error once the terminal is handed
// back, where the screen's message no longer shows. Empty name: nothing to tell.
struct ProblemFileFault {
    std::string name;  // as the file system spells it
    int error = 0;  // fileOpenReason's values
};
extern ProblemFileFault problemFileFault;
// The file that startUp opened, for the faults that loading it finds.
extern std::string problemFileName;

// 1 when a problem file is open, 0 when none could be opened; the options are read either way.
int startUp(int argc, char** argv);

// Program-start values.
void resetStartUp();

}  // namespace tvk::engine
