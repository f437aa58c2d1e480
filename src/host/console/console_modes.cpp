#include "host/console/console_modes.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tvk::host::console_modes {

namespace {
struct Saved {
    HANDLE input = INVALID_HANDLE_VALUE, output = INVALID_HANDLE_VALUE;
    DWORD inputMode = 0, outputMode = 0;
    UINT outputCodePage = 0, inputCodePage = 0;
    COORD bufferSize{0, 0};  // set only where it was changed
};
Saved saved;
std::atomic<bool> armed{false};
std::mutex restoring;
constexpr SHORT WineBufferColumns = 32000;
char leaveBytes[64] = "\x1b[0m\x1b[?25h";

bool underWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

LONG WINAPI restoreOnCrash(EXCEPTION_POINTERS*) {
    restore();
    return EXCEPTION_CONTINUE_SEARCH;
}
}  // namespace

bool readsVt(HANDLE output) {
    DWORD mode = 0;
    if (!GetConsoleMode(output, &mode)) return false;
    if (!SetConsoleMode(output, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return false;
    SetConsoleMode(output, mode);
    return true;
}

bool enter(HANDLE input, HANDLE output) {
    Saved s{input, output};
    if (!GetConsoleMode(input, &s.inputMode) || !GetConsoleMode(output, &s.outputMode)) return false;
    s.outputCodePage = GetConsoleOutputCP();
    s.inputCodePage = GetConsoleCP();
    saved = s;
    armed = true;
    static const bool hooks = [] {
        std::atexit(restore);
        SetUnhandledExceptionFilter(restoreOnCrash);
        return true;
    }();
    (void)hooks;
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
    SetConsoleMode(output, s.outputMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING |
                               DISABLE_NEWLINE_AUTO_RETURN);
    // processed input: Ctrl-C reaches the control handler, as a signal would
    DWORD in =
        (s.inputMode | ENABLE_MOUSE_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS | ENABLE_PROCESSED_INPUT) &
        ~(ENABLE_QUICK_EDIT_MODE | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT);
    SetConsoleMode(input, in);
    // Wine's console hands the VT bytes on as they are, but counts each as a cell and breaks
    // the line at the buffer's width: a buffer too wide to reach keeps them whole.
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (underWine() && GetConsoleScreenBufferInfo(output, &info) &&
        SetConsoleScreenBufferSize(output, COORD{WineBufferColumns, info.dwSize.Y}))
        saved.bufferSize = info.dwSize;
    return true;
}

void noteLeaveBytes(const char* bytes) {
    std::lock_guard lock(restoring);
    std::strncpy(leaveBytes, bytes, sizeof leaveBytes - 1);
}

void restore() {
    std::lock_guard lock(restoring);
    if (!armed.exchange(false)) return;
    DWORD written = 0;
    WriteFile(saved.output, leaveBytes, static_cast<DWORD>(std::strlen(leaveBytes)), &written, nullptr);
    // keys typed for the drill are the drill's: none reaches the shell
    FlushConsoleInputBuffer(saved.input);
    SetConsoleMode(saved.input,
                   saved.inputMode | (saved.inputMode & ENABLE_QUICK_EDIT_MODE ? ENABLE_EXTENDED_FLAGS : 0));
    if (saved.bufferSize.X) SetConsoleScreenBufferSize(saved.output, saved.bufferSize);
    SetConsoleMode(saved.output, saved.outputMode);
    SetConsoleOutputCP(saved.outputCodePage);
    SetConsoleCP(saved.inputCodePage);
}

}  // namespace tvk::host::console_modes
