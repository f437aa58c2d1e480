"""Clicks made while the drill pauses count for nothing, as with a polled mouse driver; the
learner's history shows only the picks made while the drill was asking."""

import os
import shutil
import tempfile
import time
import unittest

from harness import Terminal, program

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "faults")
PROMPT = "入力！"
NEXT = "ﾘﾀｰﾝ か ｸﾘｯｸ で次へ"
DONE = "おめでとう"
CHOICE_ROW = 8
CHOICE_COL = {1: 15, 2: 21, 3: 27}  # the text of each choice of "#a#b#c"
DOUBLE_CLICK = 0.1  # seconds between the clicks of a double-click


def click(t, choice):
    row, col = CHOICE_ROW + 1, CHOICE_COL[choice] + 1
    t.send(f"\x1b[<0;{col};{row}M\x1b[<0;{col};{row}m")


def double_click(t, choice):
    click(t, choice)
    time.sleep(DOUBLE_CLICK)
    click(t, choice)


def shown(t, text, row=None):
    lines = t.lines() if row is None else [t.lines()[row]]
    return any(text in line for line in lines)


def asked(t, word):
    return shown(t, word, 5) and shown(t, PROMPT, 23)


class PauseClicks(unittest.TestCase):
    def run_drill(self, name, machine, steps):
        d = tempfile.mkdtemp(prefix="tvk-clicks-")
        self.addCleanup(shutil.rmtree, d, True)
        shutil.copy(os.path.join(FIXTURES, name + ".TK"), d)
        t = Terminal([program("TVK_BIN"), name, "-B0"], cwd=d, env={"TVK_MACHINE": machine})
        self.addCleanup(t.close)
        t.wait_for(lambda: asked(t, "first"), what="the first question")
        steps(t)
        t.wait_text(DONE)
        t.send("\r")
        self.assertEqual(t.finish(), 0)
        with open(os.path.join(d, "drilllog.dat"), "rb") as f:
            return f.read()[24:30]  # right and wrong picks

    def test_clicks_in_pauses(self):
        def pc98_click_after_a_right_pick(t):
            t.send("1")
            t.wait_text("(^_^)")
            time.sleep(0.33)  # 20 frames into the 50-frame pause
            click(t, 2)
            t.wait_for(lambda: asked(t, "second"), what="the second question")
            time.sleep(0.5)  # where the click used to land as a wrong pick
            self.assertFalse(shown(t, "(*_*)"), "\n".join(t.lines()))
            t.send("1")

        def double_click_on_a_wrong_choice(t):
            double_click(t, 2)
            t.wait_text("(*_*)")
            t.wait_for(lambda: shown(t, "first ____", 5), what="the wrong pick erased")
            time.sleep(0.3)
            t.send("1")
            t.wait_text(NEXT)
            t.send("\r")
            t.wait_for(lambda: asked(t, "first"), what="the question again")
            t.send("1")

        def pc_at_double_click_on_the_right_choice(t):
            double_click(t, 1)
            t.wait_text(NEXT)
            time.sleep(0.5)
            self.assertTrue(shown(t, NEXT, 23), "the prompt was skipped:\n" + "\n".join(t.lines()))
            t.send("\r")
            t.wait_for(lambda: asked(t, "second"), what="the second question")
            t.send("1")

        cases = [
            # name, problem, machine, steps, right and wrong picks
            ("PC-98: a click during the pause after a right pick", "TWO", "pc98", pc98_click_after_a_right_pick,
             b"002000"),
            ("PC/AT: a double-click on a wrong choice", "ONE", "at", double_click_on_a_wrong_choice, b"002001"),
            ("PC/AT: a double-click on the right choice", "TWO", "at", pc_at_double_click_on_the_right_choice,
             b"002000"),
        ]
        for name, problem, machine, steps, picks in cases:
            with self.subTest(case=name):
                self.assertEqual(self.run_drill(problem, machine, steps), picks)


if __name__ == "__main__":
    unittest.main()
