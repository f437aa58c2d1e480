#pragma once
// What tvk does on the host the build uses: the command line answered, the host opened, the
// drill run on it, and what went wrong told once the host is handed back.
namespace tvk::app {

// argv in the encoding the host names files in (UTF-8 on Windows). The exit status.
int tvkMain(int argc, char** argv);

}  // namespace tvk::app
