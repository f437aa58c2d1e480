"""Keys as real terminals send them: press, repeat and release apart."""

import unittest

from case import DRILL, NEXT_PROMPT, RealTerminalCase


class EnterAtPrompt(RealTerminalCase):
    def test_enter_at_the_prompt_counts_once(self):
        # kitty reports Enter's release too; taken as a second Enter it would be a wrong pick
        s = self.session("kitty", tvk_args=())
        s.wait_text("CRを押して下さい")
        s.tap("Return", hold=0.15)
        self.wait_question(s)
        s.tap(DRILL[0][1][0])
        s.wait_text(NEXT_PROMPT)
        self.assertTrue(any("残    数    12" in line for line in s.lines()), "the first question was not clean")
        s.hold("Escape", 1.0)
        self.assertEqual(s.status(), 0)
        self.assertEqual(s.history(), [])


class EscHeld(RealTerminalCase):
    def test_holding_esc_leaves_nothing_for_the_shell(self):
        # a 1 s hold is past the keyboard's repeat delay: repeats come after tvk has given up;
        # a learner may go on holding for seconds after the give-up message
        for kind, seconds in (("xterm", 1.0), ("kitty", 1.0), ("xterm", 3.5), ("kitty", 3.5)):
            with self.subTest(kind, seconds=seconds):
                s = self.session(kind)
                self.wait_question(s)
                s.hold("Escape", seconds)
                self.assertEqual(s.status(), 0)
                self.assert_terminal_handed_back(s.probe())
                self.assertEqual(s.history(), [])


if __name__ == "__main__":
    unittest.main()
