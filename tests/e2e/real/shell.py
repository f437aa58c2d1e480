"""What runs inside the real terminal: a small job-control shell around one program.

Usage: shell.py OUT-DIR PROGRAM ARGS...

Waits for OUT-DIR/start, runs the program in a process group of its own in the
foreground (so that Ctrl-C and Ctrl-\\ reach only the program, as under an interactive
shell), writes its exit status to OUT-DIR/status, then waits for OUT-DIR/go and plays
the shell that comes next: it reads, in raw mode, whatever the terminal has for it,
asks the terminal which mouse modes and kitty keyboard flags are still on, and writes
the lot to OUT-DIR/probe.json. Then it waits for OUT-DIR/end, so that the window stays
for a last look.
"""

import json
import os
import re
import select
import signal
import sys
import termios
import time

# DECRQM for the three mouse modes and the text cursor, the kitty keyboard flags, then device
# attributes, which every terminal answers last.
QUERIES = b"\x1b[?1000$p\x1b[?1003$p\x1b[?1006$p\x1b[?25$p\x1b[?u\x1b[c"
MODE_REPLY = re.compile(rb"\x1b\[\?(\d+);(\d+)\$y")
KITTY_REPLY = re.compile(rb"\x1b\[\?(\d+)u")
ATTRIBUTES_REPLY = re.compile(rb"\x1b\[\?[\d;]*c")
WAIT_LIMIT = 120.0


def write_file(out, name, text):
    tmp = os.path.join(out, name + ".tmp")
    with open(tmp, "w") as f:
        f.write(text)
    os.replace(tmp, os.path.join(out, name))


def wait_file(out, name):
    end = time.monotonic() + WAIT_LIMIT
    while not os.path.exists(os.path.join(out, name)):
        if time.monotonic() > end:
            sys.exit(f"shell.py: no {name} came")
        time.sleep(0.01)


def run_in_foreground(argv):
    pid = os.fork()
    if pid == 0:
        os.setpgid(0, 0)
        os.tcsetpgrp(0, os.getpgrp())
        for sig in (signal.SIGINT, signal.SIGQUIT, signal.SIGTTOU):
            signal.signal(sig, signal.SIG_DFL)
        try:
            os.execvp(argv[0], argv)
        finally:
            os._exit(127)
    try:
        os.setpgid(pid, pid)
    except OSError:
        pass  # the child has exec'd already, having done it itself
    _, status = os.waitpid(pid, 0)
    os.tcsetpgrp(0, os.getpgrp())
    return os.waitstatus_to_exitcode(status) if not os.WIFSIGNALED(status) else 128 + os.WTERMSIG(status)


def probe(settings_before):
    """Reads what is waiting for the shell and asks for the modes, in raw mode."""
    fd = 0
    saved = termios.tcgetattr(fd)
    settings_kept = saved == settings_before
    raw = termios.tcgetattr(fd)
    raw[0] &= ~(termios.ICRNL | termios.IXON | termios.ISTRIP)
    raw[3] &= ~(termios.ICANON | termios.ECHO | termios.ISIG | termios.IEXTEN)
    raw[6][termios.VMIN], raw[6][termios.VTIME] = 0, 0
    termios.tcsetattr(fd, termios.TCSANOW, raw)
    got = b""
    try:
        for _ in range(3):  # a query can be lost to a last interrupt's flush
            os.write(1, QUERIES)
            end = time.monotonic() + 3.0
            while not ATTRIBUTES_REPLY.search(got) and time.monotonic() < end:
                if select.select([fd], [], [], 0.05)[0]:
                    got += os.read(fd, 4096)
            if ATTRIBUTES_REPLY.search(got):
                break
    finally:
        termios.tcsetattr(fd, termios.TCSANOW, saved)
    modes = {int(m.group(1)): int(m.group(2)) for m in MODE_REPLY.finditer(got)}
    kitty = [int(m.group(1)) for m in KITTY_REPLY.finditer(got)]
    stray = ATTRIBUTES_REPLY.sub(b"", KITTY_REPLY.sub(b"", MODE_REPLY.sub(b"", got)))
    return {
        "answered": bool(ATTRIBUTES_REPLY.search(got)),
        "modes": modes,
        "kitty_flags": kitty[-1] if kitty else None,
        "stray": stray.decode("latin-1"),
        "settings_kept": settings_kept,
    }


def main():
    out, argv = sys.argv[1], sys.argv[2:]
    for sig in (signal.SIGINT, signal.SIGQUIT, signal.SIGTTOU):
        signal.signal(sig, signal.SIG_IGN)
    write_file(out, "tty", os.ttyname(0))
    wait_file(out, "start")
    settings = termios.tcgetattr(0)
    status = run_in_foreground(argv)
    write_file(out, "status", str(status))
    wait_file(out, "go")
    write_file(out, "probe.json", json.dumps(probe(settings)))
    wait_file(out, "end")


if __name__ == "__main__":
    main()
