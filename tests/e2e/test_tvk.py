"""tvk itself in a terminal: whatever the drill does, the terminal comes back as it was."""

import signal
import tempfile
import time
import unittest

from harness import Terminal, program, run_without_terminal


class Tvk(unittest.TestCase):
    def test_no_terminal(self):
        r = run_without_terminal([program("TVK_BIN"), "RENSYU00"])
        self.assertEqual(r.returncode, 2)
        self.assertIn("terminal", r.stderr)

    def test_sound_file_that_cannot_be_written_stops_tvk_before_the_terminal_is_touched(self):
        with Terminal([program("TVK_BIN"), "RENSYU00"], env={"TVK_SOUND": "wav:/dev/full"}) as t:
            status = t.finish()
            self.assertEqual(status, 2, t.stderr)
            self.assertEqual(t.stderr.splitlines(),
                             ["tvk: 音を /dev/full に書けません: No space left on device",
                              "tvk: cannot write the sound to /dev/full: No space left on device"])
            self.assertEqual(bytes(t.raw), b"")

    def test_terminal_handed_back_after_a_run_and_after_sigterm(self):
        # in an empty directory the drill finds no problem file; if it waits, SIGTERM ends it
        with tempfile.TemporaryDirectory() as empty, Terminal([program("TVK_BIN"), "NOFILE"], cwd=empty) as t:
            end = time.monotonic() + 1.5
            while t.proc.poll() is None and time.monotonic() < end:
                t.pump(0.05)
            terminated = t.proc.poll() is None
            if terminated:
                t.kill(signal.SIGTERM)
            status = t.finish()
            self.assertEqual(status, 128 + signal.SIGTERM if terminated else 1, t.stderr)
            self.assertEqual(t.handed_back(), [])


if __name__ == "__main__":
    unittest.main()
