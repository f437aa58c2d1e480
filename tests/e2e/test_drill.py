"""Whole drills in a real terminal: what the learner sees, the history line, the terminal after."""

import array
import os
import re
import shutil
import tempfile
import time
import unittest
import wave
from dataclasses import dataclass, field

from harness import Terminal, program

SAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "samples", "RENSYU00.TK")
NEXT_PROMPT = "ﾘﾀｰﾝ か ｸﾘｯｸ で次へ"
GIVE_UP = "次は最後までがんばれ！　 (・_・)/ ﾔﾙｿﾞ!"
DONE = "おめでとう！   完全に終了！  (^_^)  (^_^)/"

# three questions of one blank each, so that a PC-98 run stays short
MINI = """// 三問だけのドリル
/T読みを選びなさい。
ミニドリル　数の読み
MINI 数の読み
「一」の読みは ____ です。
#いち#に#さん
1
「二」の読みは ____ です。
#いち#に#さん
2
「三」の読みは ____ です。
#いち#に#さん
3
"""

NO_HISTORY = ("合計時間 00:00", "正 解 率     0", "平均速度  0.00")
# an earlier run, and a line without picks whose seconds count for the time but not the speed
HISTORY = b" 3 3 9 7, 3 3 918,654020025004020 Lesson 1\r\n 1 5 8 3, 1 5 8 4,100003000000003 Zero\r\n"
HISTORY_PANEL = ("累積時間  0:12", "正 解 率  86.2", "平均速度   2.3")

ONE = """一問ドリル
ONE 一問
「山」の読みは ____ です。
#やま#かわ
1
"""


# -- the drill file, read the way a learner reads the screen ---------------------------
@dataclass
class Question:
    lines: list
    choices: list = None          # texts of the numbered form; None for the free form
    answers: list = field(default_factory=list)
    margin: int = 10
    blanks: list = field(default_factory=list)   # (row, col) of each blank
    labels: list = field(default_factory=list)   # (row, col) of each choice's label


def sjis_len(s):
    return len(s.encode("cp932"))


def read_drill(path):
    """Title, label and questions of a .TK file with the default delimiter."""
    with open(path, "rb") as f:
        raw = f.read().replace(b"\r", b"")
    kept = [line for line in raw.split(b"\n")
            if not line.startswith(b"//") and line[:2].upper() not in (b"/N", b"/T")]
    while kept and not kept[-1]:
        kept.pop()
    title, label, rest = kept[0].decode("cp932"), kept[1].decode("cp932"), kept[2:]
    questions, i = [], 0
    while i < len(rest):
        lines = []
        while not rest[i].startswith(b"#"):
            lines.append(rest[i])
            i += 1
        first = rest[i]
        while rest[i].startswith(b"#"):
            i += 1
        answer = rest[i].decode()
        i += 1
        longest = max(len(line) + 1 for line in lines)
        margin = 0 if longest > 73 else 5 if longest >= 66 else 10
        q = Question([line.decode("cp932") for line in lines], margin=margin)
        for j, line in enumerate(lines):
            offset = 0
            for ch in line.decode("cp932"):
                if ch == "_" and (offset == 0 or line[offset - 1] != 0x5F):
                    q.blanks.append((2 * j + 5, margin + offset))
                offset += sjis_len(ch)
        q.answers = [answer[2 * k] for k in range(len(q.blanks))]
        if first[1:2] != b"#":
            q.choices = [c.decode("cp932") for c in first[1:].split(b"#")]
            row, col = 2 * (len(lines) - 1) + 8, margin + 2
            for text in q.choices:
                n = sjis_len(text)
                if col + n + 5 > 70:
                    row, col = row + 1, margin + 2
                q.labels.append((row, col))
                col += n + 5
        questions.append(q)
    return title, label, questions


# -- the screen as pyte shows it ---------------------------------------------------------
def read(t, row, col, cells):
    """The text in cells [col, col + cells) of a row; a double-byte character takes two."""
    out, c = [], col
    while c < col + cells:
        ch = t.cell(row, c).data
        out.append(ch)
        c += 2 if ch and len(ch.encode("cp932", "replace")) == 2 else 1
    return "".join(out)


def shows(t, row, col, text):
    return read(t, row, col, sjis_len(text)) == text


def fg(t, row, col):
    return t.cell(row, col).fg


def bar(t, count):
    return [(t.cell(21, 10 + 2 * i).data, fg(t, 21, 10 + 2 * i)) for i in range(count)]


EMPTY, FILLED = ("□", "red"), ("■", "blue")


def click(t, row, col):
    t.send(f"\x1b[<0;{col + 1};{row + 1}M\x1b[<0;{col + 1};{row + 1}m")


# -- driving a drill ---------------------------------------------------------------------
class DrillCase(unittest.TestCase):
    def run_dir(self, drill_text=None, name="RENSYU00"):
        d = tempfile.mkdtemp(prefix="tvk-drill-")
        self.addCleanup(shutil.rmtree, d, True)
        path = os.path.join(d, name + ".TK")
        if drill_text is None:
            shutil.copy(SAMPLE, path)
        else:
            with open(path, "wb") as f:
                f.write(drill_text.replace("\n", "\r\n").encode("cp932"))
        return d, read_drill(path)

    def start(self, args, cwd, machine=None, **kw):
        env = kw.pop("env", {})
        if machine:
            env["TVK_MACHINE"] = machine
        t = Terminal([program("TVK_BIN"), *args], cwd=cwd, env=env, **kw)
        self.addCleanup(t.close)
        return t

    def wait_asked(self, t, q):
        """The question is on the screen with its blanks open and the first one asked."""
        t.wait_for(lambda: all(shows(t, 5 + 2 * j, q.margin, line) for j, line in enumerate(q.lines))
                   and shows(t, 23, 45, "入力！"), what=f"question {q.lines[0]!r}")

    def pick(self, t, q, b, key=None, choice=None):
        """Answers blank b by key or by clicking choice number `choice`; waits for the result."""
        if choice is not None:
            key = str(choice)
            row, col = q.labels[choice - 1]
            click(t, row, col + 2)
        else:
            t.send(key)
        right = key == q.answers[b]
        face, colour = ("(^_^)", "green") if right else ("(*_*)", "red")
        row, col = q.blanks[b]
        if q.choices is None:
            t.wait_for(lambda: shows(t, 4, 54, face) and fg(t, 4, 54) == colour, what=face)
            return
        text = q.choices[int(key, 36) - 1]
        t.wait_for(lambda: shows(t, row, col, text) and fg(t, row, col) == colour
                   and shows(t, 4, 54, face) and fg(t, 4, 54) == colour, what=f"{text!r} in {colour}")
        if not right:
            blank = "_" * sjis_len(text)
            t.wait_for(lambda: shows(t, row, col, blank) and fg(t, row, col + 1) == "red",
                       what="the wrong pick erased")

    def answer(self, t, q):
        for b, key in enumerate(q.answers):
            self.pick(t, q, b, key)

    def next_prompt(self, t, go="\r"):
        t.wait_for(lambda: shows(t, 23, 45, NEXT_PROMPT), what="the prompt for the next question")
        t.send(go)

    def check_opening(self, t, title, instruction, count, panel=NO_HISTORY):
        """Header, panel, empty bar: the screen before the first pick."""
        for (row, col, text, colour) in [
                (0, 5, title, "green"), (2, 5, instruction, "cyan"), (3, 18, "正解: 削除", "red"),
                (3, 31, "(#: スキップ)", "magenta"), (3, 45, "(ESC: 途中終了)", "blue"),
                (0, 64, f"総    数 {count:5d}", "default"),
                *((2 + i, 64, text, "brown") for i, text in enumerate(panel))]:
            self.assertEqual(read(t, row, col, sjis_len(text)), text)
            self.assertEqual(fg(t, row, col), colour, text)
        self.assertEqual(bar(t, count), [EMPTY] * count)
        self.assertEqual(t.cell(21, 10 + 2 * count).data, " ")

    def elapsed(self, t):
        m = re.fullmatch(r"経過時間 ([ \d]\d)'(\d\d)", read(t, 1, 64, 14))
        self.assertIsNotNone(m, read(t, 1, 64, 14))
        return int(m.group(1)) * 60 + int(m.group(2))

    def check_completion(self, t, right, wrong):
        t.wait_for(lambda: shows(t, 21, 14, DONE), what="the completion message")
        seconds = self.elapsed(t)
        self.assertEqual(fg(t, 21, 14), "green")
        closing = f"正解率 {right * 100 / (right + wrong):5.1f}%, 正解入力速度 {right * 60 / seconds:5.1f} 問/分"
        self.assertEqual(read(t, 22, 14, sjis_len(closing)), closing)
        self.assertEqual(fg(t, 22, 14), "brown")
        self.assertEqual(read(t, 0, 64, 14), " " * 14, "questions left erased")
        self.assertEqual(read(t, 21, 0, 14), " " * 14, "the bar erased")
        self.assertEqual(read(t, 23, 45, 34), " " * 34, "the prompt field blanked")
        return seconds

    def finish(self, t, key="x"):
        t.send(key)
        self.assertEqual(t.finish(), 0, t.stderr)
        self.assertEqual(t.handed_back(), [])

    def check_history(self, d, minutes, seconds, count, right, wrong, label, before=b""):
        """The file holds what it held before and one line more, for this run."""
        with open(os.path.join(d, "drilllog.dat"), "rb") as f:
            data = f.read()
        self.assertEqual(data[:len(before)], before)
        m = re.fullmatch(rb"((?:[ \d]\d){4}),((?:[ \d]\d){4}),(\d{3})(\d{3})(\d{3})(\d{3})(\d{3}) (.*)\r\n",
                         data[len(before):], re.S)
        self.assertIsNotNone(m, data)
        start, end = (tuple(int(m.group(g)[i:i + 2]) for i in range(0, 8, 2)) for g in (1, 2))
        self.assertIn(start, minutes)
        self.assertIn(end, minutes)
        self.assertLessEqual(minutes.index(start), minutes.index(end))
        numbers = [int(m.group(g)) for g in range(3, 8)]
        self.assertEqual(numbers, [seconds, count, right, wrong, count])
        self.assertEqual(m.group(8).decode("cp932"), label)
        return data


class Clock:
    """The (month, day, hour, minute) tuples that a run may record, in order."""

    def __init__(self):
        self.begin = time.time()

    def minutes(self):
        now, out, ts = time.time(), [], self.begin
        while True:
            tm = time.localtime(min(ts, now))
            stamp = (tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min)
            if not out or out[-1] != stamp:
                out.append(stamp)
            if ts >= now:
                return out
            ts += 30


class WholeRuns(DrillCase):
    def test_pc_at_sample_run_then_next_start(self):
        d, (title, label, qs) = self.run_dir()
        clock = Clock()
        t = self.start([], d)
        for row, col, text in [
                (10, 9, "引き数で問題ファイルを指定できます"),
                (12, 9, "例: TVK K3T1(cr)    ('漢字検定３級問１'形式の問題の意味のファイル名)"),
                (13, 9, " " * 20 + "(拡張子は '.TK'に固定です)"),
                (14, 9, " " * 20 + "(問題ファイルのｻﾌﾞﾃﾞｨﾚｸﾄﾘは自由に設定できます)"),
                (19, 9, "RENSYU00.TK ファイルを使用します。 CRを押して下さい!")]:
            t.wait_for(lambda: shows(t, row, col, text), what=text)
        t.quiet(0.2)
        self.assertTrue(shows(t, 10, 9, "引き数"), "the usage screen waits for a key")
        t.send("x")
        q1, q2, q3 = qs[0], qs[1], qs[2]
        self.wait_asked(t, q1)
        self.check_opening(t, title, "正しいものを選んで、空所を埋めなさい。", 13)
        self.assertEqual(t.cell(*q1.blanks[0]).bg, "blue", "the asked blank is boxed")

        self.pick(t, q1, 0, "2")
        self.pick(t, q1, 0, "1")
        self.next_prompt(t)
        self.assertEqual(read(t, 0, 64, 14), "総    数    13", "a question with a wrong pick is not done")
        self.assertEqual(bar(t, 2), [EMPTY, EMPTY])

        self.wait_asked(t, q2)
        self.pick(t, q2, 0, choice=2)
        t.wait_for(lambda: shows(t, 23, 45, NEXT_PROMPT), what="prompt after a clean question")
        self.assertEqual(read(t, 0, 64, 14), "残    数    12")
        self.assertEqual(bar(t, 3), [EMPTY, FILLED, EMPTY])
        self.next_prompt(t, go="")
        click(t, 12, 40)  # at the prompt any click goes on

        self.wait_asked(t, q3)
        t.send("#")
        self.next_prompt(t)
        self.assertEqual(fg(t, 1, 64), "cyan", "after a skip the time is written in the highlight's colour")
        for q in qs[3:] + [q1]:
            self.wait_asked(t, q)
            self.answer(t, q)
            self.next_prompt(t)
        self.wait_asked(t, q3)
        self.assertEqual(read(t, 0, 64, 14), "残    数     1")
        self.assertEqual(bar(t, 13), [FILLED] * 2 + [EMPTY] + [FILLED] * 10)
        self.answer(t, q3)
        seconds = self.check_completion(t, right=16, wrong=1)
        self.assertGreaterEqual(seconds, 15, "every question asked counts at least a second")
        self.finish(t)
        line = self.check_history(d, clock.minutes(), seconds, 13, 16, 1, label)

        # the next start sums that line; a quit run adds nothing to it
        t = self.start(["RENSYU00"], d)
        t.wait_for(lambda: shows(t, 20, 11, "RENSYU00 ファイルを使用します"), what="the file named")
        self.wait_asked(t, q1)
        for row, text in [(2, f"累積時間{seconds // 3600:3d}:{seconds // 60 % 60:02d}"),
                          (3, f"正 解 率 {16 * 100 / 17:5.1f}"), (4, f"平均速度 {16 * 60 / seconds:5.1f}")]:
            self.assertEqual(read(t, row, 64, 14), text)
            self.assertEqual(fg(t, row, 64), "brown")
        t.send("\x1b")
        t.wait_for(lambda: shows(t, 21, 14, GIVE_UP), what="the give-up message")
        self.finish(t, key="\r")
        with open(os.path.join(d, "drilllog.dat"), "rb") as f:
            self.assertEqual(f.read(), line)

    def test_pc98_run(self):
        d, (title, label, (q1, q2, q3)) = self.run_dir(MINI, "MINI")
        with open(os.path.join(d, "drilllog.dat"), "wb") as f:
            f.write(HISTORY)
        clock = Clock()
        t = self.start(["MINI"], d, machine="pc98")
        t.wait_for(lambda: shows(t, 20, 11, "MINI ファイルを使用します"), what="the file named")
        self.wait_asked(t, q1)
        self.check_opening(t, title, "読みを選びなさい。", 3, panel=HISTORY_PANEL)

        # a wrong pick: the prompt, and the drill waits for it
        self.pick(t, q1, 0, "3")
        self.pick(t, q1, 0, "1")
        t.wait_for(lambda: shows(t, 23, 45, NEXT_PROMPT), what="the prompt after a wrong pick")
        t.quiet(0.3)
        self.assertTrue(shows(t, 5, q1.margin, "「一」の読みは いち"), "waits at the prompt")
        t.send("\r")

        # a skip: the next question at once, without a prompt
        self.wait_asked(t, q2)
        t.send("#")
        self.assert_no_prompt_until_asked(t, q3)

        # a clean pick by mouse: a pause of 50 frames, no prompt
        self.pick(t, q3, 0, choice=3)
        shown = time.monotonic()
        self.assertEqual(read(t, 23, 45, 11), " " * 10 + "3", "the echo stays in the prompt field")
        self.assert_no_prompt_until_asked(t, q1)
        self.assertGreater(time.monotonic() - shown, 0.7)
        self.assertEqual(read(t, 0, 64, 14), "残    数     2")
        self.assertEqual(bar(t, 3), [EMPTY, EMPTY, FILLED])

        self.answer(t, q1)
        self.assert_no_prompt_until_asked(t, q2)
        self.answer(t, q2)
        seconds = self.check_completion(t, right=4, wrong=1)
        self.assertGreaterEqual(seconds, 5)
        self.finish(t)
        self.check_history(d, clock.minutes(), seconds, 3, 4, 1, label, before=HISTORY)

    def assert_no_prompt_until_asked(self, t, q):
        prompted = []

        def asked():
            prompted.append(shows(t, 23, 45, NEXT_PROMPT))
            return shows(t, 5, q.margin, q.lines[0]) and shows(t, 23, 45, "入力！")
        t.wait_for(asked, what=f"question {q.lines[0]!r}")
        self.assertFalse(any(prompted), "no prompt between the questions")

    def test_leaving_mid_run_leaves_no_record(self):
        # ESC as a lone byte (held for a few frames), as a kitty press held until its release
        for machine, way in [(None, "esc"), ("pc98", "esc"), (None, "kitty"), (None, "ctrl-c")]:
            with self.subTest(machine=machine, way=way):
                d, (_, _, (q1, q2, *_)) = self.run_dir()
                t = self.start(["RENSYU00"], d, machine=machine, kitty=way == "kitty")
                self.wait_asked(t, q1)
                self.answer(t, q1)
                if machine is None:
                    self.next_prompt(t)
                self.wait_asked(t, q2)
                if way == "ctrl-c":
                    t.send("\x03")
                    self.assertEqual(t.finish(), 130)
                    self.assertEqual(t.handed_back(), [])
                    self.assertFalse(shows(t, 21, 14, GIVE_UP))
                else:
                    if way == "kitty":
                        self.assertEqual(t.kitty_stack, [31])
                    t.send("\x1b[27u" if way == "kitty" else "\x1b")
                    t.wait_for(lambda: shows(t, 21, 14, GIVE_UP), what="the give-up message")
                    self.assertEqual(fg(t, 21, 14), "red")
                    if way == "kitty":
                        t.send("\x1b[27;1:3u")
                    self.finish(t, key="\r")
                    self.assertTrue(shows(t, 21, 14, GIVE_UP), "the last screen stays")
                self.assertFalse(os.path.exists(os.path.join(d, "drilllog.dat")))

    def test_pc_at_without_a_mouse(self):
        d, (_, _, (q,)) = self.run_dir(ONE, "ONE")
        t = self.start(["ONE"], d, env={"TVK_MOUSE": "off"})
        message = "マウスドライバーがありません。"
        t.wait_for(lambda: shows(t, 20, 10, message), what=message)
        t.quiet(0.2)
        self.assertEqual(read(t, 0, 0, 80).strip(), "", "the header waits for a key")
        t.send("x")
        self.wait_asked(t, q)
        self.assertFalse(shows(t, 20, 10, message))
        self.assertFalse(t.modes.get(1000) or t.modes.get(1003))
        self.pick(t, q, 0, "2")
        self.pick(t, q, 0, "1")
        t.wait_for(lambda: shows(t, 23, 45, "ﾘﾀｰﾝ/1字入力 で次へ" + " " * 12), what="the prompt for keys only")
        t.send("k")
        self.wait_asked(t, q)
        self.answer(t, q)
        self.check_completion(t, right=2, wrong=1)
        self.finish(t)

    def test_history_that_cannot_be_appended(self):
        d, (_, _, (q,)) = self.run_dir(ONE, "ONE")
        os.mkdir(os.path.join(d, "drilllog.dat"))
        t = self.start(["ONE"], d)
        t.wait_text("drilllog.dat に学習の記録を書き込めません（ディレクトリである）")
        t.send(" ")
        self.wait_asked(t, q)
        self.answer(t, q)
        t.wait_for(lambda: shows(t, 21, 14, DONE), what="the completion message")
        t.send("x")
        self.assertEqual(t.finish(), 1)
        self.assertTrue(shows(t, 21, 14, "ファイルが開けません drilllog.dat（ディレクトリである）"))
        self.assertEqual(t.handed_back(), [])
        self.assertEqual(os.listdir(os.path.join(d, "drilllog.dat")), [])


class Sound(DrillCase):
    FRAME = 1 / 60

    def test_wrong_and_right_cues_in_the_wav_file(self):
        d, (_, _, (q,)) = self.run_dir(ONE, "ONE")
        out = os.path.join(d, "cues.wav")
        t = self.start(["ONE", "-B1"], d, env={"TVK_SOUND": "wav:" + out})
        self.wait_asked(t, q)
        self.pick(t, q, 0, "2")
        self.pick(t, q, 0, "1")
        self.next_prompt(t)
        self.wait_asked(t, q)
        self.answer(t, q)
        self.check_completion(t, right=2, wrong=1)
        self.finish(t)

        with wave.open(out, "rb") as w:
            self.assertEqual((w.getnchannels(), w.getsampwidth(), w.getframerate()), (1, 2, 48000))
            samples = array.array("h", w.readframes(w.getnframes()))
        notes = self.notes(samples, 48000)
        self.assertEqual(len(notes), 5, notes)
        for (f, _, length), (hz, want) in zip(notes, ((220, 8), (880, 6), (785, 3), (880, 6), (780, 3))):
            self.assertAlmostEqual(f, hz, delta=1.5)
            self.assertAlmostEqual(length / self.FRAME, want, delta=1.0, msg=f"{f:.1f} Hz")
        for (_, start, length), (_, next_start, _) in zip(notes[1:], notes[2:]):
            self.assertLess(next_start - (start + length), self.FRAME, "the right cue plays without a gap")

    @staticmethod
    def notes(samples, rate):
        """(frequency, start, length) of each steady tone, from its rising zero crossings."""
        rises, low = [], False
        for i in range(1, len(samples)):
            a, b = samples[i - 1], samples[i]
            if a < -1000:
                low = True
            if low and a < 0 <= b:
                rises.append((i - 1 + a / (a - b)) / rate)
                low = False
        notes, run = [], rises[:1]
        for prev, cur in zip(rises, rises[1:]):
            period = cur - prev
            if len(run) > 1:
                steady = (run[-1] - run[0]) / (len(run) - 1)
                same = abs(period - steady) < 0.03 * steady
            else:
                same = period < 0.02
            if same:
                run.append(cur)
                continue
            notes.append(run)
            run = [cur]
        notes.append(run)
        out = []
        for run in notes:
            if len(run) < 5:  # the period that spans a change of pitch, or a stray edge
                continue
            period = (run[-1] - run[0]) / (len(run) - 1)
            out.append((1 / period, run[0], run[-1] - run[0] + period))
        return out


if __name__ == "__main__":
    unittest.main()
