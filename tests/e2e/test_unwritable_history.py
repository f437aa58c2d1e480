"""A history that cannot be written: said before the first question, with the file and why;
at the end the message names both, and the record itself reaches standard error once the
terminal is handed back, so that the learner can keep it."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

from harness import Terminal, as_nobody, program

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "faults")
SEED = b" 3 3 9 7, 3 3 918,654020025004020 Lesson 1\r\n"
NOTICE = "drilllog.dat に学習の記録を書き込めません"
PROMPT = "入力！"
DONE = "おめでとう"
RECORD = re.compile(r"[ \d]{8},[ \d]{8},\d{3}001001000001 fault drill")
# why a read-only folder refuses the file, as root (a read-only mount) or as another user
READ_ONLY = ("（読み出し専用のディスク）", "（書き込みの許可がない）")


def read_only_folder(d):
    """How to run a program in folder d made read-only, or None where it cannot be done.

    Root writes wherever the mode bits say no: for root the folder is bound read-only onto
    itself in a mount namespace of the program's own, or else the program runs as nobody."""
    if os.geteuid() != 0:
        os.chmod(d, 0o555)
        return []
    mount = ('mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" "$0" && cd "$0" && exec "$@"')
    probe = subprocess.run(["unshare", "-m", "sh", "-c", mount, d, "true"], capture_output=True)
    if probe.returncode == 0:
        return ["unshare", "-m", "sh", "-c", mount, d]
    prefix = as_nobody()
    if prefix is not None:
        os.chmod(d, 0o555)
    return prefix


class UnwritableHistory(unittest.TestCase):
    def folder(self):
        d = tempfile.mkdtemp(prefix="tvk-ro-")
        self.addCleanup(shutil.rmtree, d, True)
        self.addCleanup(os.chmod, d, 0o755)
        shutil.copy(os.path.join(FIXTURES, "ONE.TK"), d)
        with open(os.path.join(d, "drilllog.dat"), "wb") as f:
            f.write(SEED)
        os.chmod(d, 0o755)  # nobody may enter it
        return d

    def run_drill(self, d, argv):
        """Through the notice and one question to the end: the terminal, the notice, the question."""
        t = Terminal([*argv, program("TVK_BIN"), "ONE"], cwd=d)
        self.addCleanup(t.close)
        t.wait_text(NOTICE)
        notice = t.lines()
        self.assertEqual(notice[22].strip(), "何かキーを押してください (press a key)")
        self.assertFalse(any(PROMPT in line for line in notice), "the notice comes before the first question")
        t.send(" ")
        t.wait_text(PROMPT)
        asked = t.lines()
        self.assertFalse(any(NOTICE in line for line in asked), "the notice is gone")
        t.send("1")
        t.wait_text(DONE)
        t.send("\r")
        self.assertEqual(t.finish(), 1)
        self.assertEqual(t.handed_back(), [])
        return t, notice, asked

    def test_a_read_only_folder(self):
        d = self.folder()
        prefix = read_only_folder(d)
        if prefix is None:
            if os.environ.get("CI"):
                self.fail("no way to make a read-only folder for root (unshare or setpriv)")
            self.skipTest("no way to make a read-only folder for root")
        t, notice, asked = self.run_drill(d, prefix)
        first = next(line for line in notice if NOTICE in line).strip()
        self.assertIn(first[len(NOTICE):], READ_ONLY)
        self.assertTrue(any("drilllog.dat cannot take this run's record: " in line for line in notice), notice)
        self.assertIn("正 解 率  86.2", asked[3], "the history is read all the same")
        closing = t.lines()[21].strip()
        self.assertTrue(closing.startswith("ファイルが開けません drilllog.dat（"), closing)
        self.assertIn(closing[len("ファイルが開けません drilllog.dat"):], READ_ONLY)
        with open(os.path.join(d, "drilllog.dat"), "rb") as f:
            self.assertEqual(f.read(), SEED)
        # the record on standard error, Japanese then English, then the line itself; then its
        # question line, which was not written without it
        lines = t.stderr.splitlines()
        self.assertEqual(len(lines), 6, t.stderr)
        self.assertTrue(lines[0].startswith("tvk: drilllog.dat に記録を書き込めませんでした"), lines[0])
        self.assertTrue(lines[1].startswith("tvk: the record of this run could not be written to drilllog.dat"))
        self.assertTrue(RECORD.fullmatch(lines[2]), lines[2])
        self.assertTrue(lines[3].startswith("tvk: drillq.dat に問題ごとの記録を書き込めませんでした"), lines[3])
        self.assertEqual(lines[5][:18], lines[2][:18], "the question line under its record's dates")

    def test_the_record_follows_the_hand_back_on_the_terminal(self):
        d = self.folder()
        os.remove(os.path.join(d, "drilllog.dat"))
        os.mkdir(os.path.join(d, "drilllog.dat"))  # root cannot write it either
        t, notice, _ = self.run_drill(d, ["sh", "-c", 'exec "$@" 2>&1', "sh"])  # as a learner's shell runs it
        self.assertTrue(any(NOTICE + "（ディレクトリである）" in line for line in notice), notice)
        raw = bytes(t.raw)
        said = raw.find("tvk: drilllog.dat に記録を書き込めませんでした".encode())
        self.assertGreater(said, raw.rfind(b"\x1b[?1000l"), "written after the mouse is handed back")
        self.assertGreater(said, raw.rfind(b"\x1b[?25h"), "written after the cursor is shown again")
        self.assertTrue(any(RECORD.search(line) for line in t.lines()), "\n".join(t.lines()))
        self.assertEqual(os.listdir(os.path.join(d, "drilllog.dat")), [])


if __name__ == "__main__":
    unittest.main()
