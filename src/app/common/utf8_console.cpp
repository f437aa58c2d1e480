#include "app/common/utf8_console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace tvk::app {

namespace {
UINT savedCodePage = 0;
HANDLE console = INVALID_HANDLE_VALUE;
DWORD savedMode = 0;

void restoreConsole() {
    SetConsoleOutputCP(savedCodePage);
    SetConsoleMode(console, savedMode);
}
}  // namespace

void useUtf8Console() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    console = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!GetConsoleMode(console, &savedMode)) return;  // a file or a pipe: the bytes as they are
    savedCodePage = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
    // tvk-log's colours are VT sequences
    SetConsoleMode(console, savedMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    std::atexit(restoreConsole);
}

}  // namespace tvk::app
