#pragma once
// The start of a run: the machine, the problem file named on the command line (or the
// default file behind the usage screen), and the one-letter options.
#include <string>

#include "machine/dos_services.h"

namespace tvk::engine {

// Open from startUp until loadProblemFile reads and closes it.
extern machine::FileHandle problemFile;

// The sample installed with tvk, taken when the current directory has no default file; empty:
// none. Set by the program before the run; kept across runs.
extern std::string installedDefaultFile;

// 1 when a problem file is open, 0 when none could be opened; the options are read either way.
int startUp(int argc, char** argv);

// Program-start values.
void resetStartUp();

}  // namespace tvk::engine
