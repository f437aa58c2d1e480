#include "host/console/console_ctrl.h"

#include <atomic>

namespace tvk::host::console_ctrl {

namespace {
constexpr int SigHup = 1, SigInt = 2, SigQuit = 3, SigTerm = 15;
// The system ends the process a few seconds after a close; the record and the restore take
// far less.
constexpr DWORD CloseWaitMillis = 4000;

std::atomic<int> first{0};
HANDLE arrived = nullptr;
HANDLE finished = nullptr;

BOOL WINAPI onCtrl(DWORD type) {
    int sig = signalFor(type);
    if (sig == 0) return FALSE;
    int none = 0;
    first.compare_exchange_strong(none, sig);
    SetEvent(arrived);
    // After a close, logoff or shutdown the process ends as soon as this returns.
    if (sig != SigInt && sig != SigQuit) WaitForSingleObject(finished, CloseWaitMillis);
    return TRUE;
}
}  // namespace

int signalFor(DWORD ctrlType) {
    switch (ctrlType) {
    case CTRL_C_EVENT: return SigInt;
    case CTRL_BREAK_EVENT: return SigQuit;  // the terminal's other interrupt key, Ctrl-\ there
    case CTRL_CLOSE_EVENT: return SigHup;  // the terminal went away
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: return SigTerm;
    default: return 0;
    }
}

HANDLE watch() {
    if (!arrived) {
        arrived = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        SetConsoleCtrlHandler(onCtrl, TRUE);
    }
    return arrived;
}

int taken() { return first.load(); }

void done() {
    if (finished) SetEvent(finished);
}

}  // namespace tvk::host::console_ctrl
