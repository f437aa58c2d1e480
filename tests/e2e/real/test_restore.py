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


if __name__ == "__main__":
    unittest.main()
