"""A program in a pseudo-terminal, seen through pyte, a real VT emulator.

pyte draws the screen; this class plays the rest of the terminal: it answers the device
attribute query (through pyte), the kitty keyboard protocol (optionally) and the
synchronized-output mode query, which pyte does not know and would otherwise print.
"""

import fcntl
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import termios
import time

import pyte


def program(name):
    """Path of a built program: TVK_BIN for tvk, TVK_TERM_DEMO for the test program."""
    path = os.environ.get(name)
    if not path:
        raise RuntimeError(f"{name} is not set")
    return path


NOBODY = 65534


def as_nobody():
    """The argv prefix that runs a program as another user, for tests of what a file's mode
    forbids (root reads and writes whatever the mode says): [] when not root, None where it
    cannot be done."""
    if os.geteuid() != 0:
        return []
    if shutil.which("setpriv"):
        return ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"]
    return None


def stty_g(fd):
    return subprocess.run(["stty", "-g"], stdin=fd, capture_output=True, text=True, check=True).stdout.strip()


# As a shell with job control runs a program: in a process group of its own, in the
# foreground, so that Ctrl-Z really stops it (a group without such a parent is orphaned
# and the kernel ignores stop signals for it). Prints the program's pid on stderr.
_SHELL = """
import os, signal, sys
signal.signal(signal.SIGTTOU, signal.SIG_IGN)
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    os.tcsetpgrp(0, os.getpgrp())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    os.execvp(sys.argv[1], sys.argv[1:])
try:
    os.setpgid(pid, pid)
except PermissionError:  # the child has set it and run the program already
    pass
print(pid, file=sys.stderr, flush=True)
while True:
    _, status = os.waitpid(pid, os.WUNTRACED | os.WCONTINUED)
    if os.WIFEXITED(status):
        sys.exit(os.WEXITSTATUS(status))
    if os.WIFSIGNALED(status):
        sys.exit(128 + os.WTERMSIG(status))
"""


class _Screen(pyte.Screen):
    def __init__(self, owner, cols, rows):
        super().__init__(cols, rows)
        self._owner = owner

    def write_process_input(self, data):
        if not self._owner.answer_attributes:
            return
        reply = data.encode()
        if self._owner.cursor_reports and reply.endswith(b"R"):
            for i, chunk in enumerate(self._owner.cursor_reports(reply)):
                if i:
                    time.sleep(0.01)  # a read of its own
                self._owner.send(chunk)
        else:
            self._owner.send(reply)


_QUERY = re.compile(rb"\x1b\[(\?u|>(\d*)u|<(\d*)u|=(\d*)(?:;(\d*))?u|\?2026\$p)")
_INCOMPLETE = re.compile(rb"\x1b(\[[0-?]*[ -/]*)?$")
_MODE = re.compile(rb"\x1b\[\?([\d;]+)([hl])")
_SGR = re.compile(rb"\x1b\[[\d;]*m")


class Terminal:
    def __init__(self, argv, rows=25, cols=80, env=None, kitty=False, sync=True,
                 answer_attributes=True, cwd=None, job_control=False, cursor_reports=None):
        """cursor_reports: given pyte's reply to a cursor-position query, the pieces to send
        instead (a terminal that answers oddly)."""
        self.rows, self.cols = rows, cols
        self.cursor_reports = cursor_reports
        self.kitty, self.sync, self.answer_attributes = kitty, sync, answer_attributes
        # kitty: True speaks the whole keyboard protocol; a number, only those of its flags
        self.kitty_takes = 31 if kitty is True else int(kitty or 0)
        self.kitty_stack = []
        self.modes = {}          # DEC private modes as last set by the program
        self.raw = bytearray()   # everything the program wrote
        self._pending = b""
        self.screen = _Screen(self, cols, rows)
        self.stream = pyte.ByteStream(self.screen)
        self.master, self.slave = os.openpty()
        self.resize(rows, cols, notify=False)
        self.settings_before = stty_g(self.slave)
        full_env = dict(os.environ)
        full_env.pop("LC_ALL", None)
        # the terminal's own colours, which pyte names; the DOS palette has tests of its own
        full_env.update({"LANG": "C.UTF-8", "TERM": "xterm-256color", "TVK_SOUND": "off", "TVK_COLORS": "terminal"})
        full_env.update(env or {})

        def controlling_tty():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        if job_control:
            argv = [sys.executable, "-c", _SHELL, *argv]
        self.proc = subprocess.Popen(argv, stdin=self.slave, stdout=self.slave, stderr=subprocess.PIPE,
                                     preexec_fn=controlling_tty, env=full_env, cwd=cwd)
        self.pid = self.proc.pid
        if job_control:
            self.pid = int(self.proc.stderr.readline())
        self.status = None

    # -- the terminal side -------------------------------------------------------------
    def resize(self, rows, cols, notify=True):
        self.rows, self.cols = rows, cols
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        self.screen.resize(rows, cols)  # the kernel sends SIGWINCH to the program

    def send(self, data):
        if isinstance(data, str):
            data = data.encode()
        os.write(self.master, data)

    def _answer(self, m):
        seq = m.group(0)
        if seq == b"\x1b[?u":
            if self.kitty:
                self.send(b"\x1b[?%du" % (self.kitty_stack[-1] if self.kitty_stack else 0))
        elif seq.startswith(b"\x1b[>"):
            self.kitty_stack.append(int(m.group(2) or 0) & self.kitty_takes)
        elif seq.startswith(b"\x1b[<"):
            for _ in range(int(m.group(3) or 1)):
                if self.kitty_stack:
                    self.kitty_stack.pop()
        elif seq.startswith(b"\x1b[="):
            if self.kitty_stack:
                self.kitty_stack[-1] = int(m.group(4) or 0) & self.kitty_takes
        else:
            self.send(b"\x1b[?2026;%d$y" % (2 if self.sync else 0))
        return b""

    def _feed(self, data):
        self.raw += data
        buf = self._pending + data
        m = _INCOMPLETE.search(buf)
        if m:
            buf, self._pending = buf[:m.start()], buf[m.start():]
        else:
            self._pending = b""
        for mode in _MODE.finditer(buf):
            for n in mode.group(1).split(b";"):
                self.modes[int(n)] = mode.group(2) == b"h"
        self.stream.feed(_QUERY.sub(self._answer, buf))

    def pump(self, timeout=0.05):
        """Reads what the program wrote within timeout; returns the number of bytes."""
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return 0
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return 0
        self._feed(data)
        return len(data)

    def wait_for(self, predicate, timeout=5.0, what="condition"):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.pump(0.01)
            if predicate():
                return
            if self.proc.poll() is not None:
                self.pump(0.1)
                if predicate():
                    return
                break
        raise AssertionError(f"timed out waiting for {what}; screen:\n" + "\n".join(self.lines()))

    def wait_text(self, text, timeout=5.0):
        self.wait_for(lambda: any(text in line for line in self.lines()), timeout, repr(text))

    def quiet(self, seconds=0.3, limit=2.0):
        """Reads until the program has written nothing for this long, or for at most `limit`
        seconds where something on screen blinks."""
        end = time.monotonic() + limit
        while self.pump(seconds) and time.monotonic() < end:
            pass

    def finish(self, timeout=10.0):
        """Waits for the program to end, reading its output; returns its exit status."""
        end = time.monotonic() + timeout
        while self.proc.poll() is None and time.monotonic() < end:
            self.pump(0.02)
        if self.proc.poll() is None:
            self.proc.kill()
            raise AssertionError("the program did not end")
        while self.pump(0.05):
            pass
        self.status = self.proc.returncode
        self.stderr = self.proc.stderr.read().decode(errors="replace")
        self.settings_after = stty_g(self.slave)
        return self.status

    def left_for_shell(self):
        """The input the program left unread: what the shell would read next."""
        attrs = termios.tcgetattr(self.slave)
        raw = [*attrs[:6], list(attrs[6])]
        raw[3] &= ~(termios.ICANON | termios.ECHO)
        raw[6][termios.VMIN], raw[6][termios.VTIME] = 0, 0
        termios.tcsetattr(self.slave, termios.TCSANOW, raw)
        try:
            return os.read(self.slave, 65536)
        finally:
            termios.tcsetattr(self.slave, termios.TCSANOW, attrs)

    def kill(self, sig):
        os.kill(self.pid, sig)

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.proc.stderr.close()
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # -- what a person sees -----------------------------------------------------------
    def lines(self):
        return self.screen.display

    def cell(self, row, col):
        return self.screen.buffer[row][col]

    def row_cells(self, row, start, count):
        return [self.screen.buffer[row][c].data for c in range(start, start + count)]

    def stopped(self):
        with open(f"/proc/{self.pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "T"

    def handed_back(self):
        """What must hold of the terminal after any way out of the program."""
        problems = []
        if self.settings_after != self.settings_before:
            problems.append(f"settings {self.settings_after} != {self.settings_before}")
        for mode in (1000, 1003, 1006, 2026):
            if self.modes.get(mode):
                problems.append(f"mode {mode} left on")
        if self.modes.get(25) is False or self.screen.cursor.hidden:
            problems.append("cursor left hidden")
        if self.kitty_stack:
            problems.append(f"kitty flags left pushed: {self.kitty_stack}")
        sgrs = _SGR.findall(bytes(self.raw))
        if sgrs and sgrs[-1] not in (b"\x1b[0m", b"\x1b[m"):
            problems.append(f"colours left at {sgrs[-1]!r}")
        return problems


def run_without_terminal(argv):
    return subprocess.run(argv, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=10)


__all__ = ["Terminal", "program", "run_without_terminal", "signal"]
