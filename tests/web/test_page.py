"""The page in a real browser: whole drills by keys and by taps, giving up, the history kept
across reloads and downloaded byte for byte, a drill from the device, the glyphs drawn."""

import time
import unittest

from page_harness import (ASKED, DONE, GIVE_UP, NEXT_PROMPT, SAMPLE, PageCase, read_drill)

DRILL = read_drill(SAMPLE)
LABEL = "RENSYU00 漢字の読みと助詞".encode("cp932")


class WholeDrill(PageCase):
    def complete_by_keys(self):
        for n in range(len(DRILL)):
            first, answers = self.current_question(DRILL)
            self.keys(answers)
            if n + 1 < len(DRILL):
                self.wait_text(NEXT_PROMPT)
                self.keys("\r")
                self.wait_for(lambda: first.strip() not in self.text(), what="the next question")
        self.wait_text(DONE)

    def test_completed_by_keys_records_one_run(self):
        for single in (False, True):
            with self.subTest(page="tvk.html from disk" if single else "site over http"):
                self.open(single=single)
                self.clear_history()
                self.open(single=single)
                self.complete_by_keys()
                rows = self.rows()
                self.assertIn(" 0", rows[0] + rows[1] + rows[2] + rows[3], rows[:4])
                self.keys("\r")
                self.wait_for(lambda: self.exit_status() == "0", what="the end of the run")
                log = self.history()
                self.assertEqual(log.count(b"\r\n"), 1, log)
                self.assertTrue(log.endswith(LABEL + b"\r\n"), log)
                self.assertTrue(self.driver.find_element("id", "end").is_displayed())
                self.assertIn(DONE, self.text(), "the last screen stays")
                self.driver.find_element("id", "again").click()
                self.wait_for(lambda: self.exit_status() is None and ASKED in self.text(), what="a new run")

    def test_completed_by_taps_alone(self):
        self.open()
        self.clear_history()
        self.open()
        for n in range(len(DRILL)):
            first, answers = self.current_question(DRILL)
            for key in answers:
                # a numbered choice by its text; where the choices are lines, by the key for it
                before = self.text()
                if (key + ". ") in self.text():
                    self.tap_element("key-" + key)
                else:
                    row, col = self.find_on_screen(key + ".")
                    self.tap_cell(row, col + 2)
                self.wait_for(lambda: self.text() != before, what=f"the pick of {key}")
            if n + 1 < len(DRILL):
                self.wait_text(NEXT_PROMPT)
                self.tap_cell(12, 40)
                self.wait_for(lambda: first.strip() not in self.text(), what="the next question")
        self.wait_text(DONE)
        self.tap_element("enter")
        self.wait_for(lambda: self.exit_status() == "0", what="the end of the run")
        self.assertEqual(self.history().count(b"\r\n"), 1)

    def test_mouse_click_picks_the_choice_under_it(self):
        self.open()
        first, answers = self.current_question(DRILL)
        wrong = "2" if answers[0] != "2" else "1"
        for key, face in [(wrong, "(*_*)"), (answers[0], "(^_^)")]:
            row, col = self.find_on_screen(key + ".")
            self.click_point(*self.cell_point(row, col + 2))
            self.wait_for(lambda: face in self.text(), what=face)
            if face == "(*_*)":  # the wrong pick shown in red, then erased; clicks meanwhile count for nothing
                self.wait_for(lambda: "____" not in self.rows()[5], what="the wrong pick in its blank")
                self.wait_for(lambda: "____" in self.rows()[5], what="the blank again")

    def test_a_hidden_page_mid_run_keeps_running(self):
        self.open()
        first, answers = self.current_question(DRILL)
        self.driver.execute_script(
            "Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});"
            "document.dispatchEvent(new Event('visibilitychange'))")
        time.sleep(0.3)
        self.assertIsNone(self.exit_status())
        self.keys(answers)
        self.wait_text(NEXT_PROMPT)

    def test_escape_held_gives_up_without_a_record(self):
        for way in ("key", "touch control"):
            with self.subTest(way=way):
                self.open()
                self.clear_history()
                self.open()
                first, answers = self.current_question(DRILL)
                self.keys(answers)
                self.wait_text(NEXT_PROMPT)
                self.keys("\r")
                self.wait_for(lambda: first.strip() not in self.text() and ASKED in self.text(), what="question 2")
                # held past the bound the host sets for a release that never comes
                if way == "key":
                    self.hold_escape(1.5)
                else:
                    self.touch_hold("esc", 1.5)
                self.wait_text(GIVE_UP)
                self.wait_for(lambda: self.exit_status() == "0", what="the end of the run")
                self.assertEqual(self.history(), b"")

    def test_cues_reach_web_audio_unless_turned_off(self):
        # the square wave's frequency as the page sets it, a wrong pick's cue among them
        record = ("window.tones = []; const t = TvkSound.Sound.prototype.tone;"
                  "TvkSound.Sound.prototype.tone = function (hz) { tones.push(hz); return t.call(this, hz); };")
        for query, sounding in [("", True), ("?B=0", False)]:
            with self.subTest(query=query):
                self.open(query)
                self.driver.execute_script(record)
                first, answers = self.current_question(DRILL)
                wrong = "2" if answers[0] != "2" else "1"
                self.keys(wrong)
                self.wait_for(lambda: "(*_*)" in self.text(), what="the wrong pick")
                time.sleep(0.5)
                tones = self.driver.execute_script("return tones")
                self.assertEqual(any(hz > 0 for hz in tones), sounding, tones)
                if sounding:
                    self.assertEqual(tones[-1], 0, "the cue ends in silence")


if __name__ == "__main__":
    unittest.main()
