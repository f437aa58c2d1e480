"""Real terminal emulators on a private X display, driven by real key events.

Each Display is an Xvfb of its own (a free number chosen by Xvfb itself), so tests run
side by side with anyone else's. A Session starts one terminal (xterm or kitty) running
shell.py around tvk; keys go in through XTEST, press and release apart, as a keyboard
sends them. What the terminal shows is read from the terminal itself: kitty through its
remote control on a socket of the session's own, xterm through its output log.
"""

import ctypes
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

import pyte

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.join(HERE, "..", "..", "..", "samples")
KITTY_PROTOCOL = [0, 26, 0]  # the oldest kitty whose remote control we speak
FONT = "VL Gothic"
FONT_SIZE = 12


def _die_with_us():
    """Run in a child before exec: it gets SIGTERM when the test process dies, so a test
    killed at ctest's timeout leaves no server or terminal behind."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


# A bound, not a pause: kitty and xterm under Xvfb draw in software, and on two loaded cores
# a paste or a screen can take well over the 10-15 s they took before (seen under ctest -j15).
SLOW_TERMINAL = 60


def poll(predicate, timeout, what):
    """Waits for predicate() to be true (returning its value), or fails after timeout."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(0.02)


class Display:
    """An Xvfb of our own; closing it ends only that server."""

    def __init__(self, width=1280, height=800):
        read, write = os.pipe()
        self._log = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=self._log, preexec_fn=_die_with_us)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as r:
            while not number.endswith(b"\n"):
                chunk = r.read(1)
                if not chunk:
                    self.proc.wait()
                    self._log.seek(0)
                    raise RuntimeError("Xvfb did not start: " + self._log.read().decode(errors="replace"))
                number += chunk
        self.name = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.name)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, check=True).stdout

    def screenshot(self, path, window):
        """The window as on the screen: grabbed from the root window, since a grab of kitty's
        own window returns a frame seconds old."""
        geometry = dict(line.split("=") for line in self.xdotool("getwindowgeometry", "--shell", window).split())
        crop = f"{geometry['WIDTH']}x{geometry['HEIGHT']}+{geometry['X']}+{geometry['Y']}"
        subprocess.run(["import", "-window", "root", "-crop", crop, "+repage", path], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self._log.close()


class Session:
    """One terminal window running shell.py around tvk in a directory of its own."""

    def __init__(self, display, kind, tvk_args, files=("RENSYU00.TK",), env=None):
        self.display, self.kind = display, kind
        self.dir = tempfile.mkdtemp(prefix="tvk-real-")
        self.out = os.path.join(self.dir, "out")
        self.work = os.path.join(self.dir, "work")
        os.mkdir(self.out)
        os.mkdir(self.work)
        for name in files:
            shutil.copy(os.path.join(SAMPLES, name), self.work)
        tvk = os.environ["TVK_BIN"]
        inner = [sys.executable, os.path.join(HERE, "shell.py"), self.out, tvk, *tvk_args]
        term_env = dict(display.env)
        for k in ("LC_ALL", "LC_CTYPE", "TERM", "COLORTERM", "KITTY_WINDOW_ID", "KITTY_LISTEN_ON", "TMUX", "STY"):
            term_env.pop(k, None)
        term_env.update({"LANG": "C.UTF-8", "TVK_SOUND": "off"})
        term_env.update(env or {})
        self.log = os.path.join(self.dir, "xterm.log")
        self.socket = os.path.join(self.dir, "kitty.sock")
        if kind == "xterm":
            argv = ["xterm", "-geometry", "80x25+0+0", "-b", "0", "-fa", FONT, "-fs", str(FONT_SIZE),
                    "-xrm", "XTerm*allowWindowOps: false", "-l", "-lf", self.log, "-e", *inner]
        else:
            term_env["LIBGL_ALWAYS_SOFTWARE"] = "1"
            term_env["KITTY_CONFIG_DIRECTORY"] = os.path.join(self.dir, "kitty-config")
            argv = ["kitty", "--config", "NONE", "-o", "allow_remote_control=socket-only",
                    "--listen-on", "unix:" + self.socket,
                    "-o", f"font_family={FONT}", "-o", f"font_size={FONT_SIZE}",
                    "-o", "initial_window_width=80c", "-o", "initial_window_height=25c",
                    "-o", "remember_window_size=no", "-o", "placement_strategy=top-left",
                    "-o", "window_padding_width=0", "-o", "enable_audio_bell=no",
                    "-o", "cursor_blink_interval=0", *inner]
        self.term_env = term_env
        self.proc = subprocess.Popen(argv, cwd=self.work, env=term_env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True, preexec_fn=_die_with_us)
        try:
            self._open()
        except BaseException:
            self.close()
            raise

    def _open(self):
        poll(lambda: self._read("tty"), 30, f"{self.kind} to start its shell")
        self.window = poll(self._find_window, 10, f"the {self.kind} window").split()[0]
        self.display.xdotool("windowfocus", "--sync", self.window)
        # The pointer rests outside the window: no motion report ever comes unasked.
        self.display.xdotool("mousemove", "1270", "790")
        if self.kind == "kitty":
            poll(lambda: self._kitty_ready(), 20, "kitty's remote control")
        self._screen = pyte.Screen(80, 25)
        self._stream = pyte.ByteStream(self._screen)
        self._log_read = 0
        with open(os.path.join(self.out, "start"), "w"):
            pass

    # -- files ---------------------------------------------------------------------------
    def _read(self, name):
        try:
            with open(os.path.join(self.out, name)) as f:
                return f.read()
        except FileNotFoundError:
            return None

    def status(self, timeout=SLOW_TERMINAL):
        """tvk's exit status, once it has ended."""
        return int(poll(lambda: self._read("status"), timeout, "tvk to end"))

    def probe(self, timeout=SLOW_TERMINAL):
        """What the shell after tvk found waiting for it, and the modes the terminal reports."""
        with open(os.path.join(self.out, "go"), "w"):
            pass
        result = json.loads(poll(lambda: self._read("probe.json"), timeout, "the probe"))
        result["modes"] = {int(k): v for k, v in result["modes"].items()}
        return result

    def history(self):
        path = os.path.join(self.work, "drilllog.dat")
        if not os.path.exists(path):
            return []
        with open(path, "rb") as f:
            return f.read().split(b"\r\n")[:-1]

    # -- the window ----------------------------------------------------------------------
    def _find_window(self):
        try:
            return self.display.xdotool("search", "--onlyvisible", "--pid", str(self.proc.pid)).strip()
        except subprocess.CalledProcessError:
            return None

    def _kitty(self, cmd):
        """A remote-control command on kitty's socket, spoken directly: `kitty @` would start
        a client process of half a second for every look at the screen."""
        try:
            with socket.socket(socket.AF_UNIX) as c:
                c.settimeout(10)
                c.connect(self.socket)
                request = {"cmd": cmd, "version": KITTY_PROTOCOL, "payload": {}}
                c.sendall(b"\x1bP@kitty-cmd" + json.dumps(request).encode() + b"\x1b\\")
                reply = b""
                while not reply.endswith(b"\x1b\\"):
                    chunk = c.recv(65536)
                    if not chunk:
                        return None
                    reply += chunk
        except OSError:
            return None
        answer = json.loads(reply[len(b"\x1bP@kitty-cmd"):-2])
        return answer.get("data", "") if answer.get("ok") else None

    def _kitty_ready(self):
        return self._kitty("ls") is not None

    def lines(self):
        """The screen as the terminal holds it."""
        if self.kind == "kitty":
            text = self._kitty("get-text")
            return text.split("\n") if text is not None else []
        with open(self.log, "rb") as f:
            f.seek(self._log_read)
            data = f.read()
        self._log_read += len(data)
        self._stream.feed(data)
        return list(self._screen.display)

    def wait_text(self, text, timeout=SLOW_TERMINAL):
        try:
            poll(lambda: any(text in line for line in self.lines()), timeout, repr(text) + " on screen")
        except AssertionError as e:
            raise AssertionError(f"{e}; the {self.kind} screen:\n" + "\n".join(self.lines())) from None

    def screenshot(self, path):
        self.display.screenshot(path, self.window)

    # -- keys ----------------------------------------------------------------------------
    def press(self, key):
        self.display.xdotool("keydown", key)

    def release(self, key):
        self.display.xdotool("keyup", key)

    def tap(self, key, hold=0.08):
        """A key pressed, held a moment, released, as a finger does."""
        self.press(key)
        time.sleep(hold)
        self.release(key)

    def hold(self, key, seconds):
        self.tap(key, hold=seconds)

    def burst(self, keys, delay_ms=1):
        self.display.xdotool("key", "--delay", str(delay_ms), *keys)

    def paste(self, text):
        """Text written to the program in one go, as kitty writes a paste."""
        r = subprocess.run(["kitty", "@", "--to", "unix:" + self.socket, "send-text", "--stdin"],
                           input=text.encode(), env=self.term_env, capture_output=True, timeout=SLOW_TERMINAL)
        if r.returncode != 0:
            raise AssertionError("kitty @ send-text failed: " + r.stderr.decode(errors="replace"))

    def close(self):
        with open(os.path.join(self.out, "end"), "w"):
            pass
        if self.proc.poll() is None:
            try:
                self.proc.wait(3)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGTERM)
                try:
                    self.proc.wait(5)
                except subprocess.TimeoutExpired:
                    os.killpg(self.proc.pid, signal.SIGKILL)
                    self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)
