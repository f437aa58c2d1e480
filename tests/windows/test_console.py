"""tvk.exe under wine in a pseudo-terminal: input records typed by tvk_console_feed.exe through
WriteConsoleInputW (keys down and up apart, ESC held, clicks in cells), the screen read from
the VT bytes that reach the terminal, the history file written."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import wave
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import harness  # noqa: E402
from test_drill import DONE, GIVE_UP, NEXT_PROMPT, ONE, SAMPLE, Clock, DrillCase, read, shows  # noqa: E402

BUILD = os.environ["TVK_WINDOWS_BUILD"]
PREFIX = os.path.join(BUILD, "wine-prefix")
WINE = [os.path.join(HERE, "wine.sh"), PREFIX]
FEED = os.path.join(BUILD, "tests", "windows", "tvk_console_feed.exe")
HOLD = os.path.join(BUILD, "tests", "windows", "tvk_hold_file.exe")
HISTORY = b" 3 3 9 7, 3 3 918,654020025004020 Lesson 1\r\n"
os.environ.pop("DISPLAY", None)

_MOUSE = re.compile(r"\x1b\[<(\d+);(\d+);(\d+)([Mm])")
_ESCAPE = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]")


class ConsoleTerminal(harness.Terminal):
    """The harness's terminal with a Windows program in it, whose input goes in as records."""

    def __init__(self, program, args, cwd, env=None):
        self.commands = tempfile.NamedTemporaryFile("w", prefix="tvk-feed-", suffix=".txt", delete=False)
        super().__init__([*WINE, FEED, self.commands.name, program, *args], cwd=cwd, env=env)

    def command(self, line):
        self.commands.write(line + "\n")
        self.commands.flush()

    def send(self, data):
        """Bytes as a terminal would send them, typed as the console's records instead."""
        if isinstance(data, bytes):
            data = data.decode()
        while data:
            m = _MOUSE.match(data)
            if m:
                if m.group(4) == "m":
                    self.command(f"click {int(m.group(3)) - 1} {int(m.group(2)) - 1}")
                data = data[m.end():]
            elif data[0] == "\x1b":  # a tap: down, a moment, up
                self.command("esc down")
                self.command("sleep 150")
                self.command("esc up")
                data = data[1:]
            elif data[0] == "\r":
                self.command("enter")
                data = data[1:]
            else:
                self.command("key " + data[0])
                data = data[1:]

    def close(self):
        super().close()
        self.commands.close()
        os.unlink(self.commands.name)


class Console(DrillCase):
    def start(self, args, cwd, machine=None, program=None, **kw):
        env = kw.pop("env", {})
        if machine:
            env["TVK_MACHINE"] = machine
        t = ConsoleTerminal(program or os.path.join(BUILD, "tvk.exe"), args, cwd, env)
        self.addCleanup(t.close)
        return t

    def opening(self, t, q1):
        t.wait_for(lambda: shows(t, 20, 11, "RENSYU00 ファイルを使用します"), timeout=30, what="the file named")
        self.wait_asked(t, q1)

    def test_bundled_drill_completed_with_its_record(self):
        d, (title, label, qs) = self.run_dir()
        clock = Clock()
        t = self.start(["RENSYU00"], d)
        self.opening(t, qs[0])
        self.check_opening(t, title, "正しいものを選んで、空所を埋めなさい。", 13)
        self.pick(t, qs[0], 0, "2")  # wrong: the question comes back
        self.pick(t, qs[0], 0, "1")
        self.next_prompt(t)
        for q in qs[1:] + [qs[0]]:
            self.wait_asked(t, q)
            self.answer(t, q)
            if q is not qs[0]:
                self.next_prompt(t)
        seconds = self.check_completion(t, right=16, wrong=1)
        self.finish(t)
        self.check_history(d, clock.minutes(), seconds, 13, 16, 1, label)

    def test_esc_held_gives_up_and_records_nothing(self):
        d, (_, _, qs) = self.run_dir()
        t = self.start(["RENSYU00"], d)
        self.opening(t, qs[0])
        t.command("esc down")
        t.wait_for(lambda: shows(t, 21, 14, GIVE_UP), what="the give-up message")
        t.command("esc up")
        t.quiet(0.3)
        self.finish(t, key="\r")
        self.assertFalse(os.path.exists(os.path.join(d, "drilllog.dat")))

    def test_a_path_with_japanese_folders_as_typed_at_the_prompt(self):
        d, (_, _, qs) = self.run_dir()
        os.makedirs(os.path.join(d, "授業", "漢字"))
        shutil.move(os.path.join(d, "RENSYU00.TK"), os.path.join(d, "授業", "漢字", "RENSYU00.TK"))
        t = self.start(["授業\\漢字\\rensyu00", "-B0"], d)  # backslashes, the case of a DOS name
        t.wait_for(lambda: any("漢字" in line and "ファイルを使用します" in line for line in t.lines()), timeout=30,
                   what="the file named")
        self.wait_asked(t, qs[0])
        t.send("\x1b")
        t.wait_for(lambda: shows(t, 21, 14, GIVE_UP), what="the give-up message")
        self.finish(t, key="\r")

    def test_a_click_picks(self):
        d, (_, _, qs) = self.run_dir()
        t = self.start(["RENSYU00"], d)
        self.opening(t, qs[0])
        self.pick(t, qs[0], 0, choice=1)
        t.wait_for(lambda: shows(t, 23, 45, NEXT_PROMPT), what="the prompt after a clean question")
        self.assertEqual(read(t, 0, 64, 14), "残    数    12")

    # Ctrl-Break (131) is left to the unit tests: wine's GenerateConsoleCtrlEvent delivers no
    # CTRL_BREAK_EVENT
    def test_ctrl_c_ends_as_sigint_does(self):
        d, (_, _, qs) = self.run_dir()
        t = self.start(["RENSYU00"], d)
        self.opening(t, qs[0])
        t.command("ctrl-c")
        self.assertEqual(t.finish(timeout=20), 130, t.stderr)
        self.assertEqual(t.handed_back(), [])
        self.assertFalse(os.path.exists(os.path.join(d, "drilllog.dat")))

    def test_ctrl_c_at_the_closing_message_keeps_the_completed_run(self):
        d, (_, label, (q,)) = self.run_dir(ONE, "ONE")
        clock = Clock()
        t = self.start(["ONE"], d)
        t.wait_for(lambda: shows(t, 20, 11, "ONE ファイルを使用します"), timeout=30, what="the file named")
        self.wait_asked(t, q)
        self.answer(t, q)
        seconds = self.check_completion(t, right=1, wrong=0)
        t.command("ctrl-c")
        self.assertEqual(t.finish(timeout=20), 130, t.stderr)
        self.assertEqual(t.handed_back(), [])
        self.check_history(d, clock.minutes(), seconds, 1, 1, 0, label)

    def test_the_cues_reach_the_chosen_sound_output(self):
        d, (_, _, qs) = self.run_dir()
        # a Japanese name, which the environment holds as UTF-16 inside Windows
        t = self.start(["RENSYU00"], d, env={"TVK_SOUND": "wav:合図.wav"})
        self.opening(t, qs[0])
        self.pick(t, qs[0], 0, "2")  # the wrong cue
        t.send("\x1b")
        t.wait_for(lambda: shows(t, 21, 14, GIVE_UP), what="the give-up message")
        self.finish(t, key="\r")
        with wave.open(os.path.join(d, "合図.wav")) as w:
            samples = w.readframes(w.getnframes())
        self.assertTrue(any(samples), "the wrong pick was heard")

    def test_alone_in_its_console_the_last_screen_stays_until_a_key(self):
        # as from Explorer: tvk.exe started by itself is the only program in its console (under
        # wine, started in a terminal, it is too); its keys come from the terminal here
        d, _ = self.run_dir()
        t = harness.Terminal([*WINE, os.path.join(BUILD, "tvk.exe"), "NONE"], cwd=d)
        self.addCleanup(t.close)
        t.wait_for(lambda: any("ファイルオープンエラー" in line for line in t.lines()), timeout=30, what="the open error")
        t.send("x")  # the drill's own wait
        t.quiet(1.0)
        self.assertIsNone(t.proc.poll(), "the window would have closed with the message on it")
        self.assertTrue(any("ファイルオープンエラー" in line for line in t.lines()), "the last screen stays")
        t.send("x")
        self.assertEqual(t.finish(timeout=20), 1, t.stderr)

    def hold(self, d, name):
        """The file held open by another program that shares it with no one, as a spreadsheet
        program may hold it; let go when the returned process's input is closed."""
        holder = subprocess.Popen([*WINE, HOLD, name], cwd=d, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(holder.wait, 30)
        self.addCleanup(holder.stdin.close)
        self.assertEqual(holder.stdout.readline().strip(), b"held")
        return holder

    def run_without_history(self, d, q, japanese, english):
        """The reason named before the first question, the run completed, its record told on
        standard error after the hand-back; the exit status 1."""
        t = self.start(["ONE"], d)
        t.wait_text("drilllog.dat に学習の記録を書き込めません（" + japanese + "）", timeout=30)
        t.wait_text("drilllog.dat cannot take this run's record: " + english + ".")
        t.send(" ")
        self.wait_asked(t, q)
        self.answer(t, q)
        t.wait_for(lambda: shows(t, 21, 14, DONE), what="the completion message")
        t.send("x")
        self.assertEqual(t.finish(timeout=20), 1, t.stderr)
        self.assertIn("could not be written to drilllog.dat (" + english + "); here it is:", t.stderr)
        self.assertRegex(t.stderr, r"\n(?:[ \d]\d){4},(?:[ \d]\d){4},\d{15} ONE 一問\n")

    def test_a_history_another_program_holds_is_named_and_the_record_kept_apart(self):
        d, (_, _, (q,)) = self.run_dir(ONE, "ONE")
        with open(os.path.join(d, "drilllog.dat"), "wb") as f:
            f.write(HISTORY)
        holder = self.hold(d, "drilllog.dat")
        self.run_without_history(d, q, "ほかのプログラムが使用中", "in use by another program")
        holder.stdin.close()
        holder.wait(30)
        with open(os.path.join(d, "drilllog.dat"), "rb") as f:
            self.assertEqual(f.read(), HISTORY)

    def test_a_read_only_folder_is_named_before_the_first_question(self):
        d, (_, _, (q,)) = self.run_dir(ONE, "ONE")
        shown = tempfile.mkdtemp(prefix="tvk-ro-")
        self.addCleanup(os.rmdir, shown)
        # a write-protected stick, as a read-only bind mount shows it (root only)
        if subprocess.run(["mount", "--bind", d, shown], capture_output=True).returncode != 0:
            self.skipTest("no bind mount here (mount needs root)")
        # lazily: wine's server may still hold the folder a moment after the program ends
        self.addCleanup(subprocess.run, ["umount", "-l", shown])
        if subprocess.run(["mount", "-o", "remount,bind,ro", shown], capture_output=True).returncode != 0:
            self.skipTest("no read-only remount here")
        # wine reports a read-only file system as access denied, where Windows says a disk is
        # write-protected (named 読み出し専用のディスク / read-only file system)
        self.run_without_history(shown, q, "書き込みの許可がない", "permission denied")
        self.assertEqual(os.listdir(d), ["ONE.TK"])

    def test_a_drill_another_program_holds_is_named(self):
        d, _ = self.run_dir()
        self.hold(d, "RENSYU00.TK")
        t = harness.Terminal([*WINE, os.path.join(BUILD, "tvk.exe"), "RENSYU00"], cwd=d)
        self.addCleanup(t.close)
        t.wait_text("RENSYU00 を開けません: ほかのプログラムが使用中 (in use", timeout=30)
        t.send("x")
        t.quiet(0.5)
        t.send("x")
        self.assertEqual(t.finish(timeout=20), 1, t.stderr)
        self.assertIn("tvk: RENSYU00.TK: in use by another program", t.stderr)

    def test_unpacked_zip_runs_its_own_sample(self):
        zips = [f for f in os.listdir(BUILD) if re.fullmatch(r"tvk-.*-windows-x64\.zip", f)]
        self.assertEqual(len(zips), 1, zips)
        d = tempfile.mkdtemp(prefix="tvk-zip-")
        self.addCleanup(shutil.rmtree, d, True)
        with zipfile.ZipFile(os.path.join(BUILD, zips[0])) as z:
            z.extractall(d)
        (top,) = os.listdir(d)
        unpacked = os.path.join(d, top)
        self.assertEqual(sorted(f for f in os.listdir(unpacked) if f.endswith(".exe")),
                         ["tvk-check.exe", "tvk-log.exe", "tvk.exe"])
        for exe in ("tvk.exe", "tvk-check.exe", "tvk-log.exe"):  # what the tests run, debug info apart
            with open(os.path.join(unpacked, exe), "rb") as shipped, open(os.path.join(BUILD, exe), "rb") as built:
                data = shipped.read()
                self.assertTrue(data == built.read(), exe)
            # the manifest (long paths, Windows 10 and 11) and the version Explorer shows
            for part in (b">true</longPathAware>", b'<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>',
                         "FileDescription".encode("utf-16-le"), f"{exe}".encode("utf-16-le")):
                self.assertIn(part, data, exe)
        self.assertNotIn("README.md", os.listdir(unpacked), "the developers' README")
        # text for Notepad: UTF-8 with its mark, CR LF; the first step first
        texts = ["READ-ME-FIRST.txt", "LICENSE.txt", "docs/windows.txt", "docs/history.txt", "manual/tvk-log.txt",
                 "manual/ja/tvk-log.txt"]
        for name in texts:
            with open(os.path.join(unpacked, name), "rb") as f:
                data = f.read()
            self.assertTrue(data.startswith(b"\xef\xbb\xbf"), name)
            self.assertNotIn(b"\n", data.replace(b"\r\n", b""), name)
            data.decode("utf-8")
        with open(os.path.join(unpacked, "READ-ME-FIRST.txt"), encoding="utf-8-sig") as f:
            first = f.read()
        self.assertTrue(first.startswith("はじめに / Read me first"), first[:40])
        for step in ("tvk.exe をダブルクリック", "ドラッグ＆ドロップ", "drilllog.dat", "tvk-check", "tvk-log",
                     "Double-click tvk.exe", "Drop a .TK file onto tvk.exe"):
            self.assertIn(step, first)
        with open(os.path.join(unpacked, "manual", "ja", "tvk-log.txt"), encoding="utf-8-sig") as f:
            self.assertIn("--by", f.read())
        elsewhere = tempfile.mkdtemp(prefix="tvk-cwd-")
        self.addCleanup(shutil.rmtree, elsewhere, True)
        # started elsewhere without a file: the sample beside the program, named on the usage screen
        t = self.start([], elsewhere, program=os.path.join(unpacked, "tvk.exe"))
        t.wait_for(lambda: any("RENSYU00.TK" in line for line in t.lines()), timeout=30, what="the sample named")
        t.send("x")
        t.wait_for(lambda: shows(t, 23, 45, "入力！"), what="the first question")
        t.send("\x1b")
        t.wait_for(lambda: shows(t, 21, 14, GIVE_UP), what="the give-up message")
        self.finish(t, key="\r")


class ProgramsOnTheConsole(unittest.TestCase):
    """The three programs writing to the console itself (wine's, code page 437 by default):
    their Japanese arrives whole."""

    def on_console(self, program, args, cwd, env=None):
        t = harness.Terminal([*WINE, os.path.join(BUILD, program), *args], cwd=cwd, env=env)
        self.addCleanup(t.close)
        status = t.finish(timeout=60)
        text = _ESCAPE.sub("", t.raw.decode("utf-8", "replace"))
        self.assertNotIn("\ufffd", text, program)
        return status, text

    def test_japanese_reaches_the_console_whole(self):
        d = tempfile.mkdtemp(prefix="tvk-console-")
        self.addCleanup(shutil.rmtree, d, True)
        for i in range(40):  # more than one write's worth
            shutil.copy(SAMPLE, os.path.join(d, f"D{i:02d}.TK"))
        with open(os.path.join(d, "drilllog.dat"), "wb") as f:
            f.write(HISTORY)
        status, text = self.on_console("tvk-check.exe", ["*.TK"], d)
        self.assertEqual((status, text.count("問題なし (no problems)")), (0, 40), text)
        status, text = self.on_console("tvk-log.exe", [], d)
        self.assertEqual(status, 0)
        self.assertIn("回数 runs 1", text)
        self.assertIn("正解率 accuracy", text)
        # LANG stays C.UTF-8: wine gives the terminal the characters of that locale
        status, text = self.on_console("tvk.exe", ["/?"], d, env={"LC_MESSAGES": "ja_JP.UTF-8"})
        self.assertEqual(status, 0)
        self.assertIn("使い方: tvk", text)


if __name__ == "__main__":
    unittest.main()
