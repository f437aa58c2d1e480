"""The files learners bring: a DOS file set in upper case, a drill named by its absolute path,
a drill saved as UTF-16 by today's editors."""

import os
import shutil
import tempfile
import unittest

from test_drill import GIVE_UP, ONE, Clock, DrillCase, read, read_drill, shows

# a run recorded on DOS, and the end-of-file mark a DOS editor leaves after it
DOS_HISTORY = b" 3 3 9 7, 3 3 918,654020025004020 Lesson 1\r\n\x1a"
DOS_PANEL = ("累積時間  0:10", "正 解 率  86.2", "平均速度   2.3")


class FilesLearnersBring(DrillCase):
    def folder(self):
        d = tempfile.mkdtemp(prefix="tvk-files-")
        self.addCleanup(shutil.rmtree, d, True)
        return d

    def write(self, path, data):
        with open(path, "wb") as f:
            f.write(data)

    def one(self):
        """Title, label and the question of ONE, read from a Shift-JIS copy of it."""
        path = os.path.join(self.folder(), "ONE.TK")
        self.write(path, ONE.encode("cp932"))
        title, label, (q,) = read_drill(path)
        return title, label, q

    def drill_once(self, t, q, panel):
        """The one question answered right, the panel first showing `panel`; the run's seconds."""
        self.wait_asked(t, q)
        for i, text in enumerate(panel):
            self.assertEqual(read(t, 2 + i, 64, 14), text)
        self.answer(t, q)
        seconds = self.check_completion(t, right=1, wrong=0)
        self.finish(t)
        return seconds

    def test_an_upper_case_dos_file_set(self):
        d = self.folder()
        self.write(os.path.join(d, "K3T1.TK"), ONE.replace("\n", "\r\n").encode("cp932") + b"\x1a")
        self.write(os.path.join(d, "DRILLLOG.DAT"), DOS_HISTORY)
        _, label, q = self.one()
        clock = Clock()
        t = self.start(["k3t1"], d)
        t.wait_for(lambda: shows(t, 20, 11, "k3t1 ファイルを使用します"), what="the name as typed")
        seconds = self.drill_once(t, q, DOS_PANEL)
        self.assertEqual(sorted(os.listdir(d)), ["DRILLLOG.DAT", "K3T1.TK", "drillq.dat"],
                         "no second history beside it")
        os.replace(os.path.join(d, "DRILLLOG.DAT"), os.path.join(d, "drilllog.dat"))
        self.check_history(d, clock.minutes(), seconds, 1, 1, 0, label, before=DOS_HISTORY)
        os.replace(os.path.join(d, "drilllog.dat"), os.path.join(d, "DRILLLOG.DAT"))

        # the record after the mark counts at the next start; the extension may be typed too
        t = self.start(["K3T1.TK"], d)
        self.wait_asked(t, q)
        self.assertEqual(read(t, 3, 64, 14), f"正 解 率 {26 * 100 / 30:5.1f}")
        t.send("\x1b")
        t.wait_for(lambda: shows(t, 21, 14, GIVE_UP), what="the give-up message")
        self.finish(t, key="\r")

    def test_a_drill_named_by_its_absolute_path(self):
        drills, here = self.folder(), self.folder()
        os.mkdir(os.path.join(drills, "sub"))
        self.write(os.path.join(drills, "sub", "ONE.TK"), ONE.replace("\n", "\r\n").encode("cp932"))
        _, label, q = self.one()
        clock = Clock()
        # the path begins with "/" and an option follows it: neither is taken for an option
        t = self.start([os.path.join(drills, "sub", "ONE"), "-S!"], here)
        self.wait_asked(t, q)
        self.assertEqual(read(t, 3, 31, 13), "(!: スキップ)")
        self.answer(t, q)
        seconds = self.check_completion(t, right=1, wrong=0)
        self.finish(t)
        self.check_history(here, clock.minutes(), seconds, 1, 1, 0, label)

    def test_a_drill_saved_as_utf16(self):
        d = self.folder()
        title, label, q = self.one()
        self.write(os.path.join(d, "ONE.TK"), b"\xff\xfe" + ONE.replace("\n", "\r\n").encode("utf-16-le"))
        clock = Clock()
        t = self.start(["ONE"], d)
        self.wait_asked(t, q)
        self.assertEqual(read(t, 0, 5, len(title.encode("cp932"))), title)
        self.answer(t, q)
        seconds = self.check_completion(t, right=1, wrong=0)
        self.finish(t)
        self.check_history(d, clock.minutes(), seconds, 1, 1, 0, label)


if __name__ == "__main__":
    unittest.main()
