#!/usr/bin/env python3
"""Figures of the real tvk in a pseudo-terminal: key-to-screen latency, CPU at a question
(beside DOSBox at its DOS prompt), bytes per pick against a full redraw, start-up time and
peak memory. Prints a Markdown table and writes it to bench/drill/results.md.

Usage: bench/drill/bench.py TVK [--picks N] [--idle SECONDS] [--starts N] [--out FILE]
Needs a python3 that can import pyte (Debian's /usr/bin/python3 with python3-pyte), GNU time
(/usr/bin/time) and, for the comparison, Debian's dosbox. bench/drill/run.sh sees to these.

Timing is taken on raw reads of the pseudo-terminal's master side: each chunk is stamped on
the monotonic clock as soon as read() returns, before pyte (used only to recognise what is on
the screen) looks at it. The drill's frames fall on multiples of 1/60 s of that same clock, so
for every pick the part spent waiting for the frame boundary is known exactly.
"""

import argparse
import fcntl
import os
import random
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

import pyte

FRAME_S = 1 / 60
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

    def __init__(self, argv, cwd, env, record=False, sync=True):
        self.answers = ((b"\x1b[c", b"\x1b[?62;22c"), (b"\x1b[?2026$p", b"\x1b[?2026;%d$y" % (2 if sync else 0)))
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        self.screen = pyte.Screen(COLS, ROWS)
        self.stream = pyte.ByteStream(self.screen)
        self.raw = bytearray()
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
        if self.chunks is not None:
            self.chunks.append((t, data))
        seen = len(self.raw)
        self.raw += data
        for query, answer in self.answers:
            at = max(0, seen - len(query) + 1)
            while (at := self.raw.find(query, at)) >= 0:
                os.write(self.master, answer)
                at += len(query)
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


def cpu_ns(pid):
    """User + system time of every thread of a process, from the scheduler's own account."""
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError):
            pass
    return total


# -- one drill run, picking --------------------------------------------------------------------

class Workdir:
    def __init__(self, drill):
        self.path = tempfile.mkdtemp(prefix="tvk-bench-")
        with open(os.path.join(self.path, "BENCH.TK"), "wb") as f:
            f.write(drill)

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


def tvk_env(sound="off", home=None):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "TVK_"))}
    env.update({"LANG": "C.UTF-8", "TERM": "xterm-256color"})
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


def pick_run(tvk, drill, layout, picks, rng, sync=True):
    """Each blank picked wrong, then right, so that every pick changes the face and the echo;
    a random pause before each key puts it at any phase of the frame. Under GNU time, for the
    peak memory of the whole run (the fork that runs tvk would count the parent's pages)."""
    work = Workdir(drill)
    report = os.path.join(work.path, "time.out")
    p = Pty(["/usr/bin/time", "-f", "%M", "-o", report, tvk, "BENCH", "-B0"], work.path, tvk_env("off"), sync=sync)
    try:
        p.wait(lambda: at_question(p), 5, "the first question")
        p.quiet(0.2)
        r = {k: [] for k in ("lat", "floor", "beyond", "wrong_bytes", "right_bytes", "end_bytes", "question_bytes")}
        r["redraw_bytes"] = full_redraw(p, child_of(p.pid))  # p runs GNU time
        echoed = None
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
                    time.sleep(rng.uniform(0.030, 0.030 + 2 * FRAME_S))  # any phase of the frame
                    before = len(p.raw)
                    t_key = p.send(key.encode())
                    t_seen = p.wait(shown, 2, f"the pick {key}")
                    p.quiet(0.005)
                    r["lat"].append(t_seen - t_key)
                    r["floor"].append(boundary_ns(t_key) - t_key)
                    r["beyond"].append(t_seen - frame_start_ns(frame_of(t_seen)))
                    kind = "end_bytes" if ends else "wrong_bytes" if key == wrong else "right_bytes"
                    r[kind].append(len(p.raw) - before)
                    echoed = key
                    if key == wrong:  # 20 frames in red, then the blank again; keys until then are dropped
                        p.wait(lambda: p.text(row, col, 4) == "____", 2, "the blank again")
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
        p.close()
        work.remove()


# -- CPU at a question, beside DOSBox -----------------------------------------------------------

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


def start_dosbox():
    dosbox = shutil.which("dosbox")
    if not dosbox:
        return None, None
    home = tempfile.mkdtemp(prefix="tvk-bench-dosbox-")
    env = dict(os.environ, HOME=home, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen([dosbox], cwd=home, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return proc, home


def idle_run(tvk, drill, seconds, floor=None, with_dosbox=True):
    """CPU over the same seconds: tvk at its first question, DOSBox at its DOS prompt, and a
    program that only waits for each frame boundary (bench/drill/frame_floor.c)."""
    dosbox, dosbox_home = start_dosbox() if with_dosbox else (None, None)
    dosbox_start = time.monotonic()
    work = Workdir(drill)
    p = Pty([tvk, "BENCH", "-B0"], work.path, tvk_env("off"))
    f = Pty([floor], work.path, tvk_env("off")) if floor else None
    try:
        p.wait(lambda: at_question(p), 5, "the first question")
        p.quiet(0.5)
        if dosbox:  # at its prompt by now
            time.sleep(max(0.0, 3.0 - (time.monotonic() - dosbox_start)))
            if dosbox.poll() is not None:
                dosbox = None
        watched = [x for x in (p.pid, f.pid if f else None, dosbox.pid if dosbox else None) if x]
        written = len(p.raw)
        w0, c0 = time.monotonic_ns(), [cpu_ns(pid) for pid in watched]
        end = time.monotonic() + seconds
        while (left := end - time.monotonic()) > 0:
            p.read(min(left, 0.5))
        w1, c1 = time.monotonic_ns(), [cpu_ns(pid) for pid in watched]
        share = dict(zip(watched, ((b - a) / (w1 - w0) for a, b in zip(c0, c1))))
        result = {"tvk_cpu": share[p.pid], "idle_bytes": len(p.raw) - written, "seconds": (w1 - w0) / 1e9,
                  "floor_cpu": share[f.pid] if f else None, "dosbox_cpu": share[dosbox.pid] if dosbox else None}
        if dosbox:
            with open(f"/proc/{dosbox.pid}/status") as st:
                result["dosbox_rss_kb"] = int(re.search(r"VmHWM:\s+(\d+)", st.read()).group(1))
        quit_run(p)
        return result
    finally:
        for x in (p, f):
            if x:
                x.close()
        work.remove()
        if dosbox:
            dosbox.terminate()
            try:
                dosbox.wait(5)
            except subprocess.TimeoutExpired:
                dosbox.kill()
                dosbox.wait()
        if dosbox_home:
            shutil.rmtree(dosbox_home, ignore_errors=True)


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
            "after_pause": t_full - pause_end, "gross": t_full - p.t_exec}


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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("tvk")
    ap.add_argument("--floor", help="the built bench/drill/frame_floor.c")
    ap.add_argument("--picks", type=int, default=240)
    ap.add_argument("--idle", type=float, default=20.0)
    ap.add_argument("--starts", type=int, default=15)
    ap.add_argument("--no-dosbox", action="store_true")
    ap.add_argument("--label", default="", help="what was measured, for the results file")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "results.md"))
    args = ap.parse_args()
    tvk = os.path.abspath(args.tvk)
    floor = os.path.abspath(args.floor) if args.floor else None
    rng = random.Random(1)
    per_question = 2 * LINES_PER_QUESTION * BLANKS_PER_LINE
    drill, layout = make_drill(-(-args.picks // per_question), rng)
    load = os.getloadavg()[0]

    def say(what):
        print(what, file=sys.stderr, flush=True)

    say(f"key to screen: {args.picks} picks ...")
    picks = pick_run(tvk, drill, layout, args.picks, rng)
    say("bytes on a terminal without synchronized output ...")
    bare = pick_run(tvk, drill, layout, 2 * per_question, rng, sync=False)
    sample = sample_redraw(tvk)
    say(f"CPU at a question: {args.idle:g} s ...")
    idle = idle_run(tvk, drill, args.idle, floor, not args.no_dosbox)
    say(f"start-up: {args.starts} runs each ...")
    starts_off = [start_run(tvk, drill, "off") for _ in range(args.starts)]
    starts_default = [start_run(tvk, drill, None) for _ in range(args.starts)]
    say("peak memory ...")
    card_home = null_card_home()
    try:
        rss = {"off": memory_run(tvk, drill, layout, "off"),
               "default": memory_run(tvk, drill, layout, None),
               "card": memory_run(tvk, drill, layout, None, card_home)}
    finally:
        shutil.rmtree(card_home, ignore_errors=True)

    lat = picks["lat"]
    med, p95 = statistics.median(lat), pct(lat, 0.95)
    med_net = statistics.median(s["net"] for s in starts_off)
    med_default = statistics.median(s["net"] for s in starts_default)
    cpu = idle["tvk_cpu"] * 100
    rows = [
        ("Key to screen (echo and face), median", f"{len(lat)} picks", ms(med), "≤ 9.83 ms (8.33 + 1.5)",
         yes(med <= 9.833e6)),
        ("Key to screen, 95th percentile", f"{len(lat)} picks", ms(p95), "< 18 ms", yes(p95 < 18e6)),
        ("&nbsp;&nbsp;of which waiting for the frame boundary", "mean", ms(statistics.mean(picks["floor"])), "", ""),
        ("&nbsp;&nbsp;from the frame boundary to the screen", "median / max",
         f"{ms(statistics.median(picks['beyond']))} / {ms(max(picks['beyond']))}", "", ""),
        ("CPU of tvk at a question", f"{idle['seconds']:.0f} s, user + system", f"{cpu:.3f} % of a core", "< 0.3 %",
         yes(cpu < 0.3)),
    ]
    if idle["floor_cpu"] is not None:
        rows.append(("&nbsp;&nbsp;a bare 60 Hz frame wait (frame_floor.c)", "the same seconds",
                     f"{idle['floor_cpu'] * 100:.3f} % of a core", "", ""))
    if idle["dosbox_cpu"] is not None:
        d = idle["dosbox_cpu"] * 100
        rows.append(("CPU of DOSBox at its DOS prompt", "the same seconds, headless", f"{d:.2f} % of a core", "", ""))
        rows.append(("&nbsp;&nbsp;DOSBox / tvk", "", f"{d / cpu:.0f} ×" if cpu > 0 else "—", "", ""))
    else:
        rows.append(("CPU of DOSBox at its DOS prompt", "dosbox not installed", "—", "", ""))
    rows.append(("Bytes written while idle at a question", f"{idle['seconds']:.0f} s", f"{idle['idle_bytes']} B", "", ""))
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
        ("Start-up: exec to the first complete screen, less the 20-frame pause", f"median of {len(starts_off)}, sound off",
         ms(med_net), "< 15 ms", yes(med_net < 15e6)),
        ("&nbsp;&nbsp;exec to the file name / pause end to the question", "medians",
         f"{ms(statistics.median(s['to_name'] for s in starts_off))} / "
         f"{ms(statistics.median(s['after_pause'] for s in starts_off))}", "", ""),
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
    if idle.get("dosbox_rss_kb"):
        rows.append(("Peak memory of DOSBox at its prompt", "", mb(idle["dosbox_rss_kb"]), "", ""))

    table = ["| Figure | Over | Measured | Aim | Met |", "|---|---|---|---|---|"]
    table += [f"| {' | '.join(r)} |" for r in rows]
    text = "\n".join(table)
    print(text)
    with open(args.out, "w") as f:
        f.write("# tvk drill bench: results\n\n")
        what = f"tvk {args.label}" if args.label else "tvk"
        f.write(f"{what}, measured by `bench/drill/run.sh` on {time.strftime('%Y-%m-%d')}: {os.cpu_count()} CPUs, "
                f"Linux {os.uname().release}, load average {load:.1f} at the start. How each figure is taken: "
                f"bench/README.md.\n\n")
        f.write(text + "\n")


if __name__ == "__main__":
    main()
