#pragma once
// Waits until the terminal or the signal pipe has something, or a timeout passes: with an
// epoll set on Linux (TVK_LINUX_CALLS), with poll elsewhere and on kernels without
// epoll_pwait2.
#include <cstdint>

namespace tvk::host {

class InputWait {
public:
    InputWait(int terminalFd, int signalFd);
    ~InputWait();
    InputWait(const InputWait&) = delete;
    InputWait& operator=(const InputWait&) = delete;

    struct Ready {
        bool signal = false;  // the signal pipe has something
        bool input = false;  // the terminal has bytes
        bool hangUp = false;  // the terminal is gone (without bytes)
    };
    // -1: until something comes. Never ends early by rounding.
    Ready wait(std::int64_t timeoutMicros);

private:
    int terminal_, signals_;
    int epoll_ = -1;  // -1: poll instead
};

}  // namespace tvk::host
