"""A problem file that cannot be used: where the name is wrong the drill's own message asks to
check it; where the file is there but cannot be read, the screen says why, and so does one
line on standard error once the terminal is handed back, where the screen's message is gone."""

import os
import shutil
import tempfile
import unittest

from harness import Terminal, as_nobody, program

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "faults")
WRONG_NAME = " ファイルオープンエラー!  ファイル名を確認して下さい!"


class ProblemFileFaults(unittest.TestCase):
    def folder(self):
        d = tempfile.mkdtemp(prefix="tvk-pf-")
        self.addCleanup(shutil.rmtree, d, True)
        os.chmod(d, 0o755)
        return d

    def test_each_fault_is_told_on_the_screen_and_after_the_hand_back(self):
        # name typed, how the folder is made, the message on row 20, the line on standard error
        # (test_faults covers a directory, a file without permission, a FIFO, a device)
        cases = [
            ("K3T2", "a file of another name", "K3T2" + WRONG_NAME, ""),
            ("locked/K3T1", "a folder no one may enter",
             "locked/K3T1 を開けません: 読み出しの許可がない (permission denied)",
             "tvk: locked/K3T1.TK: permission denied"),
        ]
        for typed, made, screen, said in cases:
            with self.subTest(made):
                d = self.folder()
                prefix = []
                if made == "a file of another name":
                    shutil.copy(os.path.join(FIXTURES, "ONE.TK"), os.path.join(d, "K3T1.TK"))
                else:
                    prefix = as_nobody()
                    if prefix is None:
                        if os.environ.get("CI"):
                            self.fail("no way to run as another user (setpriv)")
                        self.skipTest("no way to run as another user")
                    os.mkdir(os.path.join(d, "locked"), 0o700)
                    shutil.copy(os.path.join(FIXTURES, "ONE.TK"), os.path.join(d, "locked", "K3T1.TK"))
                t = Terminal([*prefix, program("TVK_BIN"), typed], cwd=d)
                self.addCleanup(t.close)
                t.wait_text(screen.split(" ")[1])
                self.assertEqual(t.lines()[19].strip(), screen)
                t.send("\r")
                self.assertEqual(t.finish(), 1)
                self.assertEqual(t.stderr.strip(), said)
                self.assertEqual(t.handed_back(), [])


if __name__ == "__main__":
    unittest.main()
