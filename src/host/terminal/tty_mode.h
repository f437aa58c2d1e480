#pragma once
// The terminal line settings: raw input while tvk runs, the user's settings back after.
#include <termios.h>

namespace tvk::host {

class TtyMode {
public:
    // Records the settings of fd; false when fd is not a terminal.
    bool open(int fd);
    ~TtyMode() { restore(); }

    // No echo and no line editing, bytes as they come; Ctrl-C and Ctrl-Z still signal, and
    // never flush the output.
    void enterRaw();
    // The settings from before; the output written so far goes out first, unread input is
    // discarded.
    void restore();
    bool raw() const { return raw_; }

private:
    int fd_ = -1;
    termios saved_{};
    bool raw_ = false;
};

}  // namespace tvk::host
