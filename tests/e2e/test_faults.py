"""What a learner's terminal and history must survive: signals at every kind of wait, a stop
and a continue, a small window, a closed window, a full disk, drills appending at once, a
damaged history file and hostile problem files."""

import os
import random
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from harness import Terminal, program, stty_g

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "faults")
SEED = b" 3 3 9 7, 3 3 918,654020025004020 Lesson 1\r\n"
RECORD = re.compile(rb"[ \d]{8},[ \d]{8},\d{15} (.*)")
PROMPT = "入力！"
DONE = "おめでとう"
HEADER = "総    数"
PAGE = 4096


def record(seconds, right, wrong, label=b"L"):
    assert max(seconds, right, wrong) <= 999, "a field holds three digits"
    return b" 3 3 9 7, 3 3 918,%03d020%03d%03d020 %s\r\n" % (seconds, right, wrong, label)


def panel(seconds, right, wrong, speed_seconds):
    """The three lines of the status panel for these sums, as the drill prints them."""
    picks = right + wrong
    return ["累積時間%3d:%02d" % (seconds // 3600, seconds // 60 % 60),
            "正 解 率 %5.1f" % (right * 100.0 / picks if picks else 0.0),
            "平均速度 %5.1f" % (right * 60.0 / speed_seconds if speed_seconds else 0.0)]


def red_pick(t):
    return any(c.data == "b" and c.fg == "red" for c in t.screen.buffer[5].values())


class Drill(unittest.TestCase):
    """A folder with the fixtures and a history of one record, and tvk started in it."""

    def folder(self, history=SEED):
        d = tempfile.mkdtemp(prefix="tvk-faults-")
        self.addCleanup(shutil.rmtree, d, True)
        for name in os.listdir(FIXTURES):
            shutil.copy(os.path.join(FIXTURES, name), d)
        if history is not None:
            with open(os.path.join(d, "drilllog.dat"), "wb") as f:
                f.write(history)
        return d

    def start(self, d, name="ONE", env=None, argv_prefix=(), **kw):
        t = Terminal([*argv_prefix, program("TVK_BIN"), name], cwd=d, env=env, **kw)
        self.addCleanup(t.close)
        return t

    def history(self, d):
        with open(os.path.join(d, "drilllog.dat"), "rb") as f:
            return f.read()

    def assert_left_clean(self, t):
        self.assertEqual(t.handed_back(), [])
        for mode in (1000, 1003, 1006):
            self.assertIs(t.modes.get(mode), False, f"mode {mode} was never turned off")
        self.assertIs(t.modes.get(25), True, "the cursor was not shown last")

    def shown(self, t, text):
        return any(text in line for line in t.lines())

    def assert_recorded(self, d, completed):
        """The seed alone, or for a completed run the seed and one whole record."""
        history = self.history(d)
        self.assertTrue(history.startswith(SEED), history)
        added = history[len(SEED):]
        if not completed:
            self.assertEqual(added, b"")
            return
        self.assertTrue(RECORD.fullmatch(added.rstrip(b"\r\n")) and added.endswith(b"\r\n"), added)
        self.assertEqual(added.count(b"\n"), 1, added)
        self.assertEqual(added[24:30], b"001000", added)

    def answer_and_close(self, t):
        t.wait_text(PROMPT)
        t.send("1")
        t.wait_text(DONE)
        t.send("\r")
        return t.finish()


# How to bring a run of tvk to each wait, and what shows afterwards that the signal came there.
PHASES = [
    # name, problem, environment, steps, proof
    ("a question", "ONE", None, lambda s, t: t.wait_text(PROMPT), None),
    ("the pause after the file name", "ONE", None,
     lambda s, t: t.wait_text("ファイルを使用します"),
     lambda s, t: not s.shown(t, HEADER)),
    ("the pause after a wrong pick", "ONE", None,
     lambda s, t: (t.wait_text(PROMPT), t.send("2"), t.wait_for(lambda: red_pick(t), what="red pick")),
     lambda s, t: red_pick(t)),
    ("the PC-98 pause after a clean question", "TWO", {"TVK_MACHINE": "pc98"},
     lambda s, t: (t.wait_text(PROMPT), t.send("1"), t.wait_text("残    数     1")),
     lambda s, t: not s.shown(t, "second")),
    ("the closing wait", "ONE", None,
     lambda s, t: (t.wait_text(PROMPT), t.send("1"), t.wait_text(DONE)), None),
]
COMPLETED = "the closing wait"  # the one phase whose run is complete, and recorded whatever ends it


class EndingSignals(Drill):
    def test_every_wait_every_ending_signal(self):
        for phase, name, env, steps, proof in PHASES:
            for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
                with self.subTest(phase=phase, signal=sig.name):
                    d = self.folder()
                    t = self.start(d, name, env)
                    steps(self, t)
                    t.kill(sig)
                    self.assertEqual(t.finish(), 128 + sig)
                    self.assert_left_clean(t)
                    self.assert_recorded(d, phase == COMPLETED)
                    if proof:
                        self.assertTrue(proof(self, t), "the signal came after the wait")

    def test_ctrl_c_typed_during_a_question(self):
        d = self.folder()
        t = self.start(d)
        t.wait_text(PROMPT)
        t.send("\x03")
        self.assertEqual(t.finish(), 128 + signal.SIGINT)
        self.assert_left_clean(t)
        self.assertEqual(self.history(d), SEED)

    def test_closed_window(self):
        # the terminal emulator goes away: the program must end, not spin or wait
        for phase, name, env, steps, _ in (PHASES[0], PHASES[2], PHASES[4]):
            with self.subTest(phase=phase):
                d = self.folder()
                t = self.start(d, name, env)
                steps(self, t)
                os.close(t.master)
                t.master = -1
                self.assertEqual(t.proc.wait(timeout=5), 128 + signal.SIGHUP)
                self.assert_recorded(d, phase == COMPLETED)


class StopAndContinue(Drill):
    def test_stopped_in_a_question_and_in_a_pause(self):
        def after_wrong_pick(t):
            t.wait_for(lambda: "first ____" in t.lines()[5], what="the blank asked again")
            t.send("1")
            t.wait_text("で次へ")  # the question had a wrong pick: it comes back
            t.send("\r")
            t.wait_text(PROMPT)

        cases = [
            # name, steps to the wait, how it is stopped, steps after the continue, right and wrong picks
            ("a question, Ctrl-Z typed", PHASES[0][3], lambda t: t.send("\x1a"),
             lambda t: t.wait_text("first"), b"001000"),
            ("the pause after a wrong pick, SIGTSTP sent", PHASES[2][3], lambda t: t.kill(signal.SIGTSTP),
             after_wrong_pick, b"002001"),
        ]
        for name, steps, stop, resumed, picks in cases:
            with self.subTest(case=name):
                d = self.folder()
                t = self.start(d, job_control=True)
                steps(self, t)
                stop(t)
                t.wait_for(t.stopped, what="stopped")
                t.quiet(0.1)
                self.assertEqual(stty_g(t.slave), t.settings_before, "the shell gets its settings back")
                self.assertIs(t.modes.get(1003), False)
                self.assertIs(t.modes.get(25), True)
                t.screen.reset()
                t.kill(signal.SIGCONT)
                resumed(t)
                self.assertNotEqual(stty_g(t.slave), t.settings_before, "raw again")
                self.assertIs(t.modes.get(1003), True)
                t.send("1")
                t.wait_text(DONE)
                t.send("\r")
                self.assertEqual(t.finish(), 0)
                self.assert_left_clean(t)
                added = self.history(d)[len(SEED):]
                self.assertTrue(RECORD.fullmatch(added.rstrip(b"\r\n")) and added.endswith(b"\r\n"), added)
                self.assertEqual(added[24:30], picks, added)


class SmallWindow(Drill):
    NOTICE = "80 x 24"

    def test_shrunk_and_grown_again(self):
        d = self.folder()
        t = self.start(d)
        t.wait_text(PROMPT)
        t.resize(20, 70)
        t.wait_text(self.NOTICE)
        t.resize(25, 80)
        t.wait_for(lambda: "first ____" in t.lines()[5] and not self.shown(t, self.NOTICE),
                   what="the whole screen again")
        t.send("1")
        t.wait_text(DONE)
        t.send("\r")
        self.assertEqual(t.finish(), 0)
        self.assert_left_clean(t)
        self.assertEqual(self.history(d).count(b"\r\n"), 2)

    def test_ended_while_small(self):
        for sig in (signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal=sig.name):
                d = self.folder()
                t = self.start(d)
                t.wait_text(PROMPT)
                t.resize(20, 70)
                t.wait_text(self.NOTICE)
                t.kill(sig)
                self.assertEqual(t.finish(), 128 + sig)
                self.assert_left_clean(t)
                self.assertEqual(self.history(d), SEED)


def history_of(size):
    """Whole records, size bytes in all (size % 64 is 0 or at least 36)."""
    lines, rest = divmod(size, 64)
    text = b"".join(record(10, 1, 0, b"%-28d" % i) for i in range(lines))
    if rest:
        text += record(10, 1, 0, b"x" * (rest - 36))
    assert len(text) == size
    return text


class FullDisk(Drill):
    def expect_refused_append(self, t):
        self.assertEqual(self.answer_and_close(t), 1)
        self.assertTrue(self.shown(t, "ファイルが開けません"), "\n".join(t.lines()))
        self.assert_left_clean(t)

    def test_a_real_full_file_system(self):
        if os.geteuid() != 0 or not shutil.which("mount"):
            self.skipTest("mounting a tmpfs needs root")
        # the last page full, and one with room for a few bytes of the record: a torn write
        for name, size in (("last page full", PAGE), ("a few bytes left", PAGE - 10)):
            with self.subTest(case=name):
                d = tempfile.mkdtemp(prefix="tvk-full-")
                self.addCleanup(os.rmdir, d)
                r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k,mode=0755", "tmpfs", d],
                                   capture_output=True)
                if r.returncode != 0:
                    self.skipTest("mount not permitted: " + r.stderr.decode(errors="replace").strip())
                self.addCleanup(subprocess.run, ["umount", d], check=True)
                shutil.copy(os.path.join(FIXTURES, "ONE.TK"), d)
                before = history_of(size)
                with open(os.path.join(d, "drilllog.dat"), "wb") as f:
                    f.write(before)
                fill(os.path.join(d, "filler"))
                t = self.start(d)
                self.expect_refused_append(t)
                self.assertEqual(self.history(d), before)

    def test_history_that_is_a_device(self):
        # /dev/full fails every write; /dev/null would take the record and keep nothing
        for device in ("/dev/full", "/dev/null"):
            with self.subTest(device=device):
                d = self.folder(history=None)
                os.symlink(device, os.path.join(d, "drilllog.dat"))
                t = self.start(d)
                t.wait_text("drilllog.dat に学習の記録を書き込めません（普通のファイルでない）")
                t.send(" ")
                t.wait_text("合計時間 00:00")
                self.expect_refused_append(t)
                self.assertEqual(os.readlink(os.path.join(d, "drilllog.dat")), device)


def fill(path):
    with open(path, "wb", buffering=0) as f:
        for chunk in (PAGE, 1):
            try:
                while True:
                    f.write(b"\0" * chunk)
            except OSError:
                pass


class Concurrent(Drill):
    DRILLS, ROUNDS = 8, 4

    def test_eight_drills_appending_at_once(self):
        d = self.folder(history=b"")
        labels = []
        with open(os.path.join(FIXTURES, "ONE.TK"), "rb") as f:
            one = f.read()
        for k in range(self.DRILLS):
            # labels of different lengths: a torn or interleaved line cannot pass for a whole one
            label = b"drill %d %s" % (k, b"x" * (30 * k))
            labels.append(label)
            with open(os.path.join(d, f"D{k}.TK"), "wb") as f:
                f.write(one.replace(b"fault drill", label))
        for _ in range(self.ROUNDS):
            ts = [Terminal([program("TVK_BIN"), f"D{k}"], cwd=d) for k in range(self.DRILLS)]
            try:
                for t in ts:
                    t.wait_text(PROMPT, timeout=15)
                    t.send("1")
                for t in ts:
                    t.wait_text(DONE, timeout=15)
                for t in ts:
                    t.send("\r")
                for t in ts:
                    self.assertEqual(t.finish(), 0)
            finally:
                for t in ts:
                    t.close()
        text = self.history(d)
        self.assertTrue(text.endswith(b"\r\n"))
        lines = text[:-2].split(b"\r\n")
        self.assertEqual(len(lines), self.DRILLS * self.ROUNDS)
        seen = {label: 0 for label in labels}
        for line in lines:
            m = RECORD.fullmatch(line)
            self.assertTrue(m and m.group(1) in seen, line)
            seen[m.group(1)] += 1
        self.assertEqual(set(seen.values()), {self.ROUNDS})


def garbage(rng, n):
    """Bytes that are no line end, no DOS end-of-file mark, no digit and no sign."""
    alphabet = bytes(b for b in range(256) if b not in b"\r\n\x1a0123456789+-")
    return bytes(rng.choice(alphabet) for _ in range(n))


class DamagedHistory(Drill):
    def test_the_panel_sums_what_can_be_read(self):
        rng = random.Random(98)
        cases = [
            # name, history, (seconds, right, wrong, speed seconds) of its readable records
            ("garbage lines", record(600, 20, 5) + garbage(rng, 300) + b"\r\n" + garbage(rng, 40) + b"\n"
             + record(100, 10, 0), (700, 30, 5, 700)),
            ("NUL bytes", b"\0" * 80 + b"\r\n" + record(300, 6, 2, b"nul \0\0 label") + b"\0\0\0\r\n"
             + record(60, 0, 0), (360, 6, 2, 300)),
            ("very long lines", record(900, 40, 10, b"y" * 100_000) + garbage(rng, 300_000) + b"\r\n"
             + record(800, 50, 0), (1700, 90, 10, 1700)),
            ("no line end at the end", record(999, 8, 2) + record(30, 1, 1)[:-2], (1029, 9, 3, 1029)),
        ]
        for name, history, sums in cases:
            with self.subTest(case=name):
                d = self.folder(history)
                t = self.start(d)
                t.wait_text(PROMPT)
                lines = t.lines()
                for row, text in zip((2, 3, 4), panel(*sums)):
                    self.assertIn(text, lines[row])
                t.kill(signal.SIGTERM)
                self.assertEqual(t.finish(), 128 + signal.SIGTERM)
                self.assertEqual(self.history(d), history)


class BadProblemFile(Drill):
    def test_refused_with_a_message(self):
        big = b"T\r\nL\r\n" + b"q ____ .\r\n#a#b\r\n1\r\n" * (10 * 2**20 // 20)

        def write(data):
            def make(path):
                with open(path, "wb") as f:
                    f.write(data)
            return make

        def unreadable(path):
            write(b"T\r\nL\r\nq ____ .\r\n#a#b\r\n1\r\n")(path)
            os.chmod(path, 0)

        cases = [
            # name, how X.TK is made, the message, whether the drill waits for a key, and the
            # line on standard error once the terminal is handed back
            ("a directory", os.mkdir, "X を開けません: ディレクトリである (a directory)", True, "tvk: X.TK: a directory"),
            ("unreadable", unreadable, "X を開けません: 読み出しの許可がない (permission denied)", True,
             "tvk: X.TK: permission denied"),
            ("a FIFO", os.mkfifo, "X を開けません: 普通のファイルでない (not a regular file)", True,
             "tvk: X.TK: not a regular file"),
            ("endless", lambda path: os.symlink("/dev/zero", path),
             "X を開けません: 普通のファイルでない (not a regular file)", True, "tvk: X.TK: not a regular file"),
            ("binary", lambda path: write(open(program("TVK_BIN"), "rb").read(8192))(path), "NUL文字があります", False,
             ""),
            # refused by its size before anything else is looked at
            ("the tvk program", lambda path: shutil.copy(program("TVK_BIN"), path), "テキストファイルが大きすぎます",
             False, ""),
            ("10 MB", write(big), "テキストファイルが大きすぎます", False, ""),
            ("empty", write(b""), "問題がありません", False, ""),
            ("no choice line", write(b"T\r\nL\r\nq ____ .\r\n1\r\n"), "問題がありません", False, ""),
        ]
        for name, make, message, waits, said in cases:
            with self.subTest(case=name):
                d = self.folder()
                make(os.path.join(d, "X.TK"))
                prefix = ()
                if name == "unreadable" and os.geteuid() == 0:
                    # root reads whatever the mode says: run as nobody
                    if not shutil.which("setpriv"):
                        self.skipTest("no setpriv to run as another user")
                    os.chmod(d, 0o755)
                    prefix = ("setpriv", "--reuid=65534", "--regid=65534", "--clear-groups")
                t = self.start(d, "X", argv_prefix=prefix)
                if waits:
                    t.wait_text(message)
                    time.sleep(0.2)
                    self.assertIsNone(t.proc.poll(), "the message stays until a key")
                    t.send("\r")
                self.assertEqual(t.finish(timeout=30), 1)
                if message:
                    self.assertTrue(self.shown(t, message), "\n".join(t.lines()))
                self.assertFalse(self.shown(t, HEADER))
                self.assertEqual(t.stderr.strip(), said)
                self.assert_left_clean(t)
                self.assertEqual(self.history(d), SEED)


if __name__ == "__main__":
    unittest.main()
