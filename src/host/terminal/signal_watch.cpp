#include "host/terminal/signal_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/terminal/restore.h"

namespace tvk::host {

namespace {

int pipeFds[2] = {-1, -1};
volatile sig_atomic_t endingPending = 0;

void note(int sig) {
    int savedErrno = errno;
    unsigned char b = static_cast<unsigned char>(sig);
    (void)!write(pipeFds[1], &b, 1);
    errno = savedErrno;
}

void onEnding(int sig) {
    if (endingPending) {  // the program did not get to the first one: leave now
        terminal_restore::restoreNow();
        _exit(128 + sig);
    }
    endingPending = 1;
    note(sig);
}

void onFatal(int sig) {
    terminal_restore::restoreNow();
    signal(sig, SIG_DFL);
    raise(sig);  // delivered with the default action when the handler returns
}

template <std::size_t N>
void install(const int (&sigs)[N], void (*handler)(int), struct sigaction* old) {
    for (int sig : sigs) {
        struct sigaction sa {};
        sa.sa_handler = handler;
        // An ending signal inside a handler would find the restore under way, take it as
        // done and leave at once: Ctrl-\ in a burst of Ctrl-C left the terminal raw.
        sigemptyset(&sa.sa_mask);
        for (int ending : SignalWatch::Ending) sigaddset(&sa.sa_mask, ending);
        sa.sa_flags = SA_RESTART;
        sigaction(sig, &sa, &old[sig]);
    }
}

template <std::size_t N>
void uninstall(const int (&sigs)[N], struct sigaction* old) {
    for (int sig : sigs) sigaction(sig, &old[sig], nullptr);
}

bool openPipe(int (&fds)[2]) {
#if TVK_LINUX_CALLS
    return pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0;
#else
    if (pipe(fds) != 0) return false;
    for (int fd : fds) {
        if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0 || fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) {
            close(fds[0]);
            close(fds[1]);
            return false;
        }
    }
    return true;
#endif
}

}  // namespace

SignalWatch::SignalWatch() {
    if (!openPipe(pipeFds)) pipeFds[0] = pipeFds[1] = -1;
    endingPending = 0;
    install(Ending, onEnding, old_);
    install(Noted, note, old_);
    install(Fatal, onFatal, old_);
}

SignalWatch::~SignalWatch() {
    uninstall(Fatal, old_);
    uninstall(Noted, old_);
    uninstall(Ending, old_);
    for (int& fd : pipeFds) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

int SignalWatch::fd() const { return pipeFds[0]; }

std::vector<int> SignalWatch::take() {
    std::vector<int> sigs;
    unsigned char buf[64];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0)
        for (ssize_t i = 0; i < n; ++i) sigs.push_back(buf[i]);
    return sigs;
}

void SignalWatch::stopSelf() {
    struct sigaction dfl {
    }, ours{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &ours);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace tvk::host
