#pragma once

namespace tvk::engine {

// The drill's main: the whole run from the command line to the restored console, on the
// emulated PC installed in the process. Returns the exit status.
int drillMain(int argc, char** argv);

}  // namespace tvk::engine
