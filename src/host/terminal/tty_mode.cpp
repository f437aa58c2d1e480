#include "host/terminal/tty_mode.h"

#include <unistd.h>

#include <cerrno>

#include "host/terminal/restore.h"

namespace tvk::host {

bool TtyMode::open(int fd) {
    if (!isatty(fd) || tcgetattr(fd, &saved_) != 0) return false;
    fd_ = fd;
    return true;
}

void TtyMode::enterRaw() {
    if (fd_ < 0) return;
    termios t = saved_;
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    // NOFLSH: an interrupt byte would otherwise throw away output not yet read by the
    // terminal, the restore of mouse reporting included; unread input is discarded at the end.
    t.c_lflag |= ISIG | NOFLSH;
    // CR stays CR (Enter is 13 to DOS); all eight bits; no XON/XOFF freezing the screen
    t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP | IXON);
    t.c_cc[VMIN] = 0;  // reads return what is there; waits happen in poll()
    t.c_cc[VTIME] = 0;
    terminal_restore::arm(fd_, saved_);
    tcsetattr(fd_, TCSANOW, &t);
    raw_ = true;
}

void TtyMode::restore() {
    if (fd_ < 0 || !raw_) return;
    // what was typed for tvk and not read is no command for the shell
    while (tcsetattr(fd_, TCSAFLUSH, &saved_) != 0 && errno == EINTR) {}
    terminal_restore::disarm();
    raw_ = false;
}

}  // namespace tvk::host
