"""drillq.dat, the question file, in the browser beside the history: a wrong pick kept, both
files downloaded at the closing message under the learner's name, the per-question view,
clearing both, and a question file imported."""

import re
import time

from mini_drill import LABEL
from page_harness import PageCase
from test_storage import Kept

# question 2 of a run of MINI picked wrong with 1, then the line of a run without a miss
LINE = b" 1 3 9 7, 1 3 9 8,003 1//3 2/1/9 3//2 " + LABEL + b"\r\n"
CLEAN = b" 1 4 9 7, 1 4 9 8,003 1//3 2//4 3//2 " + LABEL + b"\r\n"


class Questions(Kept, PageCase):
    def questions(self):
        """drillq.dat as the page keeps it."""
        return bytes(self.driver.execute_script("return Array.from(TvkStore.read(TvkFacts.QuestionFile))"))

    def start_afresh(self, learner=None):
        self.open()
        self.clear_history()
        if learner:
            self.driver.execute_script("localStorage.setItem('tvk:learner', JSON.stringify({name: arguments[0]}))",
                                       learner)
        self.open()

    def view(self, button):
        view = self.driver.find_element("id", "history-view")
        before = view.get_attribute("textContent")
        self.driver.find_element("id", button).click()
        self.wait_for(lambda: view.get_attribute("textContent") not in ("", before), what="the view")
        return view.get_attribute("textContent")

    def test_a_missed_question_is_kept_downloaded_shown_and_cleared(self):
        self.start_afresh(learner="山田")
        self.open_mini()
        self.run_mini_missing("「二」", "1")
        # downloaded at the closing message: the run just finished is in both files
        self.open_panel()
        self.fresh_downloads()
        self.driver.find_element("id", "download").click()
        log = self.downloaded("drilllog-山田.dat")
        self.driver.find_element("id", "download-questions").click()
        questions = self.downloaded("drillq-山田.dat")
        self.assertEqual(self.exit_status(), "0")
        self.assertEqual(log, self.history())
        self.assertEqual(questions, self.questions())
        self.assertEqual(log.count(b"\r\n"), 1, log)
        self.assertRegex(questions, rb"^.{18}003 1//\d+ 2/1/\d+ 3//\d+ " + re.escape(LABEL) + rb"\r\n$")
        self.assertEqual(questions[:18], log[:18], "the line and the record of one run")

        # tvk-log --by question in the page's view, with the drill's text
        shown = self.view("show-history")
        self.assertIn("MINI 数の読み  (MINI.TK)", shown)
        missed = next(line for line in shown.split("\n") if "「二」" in line)
        self.assertRegex(missed, r"^\s+2\s+1/1\s")
        self.assertIn("いち", missed)
        self.assertRegex(next(line for line in shown.split("\n") if "「一」" in line), r"^\s+1\s+0/1\s")

        # a second run joins the same file
        self.open()
        self.open_mini()
        self.run_mini()
        self.finish()
        self.assertEqual(self.questions().count(b"\r\n"), 2, self.questions())
        self.assertTrue(self.questions().startswith(questions))

        self.open_panel()
        self.driver.find_element("id", "clear").click()
        self.wait_for(self.alert_shown, what="the question before clearing")
        self.assertIn("問題ごとの記録", self.driver.switch_to.alert.text)
        self.driver.switch_to.alert.accept()
        time.sleep(0.2)
        self.assertEqual((self.history(), self.questions()), (b"", b""))

    def test_a_question_file_is_imported_beside_the_history(self):
        self.start_afresh()
        message = self.import_file("drillq-aki (1).dat", LINE + b"garbage\r\n" + CLEAN.rstrip(b"\r\n"))
        self.assertIn("問題ごとの記録に 2 件", message)
        self.assertIn("2 runs added to the question results", message)
        self.assertIn("drillq-aki (1).dat:2", message)
        self.wait_for(lambda: self.questions() == LINE + CLEAN, what="the lines imported")
        self.assertEqual(self.history(), b"")
        # told by what it holds: a question file under another name, a history under the
        # question file's
        sample = LINE.replace(LABEL, "RENSYU00 漢字の読みと助詞".encode("cp932"))
        self.import_file("results.dat", sample)
        history = b" 3 3 9 7, 3 3 918,654020025004020 Lesson 1\r\n"
        self.import_file("drillq.dat", history)
        self.wait_for(lambda: self.history() == history, what="the history imported")
        self.assertEqual(self.questions(), LINE + CLEAN + sample)

        # the sample's questions by their text, the others' by number
        self.open_panel()
        shown = self.view("show-history")
        self.assertIn("(RENSYU00.TK)", shown)
        self.assertIn("「川」", shown)
        self.assertIn("MINI 数の読み  (問題ファイルなし", shown)
