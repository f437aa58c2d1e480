#pragma once
// The start of a run: the machine, the problem file named on the command line (or the
// default file behind the usage screen), and the one-letter options.
#include "machine/dos_services.h"

namespace tvk::engine {

// Open from startUp until loadProblemFile reads and closes it.
extern machine::FileHandle problemFile;

// 1 when a problem file is open, 0 when none could be opened; the options are read either way.
int startUp(int argc, char** argv);

// Program-start values.
void resetStartUp();

}  // namespace tvk::engine
