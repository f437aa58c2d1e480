#pragma once
// Signals while tvk runs. Handlers only note the signal on a pipe that the input wait also
// watches; the work happens in the program's own flow. Crashes restore the terminal in the
// handler, then take their default action.
#include <csignal>
#include <vector>

namespace tvk::host {

class SignalWatch {
public:
    // SIGINT, SIGTERM, SIGHUP, SIGQUIT end the program; a second one before the first is
    // handled ends it at once from the handler.
    static constexpr int Ending[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    static constexpr int Noted[] = {SIGTSTP, SIGCONT, SIGWINCH};
    static constexpr int Fatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

    SignalWatch();
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    int fd() const;  // readable when a signal has come
    std::vector<int> take();  // the signals since the last take, in order
    // Stops the process as SIGTSTP would have, returning when it is continued.
    void stopSelf();

private:
    struct sigaction old_[32]{};
};

}  // namespace tvk::host
