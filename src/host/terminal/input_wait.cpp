#include "host/terminal/input_wait.h"

#include <poll.h>
#if TVK_LINUX_CALLS
#include <sys/epoll.h>
#include <sys/prctl.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <initializer_list>

namespace tvk::host {

namespace {

#if TVK_LINUX_CALLS
// nullptr, waiting without end, for a negative timeout.
const timespec* timeoutSpec(std::int64_t micros, timespec& ts) {
    if (micros < 0) return nullptr;
    ts.tv_sec = static_cast<time_t>(micros / 1'000'000);
    ts.tv_nsec = static_cast<long>(micros % 1'000'000) * 1000;
    return &ts;
}
#endif

int pollFor(pollfd* fds, nfds_t count, std::int64_t micros) {
#if TVK_LINUX_CALLS
    timespec ts{};
    return ppoll(fds, count, timeoutSpec(micros, ts), nullptr);
#else
    // poll counts in milliseconds: rounded up, so that a wait never ends early and spins.
    return poll(fds, count, micros < 0 ? -1 : static_cast<int>((micros + 999) / 1000));
#endif
}

}  // namespace

// Sixty waits a second: an epoll set asks the terminal for readiness once, where ppoll would
// poll it anew on every wait, a sixth of what an idle frame costs.
InputWait::InputWait(int terminalFd, int signalFd) : terminal_(terminalFd), signals_(signalFd) {
#if TVK_LINUX_CALLS
    // A frame's wait ends at its microsecond: the kernel's default slack lets a timed wait run
    // up to 50 µs over, after the pause before the first question as after every frame.
    prctl(PR_SET_TIMERSLACK, 1UL);
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    if (epoll_ < 0) return;
    for (int fd : {terminal_, signals_}) {
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.fd = fd;
        if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e) != 0) {
            close(epoll_);
            epoll_ = -1;
            return;
        }
    }
#endif
}

InputWait::~InputWait() {
    if (epoll_ >= 0) close(epoll_);
}

InputWait::Ready InputWait::wait(std::int64_t timeout) {
    pollfd fds[2] = {{terminal_, POLLIN, 0}, {signals_, POLLIN, 0}};
    int ready = -1;
#if TVK_LINUX_CALLS
    if (epoll_ >= 0) {
        timespec ts{};
        epoll_event events[2];
        ready = epoll_pwait2(epoll_, events, 2, timeoutSpec(timeout, ts), nullptr);
        if (ready < 0 && errno == ENOSYS) {  // a kernel before 5.11
            close(epoll_);
            epoll_ = -1;
        }
        for (int i = 0; i < ready; ++i)
            fds[events[i].data.fd == terminal_ ? 0 : 1].revents =
                static_cast<short>(events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR));
    }
#endif
    if (epoll_ < 0) ready = pollFor(fds, 2, timeout);
    Ready r;
    if (ready <= 0) return r;
    r.signal = (fds[1].revents & POLLIN) != 0;
    r.input = (fds[0].revents & POLLIN) != 0;
    r.hangUp = !r.input && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    return r;
}

}  // namespace tvk::host
