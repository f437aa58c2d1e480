#!/usr/bin/env python3
"""Figures of the real tvk in a pseudo-terminal: key-to-screen latency and the pauses on both
machine forms, wake-ups and CPU at a question (beside vim, less and a bare 60 Hz
loop), bytes per pick against a full redraw, start-up time and peak memory.
Prints a Markdown table and writes it to bench/drill/results.md.

Usage: bench/drill/bench.py TVK [--picks N] [--picks98 N] [--idle SECONDS] [--starts N] [--seed N]
       [--out FILE]
Needs a python3 that can import pyte (Debian's /usr/bin/python3 with python3-pyte), GNU time
(/usr/bin/time), vim and less. bench/drill/run.sh sees to these.

Timing is taken on raw reads of the pseudo-terminal's master side: each chunk is stamped on
the monotonic clock as soon as read() returns, before pyte (used only to recognise what is on
the screen) looks at it.
"""

import argparse
import fcntl
import gc
import os
import random
import re
import select
import shutil
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time

import pyte

FRAME_S = 1 / 60
WARMUP_PAIRS = 4  # the first picks beside the echo, left out: pages and caches still coming in
ROWS, COLS = 25, 80
FACE_ROW, FACE_COL = 4, 54      # "\e[5;55H"
PROMPT_ROW, PROMPT_COL = 23, 45
ECHO_COL = PROMPT_COL + 10      # "          %c            "
MARGIN = 10                     # every text line of the drill below is shorter than 65 bytes
WRONG, RIGHT = "(*_*)", "(^_^)"
MOUSE_ON = b"\x1b[?1000h\x1b[?1003h\x1b[?1006h"

# -- the drill --------------------------------------------------------------------------------

WORDS = [("山", "やま"), ("川", "かわ"), ("海", "うみ"), ("空", "そら"), ("花", "はな"), ("雨", "あめ"),
         ("雪", "ゆき"), ("星", "ほし"), ("森", "もり"), ("石", "いし"), ("犬", "いぬ"), ("鳥", "とり"),
         ("虫", "むし"), ("耳", "みみ"), ("口", "くち"), ("足", "あし"), ("首", "くび"), ("肩", "かた"),
         ("春", "はる"), ("夏", "なつ"), ("秋", "あき"), ("冬", "ふゆ"), ("朝", "あさ"), ("昼", "ひる"),
         ("夜", "よる"), ("北", "きた"), ("西", "にし"), ("町", "まち"), ("村", "むら"), ("道", "みち"),
         ("橋", "はし"), ("池", "いけ"), ("島", "しま"), ("岩", "いわ"), ("谷", "たに"), ("坂", "さか"),
         ("草", "くさ"), ("松", "まつ"), ("米", "こめ"), ("豆", "まめ")]
LINES_PER_QUESTION, BLANKS_PER_LINE = 3, 2


def make_drill(questions, rng):
    """Shift-JIS text of a drill and, per question, its blanks as (row, col, answer key)."""
    out = ["// tvk bench drill", "/T読みを選んで、空所を埋めなさい。", "読みのドリル（ベンチマーク用）", "BENCH"]
    layout = []
    for q in range(questions):
        words = [WORDS[(5 * q + i) % len(WORDS)] for i in range(5)]
        order = list(range(5))
        rng.shuffle(order)  # choice i shows the reading of words[order[i]]
        blanks, answers = [], []
        for j in range(LINES_PER_QUESTION):
            ks = [(BLANKS_PER_LINE * j + b) % 5 for b in range(BLANKS_PER_LINE)]
            text = "、".join(f"「{words[k][0]}」の読みは ____" for k in ks) + " です。"
            raw = text.encode("cp932")
            assert len(raw) + 1 < 65, text
            out.append(text)
            start = 0
            for k in ks:
                at = raw.index(b"____", start)
                start = at + 4
                key = str(order.index(k) + 1)
                blanks.append((2 * j + 5, MARGIN + at, key))
                answers.append(key)
        out.append("#" + "#".join(words[order[i]][1] for i in range(5)))
        out.append(" ".join(answers))
        layout.append(blanks)
    return ("\r\n".join(out) + "\r\n").encode("cp932"), layout


# -- the terminal -----------------------------------------------------------------------------

_STRIP = re.compile(rb"\x1b\[(\?u|>\d*u|<\d*u|=\d*(;\d*)?u|\?2026\$p)")


def boundary_ns(t_ns):
    """The first microsecond of the drill's next frame after t_ns, as the emulated PC counts it."""
    us = t_ns // 1000
    n = us * 60 // 1_000_000
    return ((n + 1) * 1_000_000 + 59) // 60 * 1000


def frame_start_ns(n):
    return (n * 1_000_000 + 59) // 60 * 1000


def frame_of(t_ns):
    return (t_ns // 1000) * 60 // 1_000_000


class Pty:
    """A program on a pseudo-terminal of 80 x 25, seen through pyte, playing a terminal that
    answers the device attribute and synchronized-output queries."""

    def __init__(self, argv, cwd, env, record=False, sync=True, model=True, cpus=None):
        self.answers = ((b"\x1b[c", b"\x1b[?62;22c"), (b"\x1b[?2026$p", b"\x1b[?2026;%d$y" % (2 if sync else 0)))
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        self.screen = pyte.Screen(COLS, ROWS)
        self.stream = pyte.ByteStream(self.screen)
        self.raw = bytearray()
        self.reads = 0
        self.model = model  # pyte follows the screen; not for programs whose output it cannot take
        self.chunks = [] if record else None
        self.rusage = None
        self.status = None
        r, w = os.pipe()
        pid = os.fork()
        if pid == 0:
            try:
                os.close(r)
                os.close(self.master)
                os.setsid()
                fcntl.ioctl(self.slave, termios.TIOCSCTTY, 0)
                os.dup2(self.slave, 0)
                os.dup2(self.slave, 1)
                null = os.open(os.devnull, os.O_WRONLY)
                os.dup2(null, 2)
                os.chdir(cwd)
                if cpus:
                    os.sched_setaffinity(0, cpus)
                os.write(w, b"%d" % time.monotonic_ns())  # the pipe closes on exec
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        os.close(w)
        self.pid = pid
        stamp = b""
        while True:
            piece = os.read(r, 64)
            if not piece:
                break
            stamp += piece
        os.close(r)
        self.t_exec = int(stamp)

    def read(self, timeout):
        """One read of what the program wrote; its time stamp, or None when nothing came."""
        ready, _, _ = select.select([self.master], [], [], max(timeout, 0))
        if not ready:
            return None
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return None
        t = time.monotonic_ns()
        self.reads += 1
        if self.chunks is not None:
            self.chunks.append((t, data))
        seen = len(self.raw)
        self.raw += data
        for query, answer in self.answers:
            at = max(0, seen - len(query) + 1)
            while (at := self.raw.find(query, at)) >= 0:
                os.write(self.master, answer)
                at += len(query)
        if self.model:
            self.stream.feed(_STRIP.sub(b"", data))
        return t

    def wait(self, predicate, timeout=3.0, what="state"):
        """Reads until predicate() holds; the time stamp of the read that made it so."""
        end = time.monotonic() + timeout
        while True:
            left = end - time.monotonic()
            if left <= 0:
                raise RuntimeError(f"timed out waiting for {what}; screen:\n" + "\n".join(self.screen.display))
            t = self.read(left)
            if t is not None and predicate():
                return t

    def quiet(self, seconds):
        while self.read(seconds) is not None:
            pass

    def send(self, data):
        t = time.monotonic_ns()
        os.write(self.master, data)
        return t

    def text(self, row, col, n):
        line = self.screen.buffer[row]
        return "".join(line[c].data for c in range(col, col + n))

    def finish(self, timeout=5.0):
        """Waits for the program to end, reading on; keeps its exit status and resource use."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            pid, status, usage = os.wait4(self.pid, os.WNOHANG)
            if pid:
                self.status, self.rusage = os.waitstatus_to_exitcode(status), usage
                break
            self.read(0.02)
        else:
            os.kill(self.pid, signal.SIGKILL)
            _, status, self.rusage = os.wait4(self.pid, 0)
            self.status = os.waitstatus_to_exitcode(status)
        self.quiet(0.05)
        self.close()
        return self.status

    def close(self):
        """Ends the program if it still runs, and lets go of the terminal."""
        if self.status is None:
            os.kill(self.pid, signal.SIGKILL)
            _, status, self.rusage = os.wait4(self.pid, 0)
            self.status = os.waitstatus_to_exitcode(status)
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass


def sched(pid):
    """CPU time (ns), from the scheduler's own account, and the times the process went to
    sleep of its own accord (each one a wake-up later), summed over its threads; a thread
    preempted on a loaded machine is not woken, so it does not count."""
    cpu = sleeps = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                cpu += int(f.read().split()[0])
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                sleeps += int(re.search(r"^voluntary_ctxt_switches:\s+(\d+)", f.read(), re.M).group(1))
        except (OSError, ValueError, AttributeError):
            pass
    return cpu, sleeps


# -- one drill run, picking --------------------------------------------------------------------

class Workdir:
    def __init__(self, drill):
        self.path = tempfile.mkdtemp(prefix="tvk-bench-")
        with open(os.path.join(self.path, "BENCH.TK"), "wb") as f:
            f.write(drill)

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


def tvk_env(sound="off", home=None, machine=None):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "TVK_"))}
    env.update({"LANG": "C.UTF-8", "TERM": "xterm-256color"})
    if machine:
        env["TVK_MACHINE"] = machine
    if sound is not None:
        env["TVK_SOUND"] = sound
    if home:
        env["HOME"] = home
    return env


def at_question(p):
    return p.text(PROMPT_ROW, PROMPT_COL, 1) == "入"


def quit_run(p):
    """ESC quits at a blank; the give-up screen's wait ends at once while ESC is still held."""
    p.send(b"\x1b")
    if p.finish(3.0) is None:
        raise RuntimeError("tvk did not end")


def child_of(pid):
    with open(f"/proc/{pid}/task/{pid}/children") as f:
        return int(f.read().split()[0])


def full_redraw(p, pid):
    """Bytes of a full redraw of the screen as it stands: what the terminal gets after someone
    else stopped and continued tvk, less the mouse modes switched on again before it."""
    before = len(p.raw)
    os.kill(pid, signal.SIGCONT)
    p.wait(lambda: b"\x1b[2J" in p.raw[before:], 2, "the redraw")
    p.quiet(0.1)
    redraw = bytes(p.raw[before:])
    return len(redraw) - (len(MOUSE_ON) if redraw.startswith(MOUSE_ON) else 0)


def click_bytes(row, col):
    """An SGR press and release of the left button on a cell, in one write as a quick click."""
    return b"\x1b[<0;%d;%dM\x1b[<0;%d;%dm" % (col + 1, row + 1, col + 1, row + 1)


def choice_cell(p, key):
    """Where choice `key` shows its number ("1.やま"), in the choice rows."""
    for row in range(9, 21):
        line = p.screen.buffer[row]
        for col in range(COLS - 1):
            if line[col].data == key and line[col + 1].data == ".":
                return row, col
    raise RuntimeError(f"choice {key} not on the screen")


def pick_run(tvk, drill, layout, picks, rng, sync=True, machine=None, click_every=4, echo=None, cpus=None):
    """Each blank picked wrong, then right, so that every pick changes the face and the echo;
    a random pause before each key puts it at any phase of the frame. Every `click_every`-th
    right pick is a click on the choice's number instead. Under GNU time, for the peak memory
    of the whole run (the fork that runs tvk would count the parent's pages). With `echo`, a key
    typed into that C program before or after each pick, by lot, so that neither has the other's
    place in the pair. The collector is off meanwhile, so that none of its pauses falls between
    a key and the read that shows it."""
    work = Workdir(drill)
    report = os.path.join(work.path, "time.out")
    p = Pty(["/usr/bin/time", "-f", "%M", "-o", report, tvk, "BENCH", "-B0"], work.path,
            tvk_env("off", machine=machine), sync=sync, cpus=cpus)
    gc.disable()
    try:
        p.wait(lambda: at_question(p), 5, "the first question")
        p.quiet(0.2)
        r = {k: [] for k in ("lat", "floor", "click", "red", "wrong_bytes", "right_bytes", "end_bytes",
                             "question_bytes", "echo")}
        r["redraw_bytes"] = full_redraw(p, child_of(p.pid))  # p runs GNU time
        echoed = None
        rights = 0
        for blanks in layout:
            for i, (row, col, answer) in enumerate(blanks):
                last = i == len(blanks) - 1
                wrong = rng.choice([k for k in "12345" if k not in (answer, echoed)])
                for key, face in ((wrong, WRONG), (answer, RIGHT)):
                    ends = key == answer and last
                    if ends:
                        def shown(face=face):  # the prompt between questions replaces the echo in the same frame
                            return p.text(FACE_ROW, FACE_COL, 5) == face and p.text(PROMPT_ROW, PROMPT_COL, 1) == "ﾘ"
                    else:
                        def shown(face=face, key=key):
                            return p.text(FACE_ROW, FACE_COL, 5) == face and p.text(PROMPT_ROW, ECHO_COL, 1) == key
                    assert not shown()
                    clicked = key == answer and click_every and (rights := rights + 1) % click_every == 0
                    echo_first = echo and not clicked and rng.random() < 0.5
                    if echo_first:
                        echo_ns = echo.key(rng)
                    time.sleep(rng.uniform(0.030, 0.030 + 2 * FRAME_S))  # any phase of the frame
                    before = len(p.raw)
                    t_key = p.send(click_bytes(*choice_cell(p, key)) if clicked else key.encode())
                    t_seen = p.wait(shown, 2, f"the pick {key}")
                    p.quiet(0.005)
                    if clicked:
                        r["click"].append(t_seen - t_key)
                        continue
                    r["lat"].append(t_seen - t_key)
                    r["floor"].append(boundary_ns(t_key) - t_key)
                    if echo:
                        r["echo"].append(echo_ns if echo_first else echo.key(rng))
                    kind = "end_bytes" if ends else "wrong_bytes" if key == wrong else "right_bytes"
                    r[kind].append(len(p.raw) - before)
                    echoed = key
                    if key == wrong:  # 20 frames in red, then the blank again; keys until then are dropped
                        t_back = p.wait(lambda: p.text(row, col, 4) == "____", 2, "the blank again")
                        r["red"].append(t_back - t_seen)
                    if len(r["lat"]) >= picks:
                        break
                if len(r["lat"]) >= picks:
                    break
            if len(r["lat"]) >= picks:
                break
            time.sleep(rng.uniform(0.030, 0.060))
            before = len(p.raw)
            p.send(b"\r")
            p.wait(lambda: at_question(p), 2, "the next question")
            p.quiet(0.05)
            r["question_bytes"].append(len(p.raw) - before)
            echoed = None
        quit_run(p)
        with open(report) as f:
            r["maxrss_kb"] = int(f.read().split()[-1])
        return r
    finally:
        gc.enable()
        p.close()
        work.remove()


def pc98_clean_pause(tvk, drill, layout, questions, rng):
    """On the PC-98 form a question answered without a wrong pick is followed by 50 frames and
    then the next question: from the read that shows the last right pick to the read that
    shows the next question's prompt."""
    work = Workdir(drill)
    p = Pty([tvk, "BENCH", "-B0"], work.path, tvk_env("off", machine="pc98"))
    pauses = []
    try:
        p.wait(lambda: at_question(p), 5, "the first question")
        p.quiet(0.2)
        for blanks in layout[:questions]:
            for i, (row, col, answer) in enumerate(blanks):
                time.sleep(rng.uniform(0.030, 0.030 + 2 * FRAME_S))
                p.send(answer.encode())
                if i < len(blanks) - 1:
                    p.wait(lambda: p.text(row, col, 1) != "_", 2, "the right pick")
                    p.quiet(0.005)
            t_last = p.wait(lambda: p.text(PROMPT_ROW, ECHO_COL, 1) == blanks[-1][2], 2, "the last pick")
            t_next = p.wait(lambda: at_question(p), 2, "the next question")
            pauses.append(t_next - t_last)
            p.quiet(0.05)
        quit_run(p)
        return pauses
    finally:
        p.close()
        work.remove()


def note_lengths(path):
    """The notes of a mono 16-bit WAV file: (Hz, seconds) for each run of half-periods of one
    length, silence left out."""
    with open(path, "rb") as f:
        data = f.read()
    rate = struct.unpack_from("<I", data, 24)[0]
    samples = struct.unpack_from(f"<{(len(data) - 44) // 2}h", data, 44)
    halves, run, sign = [], 0, 0
    for v in samples:
        s = (v > 0) - (v < 0)
        if s == 0:  # silence ends a note
            if run:
                halves.append(run)
            halves.append(None)
            run, sign = 0, 0
            continue
        if s != sign and run:
            halves.append(run)
            run = 0
        sign = s
        run += 1
    notes = []
    for h in halves:
        if h is None:
            notes.append(None)
        elif notes and notes[-1] is not None and abs(notes[-1][0] / notes[-1][1] - h) <= 1.5:
            notes[-1][0] += h
            notes[-1][1] += 1
        else:
            notes.append([h, 1])
    return [(rate / (2 * n[0] / n[1]), n[0] / rate) for n in notes if n is not None and n[1] > 2]


def cue_run(tvk, drill, layout):
    """The cue notes as they reach the sound output, in a WAV file: a wrong pick (one note of
    8 frames), then a question answered without one (6, 3, 6 and 3 frames)."""
    work = Workdir(drill)
    wav = os.path.join(work.path, "cues.wav")
    p = Pty([tvk, "BENCH", "-B1"], work.path, tvk_env(f"wav:{wav}"))
    try:
        p.wait(lambda: at_question(p), 5, "the first question")
        p.quiet(0.2)
        first, second = layout[0], layout[1]
        row, col, answer = first[0]
        p.send(("5" if answer != "5" else "4").encode())
        p.wait(lambda: p.text(FACE_ROW, FACE_COL, 5) == WRONG, 2, "the wrong pick")
        p.wait(lambda: p.text(row, col, 4) == "____", 2, "the blank again")
        for i, (row, col, answer) in enumerate(first):
            time.sleep(0.05)
            p.send(answer.encode())
            p.wait(lambda: p.text(row, col, 1) != "_", 2, "the right pick")
        p.quiet(0.3)
        p.send(b"\r")
        p.wait(lambda: at_question(p), 2, "the next question")
        for row, col, answer in second:
            time.sleep(0.05)
            p.send(answer.encode())
            p.wait(lambda: p.text(row, col, 1) != "_", 2, "the right pick")
        p.quiet(0.6)  # the right tune: 18 frames
        quit_run(p)
        return note_lengths(wav)
    finally:
        p.close()
        work.remove()


# -- CPU at a question, beside vim ------------------------------------------------------------

def sample_redraw(tvk):
    """A full redraw of the bundled sample's first question: a sparser screen than the bench's."""
    sample = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "samples", "RENSYU00.TK")
    work = tempfile.mkdtemp(prefix="tvk-bench-")
    shutil.copy(sample, work)
    p = Pty([tvk, "RENSYU00", "-B0"], work, tvk_env("off"))
    try:
        p.wait(lambda: at_question(p), 5, "the sample's first question")
        p.quiet(0.2)
        redraw = full_redraw(p, p.pid)
        quit_run(p)
        return redraw
    finally:
        p.close()
        shutil.rmtree(work, ignore_errors=True)


def idle_run(tvk, drill, seconds, floor=None):
    """CPU and wake-ups over the same seconds: tvk at its first question on both machine
    forms, vim and less in the same kind of pseudo-terminal, a program that only waits for
    each frame boundary (bench/drill/frame_floor.c)."""
    work = Workdir(drill)
    text = os.path.join(work.path, "text.txt")
    with open(text, "w") as f:
        f.write("".join(f"line {i}\n" for i in range(200)))
    ptys = {"tvk": Pty([tvk, "BENCH", "-B0"], work.path, tvk_env("off")),
            "tvk98": Pty([tvk, "BENCH", "-B0"], work.path, tvk_env("off", machine="pc98"))}
    others = {}
    for name, argv in (("vim", ["vim", "-u", "NONE", "-i", "NONE", "-N", "-n", text]), ("less", ["less", text]),
                       ("floor", [floor] if floor else None)):
        exe = argv and shutil.which(argv[0])
        if exe:
            others[name] = Pty([exe] + argv[1:], work.path, tvk_env("off"), model=False)
    try:
        for name in ("tvk", "tvk98"):
            ptys[name].wait(lambda p=ptys[name]: at_question(p), 5, "the first question")
        all_ptys = list(ptys.values()) + list(others.values())
        end = time.monotonic() + 0.5
        while time.monotonic() < end:
            for q in all_ptys:
                q.read(0.01)
        watched = {name: q.pid for name, q in list(ptys.items()) + list(others.items())}
        written = len(ptys["tvk"].raw), len(ptys["tvk98"].raw)
        drawn = ptys["tvk98"].reads
        w0, s0 = time.monotonic_ns(), {n: sched(pid) for n, pid in watched.items()}
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            wait = max(0.0, min(0.5, end - time.monotonic()))
            ready, _, _ = select.select([q.master for q in all_ptys], [], [], wait)
            for q in all_ptys:
                if q.master in ready:
                    q.read(0)
        w1, s1 = time.monotonic_ns(), {n: sched(pid) for n, pid in watched.items()}
        wall = (w1 - w0) / 1e9
        result = {"seconds": wall,
                  "idle_bytes": (len(ptys["tvk"].raw) - written[0], len(ptys["tvk98"].raw) - written[1]),
                  "blinks": (ptys["tvk98"].reads - drawn) / wall}
        for n in watched:
            cpu, runs = s1[n][0] - s0[n][0], s1[n][1] - s0[n][1]
            result[n] = {"cpu": cpu / (w1 - w0), "wakeups": runs / wall,
                         "per_wakeup_us": cpu / runs / 1e3 if runs else None}
        for q in ptys.values():
            quit_run(q)
        return result
    finally:
        for q in list(ptys.values()) + list(others.values()):
            q.close()
        work.remove()


# -- start-up ---------------------------------------------------------------------------------

def snapshot(screen):
    return tuple(tuple(screen.buffer[r][x] for x in range(COLS)) for r in range(ROWS))


def start_run(tvk, drill, sound, home=None):
    """Exec to the first complete screen, less the 20 frames the drill pauses after the name.

    The pause runs from the frame that shows the name to the 20th frame boundary after it;
    what is left is exec to the name on screen, and the end of the pause to the first question
    complete on screen."""
    work = Workdir(drill)
    p = Pty([tvk, "BENCH"], work.path, tvk_env(sound, home), record=True)
    try:
        p.wait(lambda: at_question(p), 5, "the first question")
        p.quiet(0.15)
        quit_run(p)
    finally:
        p.close()
        work.remove()
    # replay what came, up to the ESC, to find when the name and then the whole screen arrived
    screen = pyte.Screen(COLS, ROWS)
    stream = pyte.ByteStream(screen)
    frames = []
    for t, data in p.chunks:
        stream.feed(_STRIP.sub(b"", data))
        frames.append((t, snapshot(screen), any("ファイルを使用します" in line for line in screen.display),
                       screen.buffer[PROMPT_ROW][PROMPT_COL].data == "入"))
    final = next(s for t, s, _, q in reversed(frames) if q)
    t_name = next(t for t, _, named, _ in frames if named)
    t_full = next(t for t, s, _, _ in frames if s == final)
    end_frame = frame_of(t_name) + 20
    if t_full < frame_start_ns(end_frame):  # the name was drawn just before a boundary and read after it
        end_frame -= 1
    pause_end = frame_start_ns(end_frame)
    return {"net": (t_name - p.t_exec) + (t_full - pause_end), "to_name": t_name - p.t_exec,
            "pause": t_full - frame_start_ns(end_frame - 20),
            "after_pause": t_full - pause_end, "gross": t_full - p.t_exec}


class Echo:
    """A raw-mode C program that writes each key back at the drill's echo cell (raw_echo.c):
    typed between tvk's picks, so that both share the load of the moment. A few keys first,
    not counted, bring its pages and the terminal's path in."""

    def __init__(self, prog, rng, cpus=None):
        self.p = Pty([prog], tempfile.gettempdir(), tvk_env("off"), cpus=cpus)
        self.p.wait(lambda: at_question(self.p), 5, "the echo program")
        self.previous = None
        for _ in range(WARMUP_PAIRS):
            self.key(rng)

    def key(self, rng):
        key = rng.choice([k for k in "12345" if k != self.previous])
        self.previous = key
        time.sleep(rng.uniform(0.030, 0.030 + 2 * FRAME_S))
        t_key = self.p.send(key.encode())
        return self.p.wait(lambda: self.p.text(PROMPT_ROW, ECHO_COL, 1) == key, 2, f"the echo {key}") - t_key

    def close(self):
        quit_run(self.p)
        self.p.close()


def screen_start_run(prog):
    """Exec to the complete screen of a C program that draws one (first_screen.c)."""
    p = Pty([prog], tempfile.gettempdir(), tvk_env("off"), record=True)
    try:
        p.wait(lambda: at_question(p), 5, "the screen program")
        p.quiet(0.05)
        final = snapshot(p.screen)
        quit_run(p)
    finally:
        p.close()
    screen = pyte.Screen(COLS, ROWS)
    stream = pyte.ByteStream(screen)
    for t, data in p.chunks:
        stream.feed(data)
        if snapshot(screen) == final:
            return t - p.t_exec
    raise RuntimeError("the screen program's screen never came whole")


# -- peak memory ------------------------------------------------------------------------------

def memory_run(tvk, drill, layout, sound, home=None):
    """Maximum resident set of a short run (first question, a wrong and a right pick, quit), as
    GNU time reports it."""
    work = Workdir(drill)
    report = os.path.join(work.path, "time.out")
    p = Pty(["/usr/bin/time", "-f", "%M", "-o", report, tvk, "BENCH", "-B0"], work.path, tvk_env(sound, home))
    try:
        p.wait(lambda: at_question(p), 5, "the first question")
        row, col, answer = layout[0][0]
        wrong = "5" if answer != "5" else "4"
        p.send(wrong.encode())
        p.wait(lambda: p.text(FACE_ROW, FACE_COL, 5) == WRONG, 2, "the wrong pick")
        p.wait(lambda: p.text(row, col, 4) == "____", 2, "the blank again")
        p.send(answer.encode())
        p.wait(lambda: p.text(FACE_ROW, FACE_COL, 5) == RIGHT, 2, "the right pick")
        p.quiet(0.1)
        quit_run(p)
        with open(report) as f:
            return int(f.read().split()[-1])
    finally:
        p.close()
        work.remove()


def null_card_home():
    home = tempfile.mkdtemp(prefix="tvk-bench-alsa-")
    with open(os.path.join(home, ".asoundrc"), "w") as f:
        f.write("pcm.!default { type null }\n")
    return home


# -- the table --------------------------------------------------------------------------------

def pct(values, q):
    values = sorted(values)
    k = (len(values) - 1) * q
    lo = int(k)
    hi = min(lo + 1, len(values) - 1)
    return values[lo] + (values[hi] - values[lo]) * (k - lo)


def ms(ns):
    return f"{ns / 1e6:.2f} ms"


def mb(kb):
    return f"{kb / 1024:.1f} MB"


def yes(ok):
    return "yes" if ok else "**no**"


def echo_pairs(picks):
    """Each pick's latency and the echo's key after it, the warm-up left out."""
    pairs = list(zip(picks["lat"], picks["echo"]))
    return pairs[WARMUP_PAIRS:] if len(pairs) > 2 * WARMUP_PAIRS else pairs


def ratio_interval(pairs, seed, rounds=2000):
    """A 95 % interval of the ratio of the two medians, by resampling the pairs: what another
    run of as many picks on this machine would likely give."""
    rng = random.Random(seed)
    ratios = []
    for _ in range(rounds):
        sample = rng.choices(pairs, k=len(pairs))
        ratios.append(statistics.median(a for a, _ in sample) / statistics.median(b for _, b in sample))
    return pct(ratios, 0.025), pct(ratios, 0.975)


def quartiles(ns):
    return f"{ns_us(pct(ns, 0.25))}–{ns_us(pct(ns, 0.75))}"


def ns_us(ns):
    return f"{ns / 1e3:.0f}"


def beside_rows(picks, starts_off, starts_c, seed=0):
    """The rows that set tvk beside the C programs measured in the same run."""
    rows = []
    if picks and picks["echo"]:
        pairs = echo_pairs(picks)
        tvk_ns, c_ns = [a for a, _ in pairs], [b for _, b in pairs]
        tvk_med, c_med = statistics.median(tvk_ns), statistics.median(c_ns)
        low, high = ratio_interval(pairs, seed)
        extra = statistics.median(a - b for a, b in pairs)
        left_out = len(picks["echo"]) - len(pairs)
        rows.append(("Key to screen beside a raw-mode C echo (raw_echo.c), PC/AT",
                     f"{len(pairs)} picks, each beside a key to the echo (before or after it, by lot)"
                     + (f", after {left_out} left out" if left_out else ""),
                     f"{tvk_med / c_med:.2f} × (95 % interval {low:.2f}–{high:.2f}): {ms(tvk_med)} "
                     f"(quartiles {quartiles(tvk_ns)} µs) against {ms(c_med)} ({quartiles(c_ns)} µs); "
                     f"a pick's own {extra / 1e3:+.0f} µs (median of the pairs' differences)", "≤ 1.2 ×",
                     yes(tvk_med <= 1.2 * c_med)))
    if starts_off and starts_c:
        med_net, c_med = statistics.median(s["net"] for s in starts_off), statistics.median(starts_c)
        rows.append(("Start-up beside a C program that draws a screen (first_screen.c)",
                     f"medians of {len(starts_off)} and {len(starts_c)}, sound off",
                     f"{ms(med_net)} against {ms(c_med)}: {med_net / c_med:.2f} ×", "≤ 2 ×",
                     yes(med_net <= 2 * c_med)))
    return rows


def quick(args, tvk, drill, layout, rng, seed, cpus, say):
    """The phases --only names, with the same measurements as the full run, printed only."""
    phases = set(args.only.split(","))
    unknown = phases - {"startup", "echo"}
    if unknown:
        raise SystemExit(f"bench.py: --only knows startup and echo, not {', '.join(sorted(unknown))}")
    picks, starts_off, starts_c = None, [], []
    if "echo" in phases:
        if not args.echo:
            raise SystemExit("bench.py: --only echo needs --echo")
        say(f"key to screen beside raw_echo.c: {args.picks} picks ...")
        echo = Echo(os.path.abspath(args.echo), rng, cpus)
        try:  # keys only: a click's pause is no key to screen
            picks = pick_run(tvk, drill, layout, args.picks + WARMUP_PAIRS, rng, click_every=0, echo=echo,
                             cpus=cpus)
        finally:
            echo.close()
    if "startup" in phases:
        if not args.screen:
            raise SystemExit("bench.py: --only startup needs --screen")
        say(f"start-up: {args.starts} runs each ...")
        for _ in range(args.starts):
            starts_off.append(start_run(tvk, drill, "off"))
            starts_c.append(screen_start_run(os.path.abspath(args.screen)))
    rows = beside_rows(picks, starts_off, starts_c, seed)
    if starts_off:
        rows.append(("&nbsp;&nbsp;exec to the file name / pause end to the question", "medians",
                     f"{ms(statistics.median(s['to_name'] for s in starts_off))} / "
                     f"{ms(statistics.median(s['after_pause'] for s in starts_off))}", "", ""))
    table = ["| Figure | Over | Measured | Aim | Met |", "|---|---|---|---|---|"]
    print("\n".join(table + [f"| {' | '.join(r)} |" for r in rows]))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("tvk")
    ap.add_argument("--floor", help="the built bench/drill/frame_floor.c")
    ap.add_argument("--echo", help="the built bench/drill/raw_echo.c, for the floor of key to screen")
    ap.add_argument("--screen", help="the built bench/drill/first_screen.c, for the floor of start-up")
    ap.add_argument("--picks", type=int, default=240)
    ap.add_argument("--picks98", type=int, default=120)
    ap.add_argument("--idle", type=float, default=30.0)
    ap.add_argument("--seed", type=int, help="for the key phases; from the clock by default")
    ap.add_argument("--starts", type=int, default=15)
    ap.add_argument("--cpu", type=int, help="tvk and raw_echo.c beside it pinned to this CPU, for the key to "
                    "screen picks: both then wake where the other did")
    ap.add_argument("--label", default="", help="what was measured, for the results file")
    ap.add_argument("--only", help="a quick run of some phases, its table printed, results.md kept: "
                    "a comma list of startup (beside first_screen.c) and echo (key to screen beside raw_echo.c)")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "results.md"))
    args = ap.parse_args()
    tvk = os.path.abspath(args.tvk)
    floor = os.path.abspath(args.floor) if args.floor else None
    seed = args.seed if args.seed is not None else time.time_ns() % 2**32
    cpus = {args.cpu} if args.cpu is not None else None
    rng = random.Random(seed)
    per_question = 2 * LINES_PER_QUESTION * BLANKS_PER_LINE
    drill, layout = make_drill(max(-(-(max(args.picks, args.picks98) + WARMUP_PAIRS) // per_question), 8), rng)
    load = os.getloadavg()[0]

    def say(what):
        print(what, file=sys.stderr, flush=True)

    if args.only:
        return quick(args, tvk, drill, layout, rng, seed, cpus, say)

    say(f"key to screen: {args.picks} picks (seed {seed}) ...")
    echo = Echo(os.path.abspath(args.echo), rng, cpus) if args.echo else None
    try:
        picks = pick_run(tvk, drill, layout, args.picks, rng, echo=echo, cpus=cpus)
    finally:
        if echo:
            echo.close()
    say(f"key to screen on the PC-98 form: {args.picks98} picks ...")
    picks98 = pick_run(tvk, drill, layout, args.picks98, rng, machine="pc98")
    pauses98 = pc98_clean_pause(tvk, drill, layout, 6, rng)
    say("cue notes ...")
    runs = [cue_run(tvk, drill, layout) for _ in range(3)]
    notes = [(statistics.median(r[i][0] for r in runs), statistics.median(r[i][1] for r in runs))
             for i in range(min(len(r) for r in runs))]
    say("bytes on a terminal without synchronized output ...")
    bare = pick_run(tvk, drill, layout, 2 * per_question, rng, sync=False, click_every=0)
    sample = sample_redraw(tvk)
    say(f"CPU and wake-ups at a question: {args.idle:g} s ...")
    idle = idle_run(tvk, drill, args.idle, floor)
    say(f"start-up: {args.starts} runs each ...")
    starts_off, starts_default, starts_c = [], [], []
    for _ in range(args.starts):  # side by side, so that each shares the load of the moment
        starts_off.append(start_run(tvk, drill, "off"))
        starts_default.append(start_run(tvk, drill, None))
        if args.screen:
            starts_c.append(screen_start_run(os.path.abspath(args.screen)))
    say("peak memory ...")
    card_home = null_card_home()
    try:
        rss = {"off": memory_run(tvk, drill, layout, "off"),
               "default": memory_run(tvk, drill, layout, None),
               "card": memory_run(tvk, drill, layout, None, card_home)}
    finally:
        shutil.rmtree(card_home, ignore_errors=True)

    def frames(ns, n):
        return (f"{ms(statistics.median(ns))} median, {ms(min(ns))} to {ms(max(ns))} "
                f"({n} frames: {n * FRAME_S * 1e3:.2f} ms)")

    def within(ns, n, slack=1e6):
        return abs(statistics.median(ns) - n * FRAME_S * 1e9) <= slack

    rows = []
    for run, form in ((picks, "PC/AT"), (picks98, "PC-98")):
        lat = run["lat"]
        med, p95 = statistics.median(lat), pct(lat, 0.95)
        rows += [
            (f"Key to screen (echo and face), median, {form}", f"{len(lat)} picks", ms(med), "< 1 ms", yes(med < 1e6)),
            ("&nbsp;&nbsp;95th percentile / max", f"{len(lat)} picks", f"{ms(p95)} / {ms(max(lat))}", "< 2 ms",
             yes(p95 < 2e6)),
            ("&nbsp;&nbsp;sampling: mean wait from the key to the clock's next 1/60 s boundary", "mean",
             ms(statistics.mean(run["floor"])), "8.33 ms expected", ""),
            ("&nbsp;&nbsp;a wrong pick shown in red (20 frames)", f"{len(run['red'])} picks", frames(run["red"], 20),
             "median within 1 ms", yes(within(run["red"], 20))),
        ]
        if run["click"]:
            c = run["click"]
            rows.append(("&nbsp;&nbsp;click on a choice to screen (the 10-frame pause)", f"{len(c)} clicks",
                         f"{frames(c, 10)}; {statistics.median(c) / (FRAME_S * 1e9):.2f} frames", "median within 1 ms",
                         yes(within(c, 10))))
    rows.append(("PC-98: last pick of a clean question to the next question (50 frames)", f"{len(pauses98)} questions",
                 frames(pauses98, 50), "median within 1 ms", yes(within(pauses98, 50))))
    want = [(220, 8), (880, 6), (785, 3), (880, 6), (780, 3)]
    got = ", ".join(f"{hz:.0f} Hz {sec * 1e3:.1f} ms" for hz, sec in notes)
    ok = len(notes) == len(want) and all(abs(sec - n * FRAME_S) <= 1e-3 and abs(hz - w) < 0.03 * w
                                         for (hz, sec), (w, n) in zip(notes, want))
    rows.append(("Cue notes in the sound output (8; 6, 3, 6, 3 frames)", "medians of 3 WAV files", got or "—",
                 "within 1 ms", yes(ok)))

    def idle_row(label, name, aim="", met=""):
        f = idle.get(name)
        if not f:
            return (label, "not installed", "—", "", "")
        per = f"{f['per_wakeup_us']:.0f} µs each" if f["per_wakeup_us"] else "—"
        return (label, f"{idle['seconds']:.0f} s",
                f"{f['wakeups']:.2f} wake-ups/s, {per}, {f['cpu'] * 100:.3f} % of a core", aim, met)

    at, at98 = idle["tvk"], idle["tvk98"]
    rows += [
        idle_row("Idle at a question: tvk, PC/AT", "tvk", "< 1 wake-up/s", yes(at["wakeups"] < 1)),
        idle_row("&nbsp;&nbsp;tvk, PC-98 (its highlight blinks)", "tvk98",
                 f"≤ the blink's own: {idle['blinks']:.2f} redraws/s", yes(at98["wakeups"] <= idle["blinks"] + 0.1)),
        idle_row("&nbsp;&nbsp;vim in the same kind of pseudo-terminal", "vim"),
        idle_row("&nbsp;&nbsp;less", "less"),
        idle_row("&nbsp;&nbsp;a bare 60 Hz frame wait (frame_floor.c)", "floor"),
        ("Bytes written while idle at a question", f"{idle['seconds']:.0f} s",
         f"{idle['idle_bytes'][0]} B PC/AT, {idle['idle_bytes'][1]} B PC-98", "", ""),
    ]
    med_net = statistics.median(s["net"] for s in starts_off)
    med_default = statistics.median(s["net"] for s in starts_default)
    lat = picks["lat"]
    for run, terminal in ((picks, "synchronized output"), (bare, "no synchronized output")):
        full = run["redraw_bytes"]

        def share(kind, run=run, full=full):
            n = statistics.median(run[kind])
            return n, f"{n:.0f} B, {100 * n / full:.1f} %"

        wrong, wrong_text = share("wrong_bytes")
        right, right_text = share("right_bytes")
        rows += [
            (f"Bytes, full redraw of a question screen ({terminal})", "", f"{full} B", "", ""),
            ("&nbsp;&nbsp;a wrong pick: echo, face, choice in red", f"median of {len(run['wrong_bytes'])}", wrong_text,
             "< 5 % of a full redraw", yes(wrong < 0.05 * full)),
            ("&nbsp;&nbsp;a right pick: echo, face, choice, next blank lit", f"median of {len(run['right_bytes'])}",
             right_text, "< 5 % of a full redraw", yes(right < 0.05 * full)),
            ("&nbsp;&nbsp;the last pick of a question, with the prompt after it",
             f"median of {len(run['end_bytes'])}", share("end_bytes")[1], "", ""),
            ("&nbsp;&nbsp;a new question", f"median of {len(run['question_bytes'])}", share("question_bytes")[1], "",
             ""),
        ]
    wrong, right = statistics.median(picks["wrong_bytes"]), statistics.median(picks["right_bytes"])
    rows.append(("Bytes, full redraw of the bundled sample's first question (synchronized output)",
                 "13 questions of one line", f"{sample} B; the picks above: {100 * wrong / sample:.1f} % and "
                 f"{100 * right / sample:.1f} %", "", ""))
    rows += [
        ("Start-up: exec to the first complete screen, less the 20-frame pause",
         f"median of {len(starts_off)}, sound off", ms(med_net), "< 15 ms", yes(med_net < 15e6)),
        ("&nbsp;&nbsp;exec to the file name / pause end to the question", "medians",
         f"{ms(statistics.median(s['to_name'] for s in starts_off))} / "
         f"{ms(statistics.median(s['after_pause'] for s in starts_off))}", "", ""),
        ("&nbsp;&nbsp;the pause: from the frame that shows the name to the question (20 frames)",
         f"{len(starts_off)} runs", frames([s["pause"] for s in starts_off], 20),
         "20 frames, then the question drawn", ""),
        ("Start-up, default sound (PortAudio; no card here, so the bell)", f"median of {len(starts_default)}",
         ms(med_default), "< 15 ms", yes(med_default < 15e6)),
        ("Peak memory (max RSS), sound off, the whole pick run", f"{len(lat)} picks", mb(picks["maxrss_kb"]), "< 8 MB",
         yes(picks["maxrss_kb"] < 8192)),
        ("&nbsp;&nbsp;sound off, a short run", "two picks", mb(rss["off"]), "< 8 MB", yes(rss["off"] < 8192)),
        ("&nbsp;&nbsp;default sound, no card (PortAudio probed, the bell)", "two picks",
         f"{mb(rss['default'])} (+{mb(rss['default'] - rss['off'])})", "", ""),
        ("&nbsp;&nbsp;a PortAudio stream open (ALSA's null device)", "two picks",
         f"{mb(rss['card'])} (+{mb(rss['card'] - rss['off'])})", "", ""),
    ]
    rows += beside_rows(picks, starts_off, starts_c, seed)
    if starts_c:
        c_med = statistics.median(starts_c)
        rows.append(("&nbsp;&nbsp;default sound", f"median of {len(starts_default)}",
                     f"{ms(med_default)}: {med_default / c_med:.2f} ×", "", ""))

    table = ["| Figure | Over | Measured | Aim | Met |", "|---|---|---|---|---|"]
    table += [f"| {' | '.join(r)} |" for r in rows]
    text = "\n".join(table)
    print(text)
    with open(args.out, "w") as f:
        f.write("# tvk drill bench: results\n\n")
        what = f"tvk {args.label}" if args.label else "tvk"
        f.write(f"{what}, measured by `bench/drill/run.sh` on {time.strftime('%Y-%m-%d')}: {os.cpu_count()} CPUs, "
                f"Linux {os.uname().release}, load average {load:.1f} at the start, seed {seed}. "
                f"How each figure is taken: bench/README.md.\n\n")
        f.write(text + "\n")


if __name__ == "__main__":
    main()
