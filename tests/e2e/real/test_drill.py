"""The whole bundled drill in real terminals: one clean run, one history record."""

import unittest

from case import DRILL, RealTerminalCase


class WholeDrill(RealTerminalCase):
    def test_bundled_drill_completes_with_one_record(self):
        blanks = sum(len(keys) for _, keys in DRILL)
        for kind in ("xterm", "kitty"):
            with self.subTest(kind):
                s = self.session(kind)
                self.answer_all(s)
                s.wait_text("おめでとう")
                s.tap("Return")
                self.assertEqual(s.status(), 0)
                self.assert_terminal_handed_back(s.probe())
                record, = s.history()
                # columns 18-32: seconds, questions, right, wrong, bar cells
                self.assertEqual(record[21:33].decode(), f"{len(DRILL):03d}{blanks:03d}000{len(DRILL):03d}")


if __name__ == "__main__":
    unittest.main()
