"""Interrupts in real terminals: whatever is typed, the terminal gets its modes back."""

import unittest

from case import RealTerminalCase

BURST = ["ctrl+c", "ctrl+backslash"] * 500
INTERRUPTS = "\x03\x1c"


class InterruptBurst(RealTerminalCase):
    def interrupted(self, s):
        status = s.status()
        self.assertIn(status, (130, 131))
        self.assert_terminal_handed_back(s.probe(), allowed=INTERRUPTS)
        self.assertEqual(s.history(), [])

    def test_key_burst_in_xterm(self):
        s = self.session("xterm")
        self.wait_question(s)
        s.burst(BURST)
        self.interrupted(s)

    def test_pasted_burst_in_kitty(self):
        # kitty writes a paste in one go: later interrupt bytes arrive while the restore is
        # still on its way, and without NOFLSH each one discards it (one run in three or so)
        for run in range(3):
            with self.subTest(run=run):
                s = self.session("kitty")
                self.wait_question(s)
                s.paste(INTERRUPTS * 500)
                self.interrupted(s)


if __name__ == "__main__":
    unittest.main()
