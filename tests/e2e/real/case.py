"""The common ground of the real-terminal tests: a display and a terminal per test."""

import os
import unittest

from problems import questions
from terminal import SAMPLES, SLOW_TERMINAL, Display, Session, poll

MOUSE_MODES = (1000, 1003, 1006)
SET, RESET = 1, 2  # DECRQM: the mode is on, off
NEXT_PROMPT = "で次へ"
DRILL = questions(os.path.join(SAMPLES, "RENSYU00.TK"))


class RealTerminalCase(unittest.TestCase):
    def session(self, kind, tvk_args=("RENSYU00",), **kw):
        display = Display()
        self.addCleanup(display.close)
        s = Session(display, kind, list(tvk_args), **kw)
        self.addCleanup(s.close)
        return s

    def wait_question(self, s, n=0):
        s.wait_text(DRILL[n][0])

    def blanks_left(self, s):
        return sum(line.count("____") for line in s.lines())

    def answer_all(self, s):
        """Answers every question of the bundled drill right, one blank at a time."""
        for n, (text, keys) in enumerate(DRILL):
            s.wait_text(text)
            for i, key in enumerate(keys):
                before = self.blanks_left(s)
                s.tap(key)
                if i + 1 < len(keys):  # the next blank is asked once this one is filled
                    poll(lambda: self.blanks_left(s) < before, SLOW_TERMINAL, "the blank to be filled")
            if n + 1 < len(DRILL):  # on PC/AT every question ends with a prompt
                s.wait_text(NEXT_PROMPT)
                s.tap("Return")

    def assert_terminal_handed_back(self, probe, allowed=""):
        """Nothing typed for tvk waits for the shell, and no mode of tvk's is left on."""
        self.assertTrue(probe["answered"], "the terminal did not answer the probe")
        stray = "".join(c for c in probe["stray"] if c not in allowed)
        self.assertEqual(stray, "", "bytes left for the shell")
        self.assertEqual({m: probe["modes"].get(m) for m in MOUSE_MODES}, {m: RESET for m in MOUSE_MODES},
                         "mouse reporting left on")
        self.assertIn(probe["kitty_flags"], (None, 0), "kitty keyboard flags left pushed")
        self.assertEqual(probe["modes"].get(25), SET, "text cursor left hidden")
        self.assertTrue(probe["settings_kept"], "terminal settings not restored")
