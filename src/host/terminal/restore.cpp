/*
 * Keeps what must be undone in globals that need no allocation or lock, so a signal handler can
 * read them. setModes and noteLastRow record changes as they happen, and arm supplies the settings
 * to return to. leaveModes for an ordinary exit and restoreNow for handlers both take their bytes
 * from leaveBytes.
 */
#include "host/terminal/restore.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace tvk::host::terminal_restore {

namespace {

volatile sig_atomic_t isArmed = 0;
volatile sig_atomic_t modesOn[ModeCount] = {};
volatile sig_atomic_t lastRow = -2;
int ttyFd = -1;
int outFd = STDOUT_FILENO;
termios savedSettings{};

struct Buf {
    char* p;
    std::size_t size, used = 0;
    // Text that does not fit is cut, and one byte stays free for leaveBytes' closing NUL.
    void add(const char* s) {
        while (*s && used + 1 < size) p[used++] = *s++;
    }
    void addNum(int n) {
        char digits[12];
        int k = 0;
        do {
            digits[k++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n > 0 && k < 11);
        while (k > 0 && used + 1 < size) p[used++] = digits[--k];
    }
};

}  // namespace

void writeTo(int fd) { outFd = fd; }

void arm(int fd, const termios& saved) {
    ttyFd = fd;
    savedSettings = saved;
    // Raised after the descriptor and settings are stored, because restoreNow relies on both once
    // it sees the flag.
    isArmed = 1;
}

void disarm() { isArmed = 0; }
bool armed() { return isArmed != 0; }

std::string setModes(const ModeSet& modes, bool again) {
    for (std::size_t i = 0; i < ModeCount; ++i)
        if (modes.on[i]) modesOn[i] = 1;
    return modeOnBytes(modes, again);
}

bool modeOn(Mode m) { return modesOn[static_cast<std::size_t>(m)] != 0; }

void noteLastRow(int row) { lastRow = row; }

std::size_t leaveBytes(char* buf, std::size_t size) {
    if (size == 0) return 0;
    Buf b{buf, size};
    for (std::size_t i = 0; i < ModeCount; ++i)
        if (modesOn[i]) b.add(Modes[i].off);
    b.add("\x1b[0m");
    int row = lastRow;
    if (row >= 0) {
        b.add("\x1b[");
        // Rows count from 0 here but from 1 in the escape sequence: row 23 gives "24", and the
        // line feed then moves below it.
        b.addNum(row + 1);
        b.add("H\r\n");
    } else if (row == -1) {
        b.add("\x1b[H");
    }
    if (row >= -1) b.add("\x1b[J");  // the blank rows below, painted black, are the shell's again
    b.add("\x1b[?25h");
    buf[b.used] = '\0';
    return b.used;
}

std::string leaveModes() {
    char buf[LeaveBytesMax];
    std::string out(buf, leaveBytes(buf, sizeof buf));
    for (auto& on : modesOn) on = 0;
    return out;
}

void restoreNow() {
    if (!isArmed) return;
    // Cleared first, so a later call from an exit path does nothing.
    isArmed = 0;
    int savedErrno = errno;
    char buf[LeaveBytesMax];
    std::size_t n = leaveBytes(buf, sizeof buf);
    for (std::size_t done = 0; done < n;) {
        ssize_t w = write(outFd, buf + done, n - done);
        if (w > 0) done += static_cast<std::size_t>(w);
        else if (!(w < 0 && errno == EINTR)) break;
    }
    tcflush(ttyFd, TCIFLUSH);
    tcsetattr(ttyFd, TCSANOW, &savedSettings);
    errno = savedErrno;
}

}  // namespace tvk::host::terminal_restore
