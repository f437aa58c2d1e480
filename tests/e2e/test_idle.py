"""The drill asleep at a question in a real terminal: it wakes for input only, and whatever is
held or timed keeps its frames all the same."""

import os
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


def wakeups(pid):
    """How many times the program's threads have been put on a CPU, as the scheduler counts."""
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
            total += int(f.read().split()[2])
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

    def assert_sleeps(self, t, machine):
        # the PC-98 highlight blinks: four changes a second, each drawn on time
        most = 16 if machine == "pc98" else 6
        before = wakeups(t.pid)
        rest(t, 2.0)
        self.assertLessEqual(wakeups(t.pid) - before, most, "at 60 Hz it would be 120")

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
