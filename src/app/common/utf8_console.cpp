#include "app/common/utf8_console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace tvk::app {

namespace {
UINT savedCodePage = 0;

void restoreCodePage() { SetConsoleOutputCP(savedCodePage); }
}  // namespace

void useUtf8Console() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    savedCodePage = GetConsoleOutputCP();
    if (savedCodePage != 0 && savedCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) std::atexit(restoreCodePage);
}

}  // namespace tvk::app
