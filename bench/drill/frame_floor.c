/* The least a program that ticks at 60 Hz can cost while it waits: nothing but a wait for each
 * 1/60 s boundary of the monotonic clock, woken early by its terminal or a signal pipe, as tvk
 * waited at a question before it learned to sleep there. The bench runs it beside tvk for the
 * same seconds, so the figures share one machine and one load. Runs until it is ended. */
#define _GNU_SOURCE
#include <sys/epoll.h>
#include <time.h>
#include <unistd.h>

static long long now_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

int main(void) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return 1;
    int ep = epoll_create1(EPOLL_CLOEXEC);
    if (ep < 0) return 1;
    int fds[2] = {STDIN_FILENO, pipe_fds[0]};
    for (int i = 0; i < 2; ++i) {
        struct epoll_event e = {.events = EPOLLIN, .data.fd = fds[i]};
        if (epoll_ctl(ep, EPOLL_CTL_ADD, fds[i], &e) != 0) return 1;
    }
    for (;;) {
        long long frame = now_us() * 60 / 1000000;
        long long left = ((frame + 1) * 1000000 + 59) / 60 - now_us();
        if (left < 0) left = 0;
        struct timespec ts = {left / 1000000, (left % 1000000) * 1000};
        struct epoll_event out[2];
        int n = epoll_pwait2(ep, out, 2, &ts, NULL);
        for (int i = 0; i < n; ++i) {
            char buf[256];
            if (read(out[i].data.fd, buf, sizeof buf) <= 0 && out[i].data.fd == STDIN_FILENO) return 0;
        }
    }
}
