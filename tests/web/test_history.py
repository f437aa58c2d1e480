"""drilllog.dat in the browser: a drill from the device (UTF-8) recorded, the panel's totals
after a reload, the download byte for byte, import and clearing."""

import os
import re
import tempfile
import time

from mini_drill import LABEL, MINI, QUESTIONS, MiniDrill, drill_file
from page_harness import ASKED, DONE, NEXT_PROMPT, PageCase

EARLIER = b" 3 3 9 7, 3 3 918,654020025004020 Lesson 1\r\n"


class History(MiniDrill, PageCase):
    def test_drill_from_the_device_is_recorded_and_kept(self):
        self.open()
        self.clear_history()
        self.open()
        self.driver.find_element("id", "drill-file").send_keys(drill_file(MINI, "utf-8"))
        self.run_mini()
        self.keys("\r")
        self.wait_for(lambda: self.exit_status() == "0", what="the end of the run")
        log = self.history()
        self.assertEqual(log.count(b"\r\n"), 1, log)
        self.assertTrue(log.endswith(LABEL + b"\r\n"), log)

        # the next start reads it: the panel shows the totals so far
        self.open()
        self.wait_text("累積時間")
        count = self.driver.find_element("id", "history-count")
        self.wait_for(lambda: count.get_attribute("textContent") == "1", what="the run count")

        self.driver.find_element("tag name", "summary").click()
        self.driver.find_element("id", "download").click()
        target = os.path.join(self.downloads, "drilllog.dat")
        self.wait_for(lambda: os.path.exists(target) and os.path.getsize(target) == len(log), what="the download")
        with open(target, "rb") as f:
            self.assertEqual(f.read(), log)

        # tvk-log's view of it, in the page
        self.driver.find_element("id", "show-history").click()
        view = self.driver.find_element("id", "history-view")
        self.wait_for(lambda: "MINI 数の読み" in view.text, what="the drill's block in the view")

    def test_each_runs_questions_are_kept_beside_it_shown_and_downloaded(self):
        self.open()
        self.clear_history()
        self.open()
        self.open_mini()
        # 「一」 with a wrong pick first, so it comes back after the other two
        for mark, picks in [("「一」", "21"), ("「二」", "2"), ("「三」", "3"), ("「一」", "1")]:
            self.wait_for(lambda: mark in self.text() and ASKED in self.text(), what=mark)
            for key in picks:
                self.keys(key)
                time.sleep(0.5)  # a wrong pick stays in its blank a moment
            if mark != "「一」" or picks == "21":
                self.wait_text(NEXT_PROMPT)
                self.keys("\r")
        self.wait_text(DONE)
        self.keys("\r")
        self.wait_for(lambda: self.exit_status() == "0", what="the end of the run")
        kept = bytes(self.driver.execute_script("return Array.from(TvkStore.read(TvkFacts.QuestionFile))"))
        self.assertRegex(kept, re.compile(rb"^.{18}003 1/2/\d+ 2//\d+ 3//\d+ " + re.escape(LABEL) + rb"\r\n$", re.S))
        self.assertEqual(kept[:18], self.history()[:18], "under its run's dates")

        self.driver.find_element("tag name", "summary").click()
        self.driver.find_element("id", "show-history").click()
        view = self.driver.find_element("id", "history-view")
        self.wait_for(lambda: "「一」の読みは ____ です。" in view.text, what="the question view")
        self.assertIn("2 に ×1", view.text)
        self.driver.find_element("id", "download-questions").click()
        target = os.path.join(self.downloads, "drillq.dat")
        self.wait_for(lambda: os.path.exists(target) and os.path.getsize(target) == len(kept), what="the download")
        with open(target, "rb") as f:
            self.assertEqual(f.read(), kept)

    def test_a_run_left_at_its_closing_message_is_recorded(self):
        # another drill started while the finished one waits at its closing message
        self.open()
        self.clear_history()
        self.open()
        self.driver.find_element("id", "drill-file").send_keys(drill_file(MINI, "utf-8"))
        self.run_mini()
        self.driver.find_element("id", "drill-file").send_keys(drill_file(MINI, "shift_jis"))
        self.wait_for(lambda: QUESTIONS[0][0] in self.text() and ASKED in self.text(), what="the next run")
        self.wait_for(lambda: self.history().count(b"\r\n") == 1, what="the finished run's record")
        self.assertTrue(self.history().endswith(LABEL + b"\r\n"), self.history())

    def test_a_window_closed_at_the_closing_message_keeps_the_run_when_storing_is_slow(self):
        # Firefox stops a closing window's script a few milliseconds into pagehide: a record
        # stored then, by a program that takes longer than that, is lost
        self.open()
        self.clear_history()
        keep = self.driver.current_window_handle
        self.driver.switch_to.new_window("window")
        self.inject("const real = Storage.prototype.setItem;"
                    "Storage.prototype.setItem = function (...a) {"
                    "  for (const t = performance.now(); performance.now() - t < 30;);"
                    "  return real.apply(this, a);"
                    "};")
        self.open()
        self.open_mini()
        self.run_mini()
        self.driver.close()  # the script before the page's own goes with its window
        self.driver.switch_to.window(keep)
        self.wait_for(lambda: self.history().count(b"\r\n") == 1, what="the completed run's record")
        self.assertTrue(self.history().endswith(LABEL + b"\r\n"), self.history())

    def test_import_adds_records_and_clearing_asks(self):
        self.open()
        self.clear_history()
        self.open()
        path = os.path.join(tempfile.mkdtemp(prefix="tvk-log-"), "drilllog.dat")
        with open(path, "wb") as f:
            f.write(EARLIER + EARLIER.rstrip(b"\r\n"))  # a last line without its end
        self.driver.find_element("id", "import").send_keys(path)
        self.wait_for(lambda: self.history() == EARLIER * 2, what="the imported records")

        self.driver.find_element("tag name", "summary").click()
        for accept in (False, True):
            self.driver.find_element("id", "clear").click()
            alert = self.driver.switch_to.alert
            alert.accept() if accept else alert.dismiss()
            time.sleep(0.1)
            self.assertEqual(self.history(), b"" if accept else EARLIER * 2)

    def test_reload_or_close_at_the_closing_message_keeps_the_run(self):
        for way in ("reload", "close", "hidden"):
            with self.subTest(way=way):
                self.open()
                self.clear_history()
                if way == "close":  # the drill in a window of its own (WebKitGTK opens a tab behind), closed
                    keep = self.driver.current_window_handle
                    self.driver.switch_to.new_window("window")
                self.open()
                self.driver.find_element("id", "drill-file").send_keys(drill_file(MINI, "utf-8"))
                self.run_mini()
                if way == "reload":
                    self.driver.refresh()
                    self.wait_for(lambda: self.text().strip(), what="the page again")
                elif way == "hidden":  # put in the background, where a phone may discard it unannounced
                    self.driver.execute_script(
                        "Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});"
                        "document.dispatchEvent(new Event('visibilitychange'))")
                else:
                    self.driver.close()
                    self.driver.switch_to.window(keep)
                self.wait_for(lambda: self.history().count(b"\r\n") == 1, what="the completed run's record")
                self.assertTrue(self.history().endswith(LABEL + b"\r\n"), self.history())
