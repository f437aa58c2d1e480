"""The drill in terminals of fewer colours: the nearest of those terminfo promises, every
screen readable, reverse video where there are none."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from harness import program
from test_drill import DrillCase, MINI, shows

LEGEND = (3, 45, "(ESC: 途中終了)")


class FewerColours(DrillCase):
    def asked(self, term, **kw):
        d, (_, _, questions) = self.run_dir(MINI)
        t = self.start(["RENSYU00"], d, env={"TERM": term, "TVK_COLORS": "", "COLORTERM": ""}, **kw)
        self.wait_asked(t, questions[0])
        t.quiet()
        return t, questions[0]

    def test_linux_console(self):
        # eight colours: bold for the bright ones, as the console shows them; its blank boxed blue
        for machine in ("", "pc98"):
            with self.subTest(machine=machine or "pc/at"):
                t, q = self.asked("linux", machine=machine)
                self.assertNotIn(b"38;5;", bytes(t.raw))
                self.assertNotRegex(bytes(t.raw), rb"\x1b\[[\d;]*(9\d|10\d)[;m]")
                row, col, text = LEGEND
                self.assertTrue(shows(t, row, col, text))
                legend = t.cell(row, col)
                self.assertEqual((legend.fg, legend.bold, legend.bg), ("blue", True, "black"))
                title = t.cell(0, 5)
                self.assertEqual((title.fg, title.bold), ("green", machine == "pc98"))
                blank_row, blank_col = q.blanks[0]
                if not machine:
                    self.assertEqual(t.cell(blank_row, blank_col).bg, "blue", "the blank asked")

    def test_no_colours(self):
        # vt100: no colour at all; the blank asked and the pointer are reverse video
        t, q = self.asked("vt100")
        sgrs = set(re.findall(rb"\x1b\[([\d;]*)m", bytes(t.raw)))
        self.assertLessEqual(sgrs, {b"0", b"0;7"}, sgrs)
        blank_row, blank_col = q.blanks[0]
        self.assertTrue(t.cell(blank_row, blank_col).reverse)
        self.assertFalse(t.cell(blank_row, blank_col + 4).reverse)
        self.assertFalse(t.cell(*LEGEND[:2]).reverse)


class InTmux(unittest.TestCase):
    """tmux with its default TERM, screen: eight colours, whatever the outer terminal has."""

    def setUp(self):
        if not shutil.which("tmux"):
            if os.environ.get("CI"):
                self.fail("no tmux (scripts/install-deps installs it)")
            self.skipTest("no tmux")
        self.dir = tempfile.mkdtemp(prefix="tvk-tmux-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "samples", "RENSYU00.TK"),
                    self.dir)
        conf = os.path.join(self.dir, "tmux.conf")
        with open(conf, "w") as f:
            f.write("set -g default-terminal screen\nset -sg escape-time 20\n")
        self.tmux = ["tmux", "-u", "-L", f"tvk-colours-{os.getpid()}", "-f", conf]
        self.env = {k: v for k, v in os.environ.items() if k not in ("TMUX", "COLORTERM", "TVK_COLORS")}
        self.env.update({"LANG": "C.UTF-8", "TERM": "xterm-256color"})
        self.addCleanup(subprocess.run, [*self.tmux, "kill-server"], env=self.env, capture_output=True)

    def capture(self):
        return subprocess.run([*self.tmux, "capture-pane", "-p", "-e", "-t", "0"], env=self.env,
                              capture_output=True, text=True, check=True).stdout

    def test_eight_colours(self):
        tvk = program("TVK_BIN")
        subprocess.run([*self.tmux, "new-session", "-d", "-x", "80", "-y", "25", "-c", self.dir,
                        f"TVK_SOUND=off {tvk} RENSYU00; sleep 30"], env=self.env, check=True)
        end = time.monotonic() + 10
        screen = ""
        while "入力！" not in screen and time.monotonic() < end:
            time.sleep(0.1)
            screen = self.capture()
        self.assertIn("入力！", screen)
        row = screen.splitlines()[LEGEND[0]]
        # the legend in bright blue by bold on the black the rest of the row has
        self.assertRegex(row, r"\x1b\[1m\x1b\[34m\(ESC: 途中終了\)")
        self.assertNotIn("38;5", screen)
        self.assertIn("\x1b[40m", screen)


if __name__ == "__main__":
    unittest.main()
