"""The installed tvk, started with no argument where there is no RENSYU00.TK: it takes the sample
installed beside it, names it, and keeps the history in the current directory.
Run by tests/install/install_test.sh with TVK_BIN set to the installed program."""

import os
import shutil
import tempfile
import unittest

from test_drill import DONE, DrillCase, read_drill, shows


class InstalledSample(DrillCase):
    def test_the_installed_sample_with_the_history_here(self):
        sample = os.path.realpath(os.path.join(os.path.dirname(os.environ["TVK_BIN"]), "..", "share", "tvk",
                                               "RENSYU00.TK"))
        with open(sample, "rb") as f:
            before = f.read()
        _, _, questions = read_drill(sample)
        d = tempfile.mkdtemp(prefix="tvk-installed-")
        self.addCleanup(shutil.rmtree, d, True)
        t = self.start([], d)
        t.wait_for(lambda: shows(t, 19, 9, "RENSYU00.TK ファイルを使用します。 CRを押して下さい!")
                   and shows(t, 20, 9, f"({sample})"), what="the installed sample named")
        t.send("\r")
        for q in questions:
            self.wait_asked(t, q)
            self.answer(t, q)
            if q is not questions[-1]:
                self.next_prompt(t)
        t.wait_for(lambda: shows(t, 21, 14, DONE), what="the completion message")
        self.finish(t)
        self.assertEqual(sorted(os.listdir(d)), ["drilllog.dat", "drillq.dat"])
        with open(sample, "rb") as f:
            self.assertEqual(f.read(), before, "the installed sample is left as it was")
        self.assertEqual(sorted(os.listdir(os.path.dirname(sample))), ["RENSYU00.TK"])


if __name__ == "__main__":
    unittest.main()
