"""The drill asleep at a question in a real terminal: it wakes for input only, and whatever is
held or timed keeps its frames all the same."""

import math
import os
import re
import time
import unittest

from test_drill import DONE, GIVE_UP, DrillCase, click, read, shows, sjis_len

TWO = """二択ドリル
TWO 二択
「山」の読みは ____ です。
#やま#かわ
1
"""
PAIR = TWO + """「川」の読みは ____ です。
#やま#かわ
2
"""
MISS = "数字をｸﾘｯｸ!"


SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src")


def micros(header, name):
    """A timing constant of the program, read from its source so that the bounds follow it."""
    with open(os.path.join(SRC, header)) as f:
        return int(re.search(name + r" = ([\d']+);", f.read()).group(1).replace("'", ""))


BLINK_PHASE = micros("platform/display.h", "BlinkHalfMicros") / 1e6
IDLE_BOUND = micros("platform/host.h", "IdleWaitBoundMicros") / 1e6


def wakeups(pid):
    """How many times the program's threads went to sleep and were woken: voluntary switches,
    which a loaded machine's preemptions do not add to."""
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{tid}/status") as f:
            total += int(re.search(r"^voluntary_ctxt_switches:\s+(\d+)", f.read(), re.M).group(1))
    return total


def rest(t, seconds):
    """Reads for this long, whatever comes: the PC-98 highlight's blink is never quiet."""
    end = time.monotonic() + seconds
    while (left := end - time.monotonic()) > 0:
        t.pump(left)


class Idle(DrillCase):
    def asleep(self, machine=None, drill=TWO, **kw):
        d, (_, _, questions) = self.run_dir(drill, "TWO")
        self.questions = questions
        t = self.start(["TWO", "-B0"], d, machine=machine, **kw)
        q = questions[0]
        self.wait_asked(t, q)
        rest(t, 0.5)  # past the frames after the last change: asleep from here
        return t, q

    def assert_sleeps(self, t, machine, seconds=2.0):
        # one wake-up for each end of the idle bound and, on PC-98, each change of the
        # highlight's blink; one more of each for where the window falls, one for a late read
        most = math.ceil(seconds / IDLE_BOUND) + 1 + 1
        if machine == "pc98":
            most += math.ceil(seconds / BLINK_PHASE) + 1
        before = wakeups(t.pid)
        rest(t, seconds)
        self.assertLessEqual(wakeups(t.pid) - before, most, f"at 60 Hz it would be {60 * seconds:.0f}")

    def test_asleep_at_a_question_on_both_forms(self):
        for machine in (None, "pc98"):
            with self.subTest(machine=machine or "pc/at"):
                t, q = self.asleep(machine)
                self.assert_sleeps(t, machine)
                t.send("2")  # a key wakes it: the wrong pick, its 20 frames in red, and asleep again
                self.pick(t, q, 0, "2")
                rest(t, 0.5)
                self.assert_sleeps(t, machine)

    def test_a_held_button_picks_every_31_frames(self):
        t, q = self.asleep()
        row, col = q.labels[1]
        t.send(f"\x1b[<0;{col + 3};{row + 1}M")  # held on the wrong choice: picks at 11, 42, 73, 104 frames
        time.sleep(1.85)
        t.send(f"\x1b[<0;{col + 3};{row + 1}m")
        t.quiet(0.5)
        t.send("1")
        self.next_prompt(t)
        self.wait_asked(t, q)
        t.send("1")
        t.wait_for(lambda: shows(t, 21, 14, DONE), what="the completion message")
        closing = "正解率  33.3%"  # 2 right of 6: the four repeats counted
        self.assertEqual(read(t, 22, 14, sjis_len(closing)), closing)
        self.finish(t)

    def test_a_click_outside_every_box_shows_the_miss_message(self):
        t, q = self.asleep()
        clicked = time.monotonic()
        click(t, 15, 70)
        t.wait_for(lambda: shows(t, 23, 45, MISS), timeout=1.0, what="the miss message")
        self.assertGreater(time.monotonic() - clicked, 0.15, "after the 10-frame pause")
        t.quiet(0.5)
        self.assert_sleeps(t, None)
        self.pick(t, q, 0, "1")

    def test_esc_held_quits(self):
        for kitty in (False, True):
            with self.subTest(kitty=kitty):
                t, q = self.asleep(kitty=kitty)
                t.send("\x1b[27u" if kitty else "\x1b")
                t.wait_for(lambda: shows(t, 21, 14, GIVE_UP), timeout=1.0, what="the give-up message")
                if kitty:
                    t.send("\x1b[27;1:3u")
                self.assertEqual(t.finish(), 0)
                self.assertEqual(t.handed_back(), [])

    def test_the_pauses_keep_their_length(self):
        # input that comes during a pause does not end it; the lower bounds allow for a loaded
        # machine seeing the start late, the upper ones for one seeing the end late
        t, q = self.asleep()
        row, col = q.blanks[0]
        t.send("2")
        t.wait_for(lambda: shows(t, row, col, "かわ") and t.cell(row, col).fg == "red", what="the pick in red")
        shown = time.monotonic()
        rest(t, 0.1)
        t.send("1")  # typed during the 20 frames: dropped
        t.wait_for(lambda: shows(t, row, col, "____"), what="the blank again")
        self.assertGreater(time.monotonic() - shown, 20 / 60 - 0.05)
        self.assertLess(time.monotonic() - shown, 1.0)
        rest(t, 0.3)
        self.assertTrue(shows(t, row, col, "____"), "the key typed during the pause was not taken")

        # PC-98: a clean question, then 50 frames to the next one, the mouse moving meanwhile
        t, q = self.asleep("pc98", PAIR)
        t.send("1")
        t.wait_for(lambda: shows(t, row, col, "やま"), what="the right pick")
        shown = time.monotonic()
        for c in range(10, 20):
            t.send(f"\x1b[<35;{c};12M")
            rest(t, 0.05)
        self.wait_asked(t, self.questions[1])
        self.assertGreater(time.monotonic() - shown, 50 / 60 - 0.05)
        self.assertLess(time.monotonic() - shown, 1.5)


if __name__ == "__main__":
    unittest.main()
