"""What reaches the shell after tvk: a held ESC waited out, typed-ahead keys discarded, on
every way out."""

import os
import shutil
import tempfile
import time
import unittest

from harness import Terminal, program

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "faults")
PROMPT = "入力！"
DONE = "おめでとう"
GIVE_UP = "次は最後までがんばれ"
REPEAT = 0.033  # the terminal's auto-repeat, 30 a second
QUIET = 0.7     # tvk's wait for a keyboard without release reports to fall quiet


class HandBack(unittest.TestCase):
    def start(self, argv=None, **kw):
        d = tempfile.mkdtemp(prefix="tvk-handback-")
        self.addCleanup(shutil.rmtree, d, True)
        shutil.copy(os.path.join(FIXTURES, "ONE.TK"), d)
        t = Terminal(argv or [program("TVK_BIN"), "ONE"], cwd=d, **kw)
        self.addCleanup(t.close)
        return t

    def shown(self, t, text):
        return any(text in line for line in t.lines())

    def hold(self, t, seconds, first, repeat):
        """Sends a key's auto-repeat for this long; returns whether tvk was still running."""
        t.send(first)
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            t.pump(REPEAT)
            t.send(repeat)
        return t.proc.poll() is None

    def assert_nothing_for_the_shell(self, t):
        self.assertEqual(t.handed_back(), [])
        self.assertEqual(t.left_for_shell(), b"")

    def test_held_esc_without_release_reports(self):
        for seconds in (1.2, 3.5):  # the second held well past the give-up message
            with self.subTest(seconds=seconds):
                t = self.start()
                t.wait_text(PROMPT)
                self.assertTrue(self.hold(t, seconds, "\x1b", "\x1b"), "tvk ended while ESC repeated")
                self.assertTrue(self.shown(t, GIVE_UP))
                released = time.monotonic()
                self.assertEqual(t.finish(), 0)
                self.assertGreater(time.monotonic() - released, QUIET - 0.1, "the quiet spell was not waited for")
                self.assert_nothing_for_the_shell(t)

    def test_held_esc_with_release_reports(self):
        t = self.start(kitty=True)
        t.wait_text(PROMPT)
        t.wait_for(lambda: t.kitty_stack == [31], what="kitty flags pushed")
        self.assertTrue(self.hold(t, 1.2, "\x1b[27u", "\x1b[27;1:2u"), "tvk ended while ESC was held")
        self.assertTrue(self.shown(t, GIVE_UP))
        self.assertEqual(t.kitty_stack, [31], "the flags went before the release")
        t.send("\x1b[27;1:3u")
        released = time.monotonic()
        self.assertEqual(t.finish(), 0)
        self.assertLess(time.monotonic() - released, QUIET, "the release was not taken as the end of the hold")
        self.assert_nothing_for_the_shell(t)

    def test_ctrl_c_cuts_the_wait_short(self):
        t = self.start()
        t.wait_text(PROMPT)
        self.assertTrue(self.hold(t, 0.5, "\x1b", "\x1b"))
        t.wait_text(GIVE_UP)
        t.send("\x03")
        sent = time.monotonic()
        self.assertEqual(t.finish(), 0, "the run had ended already")
        self.assertLess(time.monotonic() - sent, QUIET - 0.2)
        self.assert_nothing_for_the_shell(t)

    def test_keys_typed_ahead_of_the_end(self):
        # the closing key, and keys coming after it while it might still be held
        t = self.start()
        t.wait_text(PROMPT)
        t.send("1")
        t.wait_text(DONE)
        t.send("\r")
        t.pump(0.2)
        t.send("ls\r")
        self.assertEqual(t.finish(), 0)
        self.assert_nothing_for_the_shell(t)

    def test_keys_typed_with_an_interrupt(self):
        # the kernel no longer discards them on Ctrl-C (NOFLSH): tvk does
        t = self.start([program("TVK_TERM_DEMO")])
        t.wait_text("keys:")
        t.quiet(0.05)
        t.send("\x03ls\r")
        self.assertEqual(t.finish(), 130)
        self.assert_nothing_for_the_shell(t)


if __name__ == "__main__":
    unittest.main()
