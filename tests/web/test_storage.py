"""Every run kept: storage the browser refuses (blocked, full), two tabs finishing together, a
history per page folder, hostile imports, the end of a run told by the program, the history
saved at the closing message, and the learner's name on the download."""

import os
import random
import shutil
import tempfile
import time

from selenium.webdriver.common.keys import Keys

from mini_drill import LABEL, MINI, MiniDrill
from page_harness import ASKED, DONE, NEXT_PROMPT, SINGLE, PageCase, chromium_only

EARLIER = b" 3 3 9 7, 3 3 918,654020025004020 Lesson 1\r\n"


class Kept(MiniDrill):
    """What the tests of this file share."""

    def count(self):
        return self.driver.execute_script("return document.getElementById('history-count').textContent")

    def messages(self):
        return self.driver.execute_script("return document.getElementById('messages').textContent")

    def notice(self):
        return self.driver.execute_script(
            "const n = document.getElementById('storage-notice'); return n.hidden ? '' : n.textContent")

    def open_panel(self):
        self.driver.execute_script("document.getElementById('panel').open = true")

    def fresh_downloads(self):
        shutil.rmtree(self.downloads, True)
        os.mkdir(self.downloads)

    def downloaded(self, name):
        target = os.path.join(self.downloads, name)
        self.wait_for(lambda: os.path.exists(target) and os.path.getsize(target) > 0, what="the download " + name)
        time.sleep(0.2)  # written whole
        with open(target, "rb") as f:
            return f.read()

    def import_file(self, name, data):
        path = os.path.join(tempfile.mkdtemp(prefix="tvk-import-"), name)
        with open(path, "wb") as f:
            f.write(data)
        before = self.messages()
        self.driver.find_element("id", "import").send_keys(path)
        self.wait_for(lambda: self.messages() != before and "件" in self.messages()[len(before):],
                      what="the import's message")
        return self.messages()[len(before):]

    def alert_shown(self):
        try:
            self.driver.switch_to.alert.text
            return True
        except Exception:
            return False

    def finish(self):
        self.keys("\r")
        self.wait_for(lambda: self.exit_status() == "0", what="the end of the run")


@chromium_only("site data blocked by the profile's content setting")
class BlockedStorage(Kept, PageCase):
    """Site data blocked, as a school policy or a privacy setting blocks it."""

    prefs = {"profile.default_content_setting_values.cookies": 2}

    def test_the_run_goes_on_and_its_record_is_offered(self):
        self.open()
        self.assertEqual(self.driver.execute_script("try { localStorage; return 'open' } catch (e) { return e.name }"),
                         "SecurityError")
        self.open_mini()
        self.wait_text(ASKED)
        # told before the first question is answered, in both languages
        self.assertIn("保存できません", self.notice())
        self.assertIn("site data is blocked", self.notice())
        self.assertEqual(self.count(), "0")
        self.run_mini()
        self.finish()
        self.fresh_downloads()
        self.driver.find_element("id", "save-run").click()
        record = self.downloaded("drilllog.dat")
        self.assertEqual(record.count(b"\r\n"), 1, record)
        self.assertTrue(record.endswith(LABEL + b"\r\n"), record)
        self.wait_for(lambda: self.count() == "1", what="the run counted")
        # its question line beside it
        self.driver.find_element("id", "save-run-questions").click()
        line = self.downloaded("drillq.dat")
        self.assertEqual(line.count(b"\r\n"), 1, line)
        self.assertEqual(line[:18], record[:18])
        self.assertTrue(line.endswith(LABEL + b"\r\n"), line)


class FullStorage(Kept, PageCase):
    def test_the_run_goes_on_and_its_record_is_offered(self):
        ways = {
            "a write refused": "Storage.prototype.setItem = function () {"
                               " throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };",
            "no room left by the estimate": "navigator.storage.estimate = async () => ({quota: 5000, usage: 4990});",
            # the drill starts without waiting for it, but asks no question before it is known
            "no room, said late": "navigator.storage.estimate = () => new Promise((done) =>"
                                  " setTimeout(() => done({quota: 5000, usage: 4990}), 1500));",
        }
        for way, script in ways.items():
            with self.subTest(way=way):
                self.open()
                self.clear_history()
                hook = self.inject(script)
                try:
                    self.open()
                    self.open_mini()
                    self.wait_text(ASKED)
                    self.assertIn("いっぱい", self.notice())
                    self.assertIn("storage is full", self.notice())
                    self.run_mini()
                    self.finish()
                    self.fresh_downloads()
                    self.driver.find_element("id", "save-run").click()
                    record = self.downloaded("drilllog.dat")
                    self.assertTrue(record.endswith(LABEL + b"\r\n"), record)
                    self.assertEqual(self.count(), "1")
                finally:
                    self.uninject(hook)


class SilentEstimate(Kept, PageCase):
    def test_an_estimate_that_never_answers_holds_nothing(self):
        self.open()
        self.clear_history()
        hook = self.inject("navigator.storage.estimate = () => new Promise(() => {});")
        try:
            self.open()
            self.open_mini()
            self.wait_text(ASKED)
            self.assertEqual(self.notice(), "")  # the probe write went through: nothing to tell
            self.run_mini()
            self.finish()
            self.wait_for(lambda: self.count() == "1", what="the run kept")
            self.assertTrue(self.history().endswith(LABEL + b"\r\n"))
        finally:
            self.uninject(hook)


class TwoTabs(Kept, PageCase):
    def test_two_tabs_finishing_together_both_keep_their_record(self):
        self.open()
        self.clear_history()
        first = self.driver.current_window_handle
        self.driver.switch_to.new_window("window")
        second = self.driver.current_window_handle
        for trial in range(8):
            for tab in (first, second):
                self.driver.switch_to.window(tab)
                self.open()
                self.open_mini()
                self.run_mini()
            # both closing waits end by a key in the same millisecond
            at = self.driver.execute_script("return Date.now() + 1000")
            for tab in (first, second):
                self.driver.switch_to.window(tab)
                self.driver.execute_script(
                    "setTimeout(() => window.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter'})),"
                    " arguments[0] - Date.now())", at)
            for tab in (first, second):
                self.driver.switch_to.window(tab)
                self.wait_for(lambda: self.exit_status() == "0", what="the end of the run")
            time.sleep(0.3)  # the other tab's write reaches this one
            log = self.history()
            self.assertEqual(log.count(LABEL + b"\r\n"), 2 * (trial + 1), f"trial {trial}: {log!r}")
        self.driver.switch_to.window(second)
        self.driver.close()
        self.driver.switch_to.window(first)


class Folders(Kept, PageCase):
    def test_pages_in_two_folders_keep_their_own_history(self):
        root = tempfile.mkdtemp(prefix="tvk-folders-")
        pages = {}
        for course in ("course-a", "course-b"):
            os.mkdir(os.path.join(root, course))
            pages[course] = os.path.join(root, course, "tvk.html")
            shutil.copy(SINGLE, pages[course])

        def go(course):
            self.driver.get("file://" + pages[course])
            self.wait_for(lambda: self.text().strip(), what="the first screen")

        go("course-a")
        self.driver.execute_script("localStorage.clear()")
        # the history every page of the origin once shared, with a damaged line: taken over by the
        # first page that opens, counted by its records, and named by its own name in the view
        self.driver.execute_script("localStorage.setItem('tvk:drilllog.dat', arguments[0])",
                                   (EARLIER + b"garbage\r\n").decode("latin-1"))
        go("course-a")
        self.assertEqual(self.history(), EARLIER + b"garbage\r\n")
        self.assertIsNone(self.driver.execute_script("return localStorage.getItem('tvk:drilllog.dat')"))
        self.wait_for(lambda: self.count() == "1", what="the records counted")
        self.open_panel()
        self.driver.find_element("id", "show-history").click()
        view = self.driver.find_element("id", "history-view")
        self.wait_for(lambda: "Lesson 1" in view.text, what="the view")
        self.assertIn("drilllog.dat:2", view.text)
        self.assertNotIn("/drill/", view.text)

        go("course-b")
        self.assertEqual(self.history(), b"")
        self.import_file("b.dat", EARLIER.replace(b"Lesson 1", b"Lesson B"))
        go("course-a")
        self.assertEqual(self.history(), EARLIER + b"garbage\r\n")
        go("course-b")
        self.assertEqual(self.history(), EARLIER.replace(b"Lesson 1", b"Lesson B"))


class Import(Kept, PageCase):
    def test_hostile_files_add_only_records(self):
        noise = random.Random(31)
        record = EARLIER[:-2]
        cases = [
            # (file, bytes, records added, what the history gains, in the message)
            ("noise.bin", bytes(noise.randrange(256) for _ in range(4096)), 0, b"", "noise.bin:"),
            ("utf8.dat", record.replace(b"Lesson 1", "数の読み".encode("utf-8")) + b"\n", 1,
             record.replace(b"Lesson 1", "数の読み".encode("cp932")) + b"\r\n", "1 件"),
            ("emoji.dat", record + b"\r\n" + record.replace(b"Lesson 1", "😀".encode("utf-8")) + b"\r\n", 1,
             EARLIER, "emoji.dat:2"),
            ("mac.dat", (record + b"\r") * 3, 3, EARLIER * 3, "3 件"),
            ("dos.dat", EARLIER * 2 + b"\x1a", 2, EARLIER * 2, "2 records added"),
        ]
        for name, data, added, gained, said in cases:
            with self.subTest(file=name):
                self.open()
                self.clear_history()
                self.open()
                message = self.import_file(name, data)
                self.assertIn(f"{added} 件", message)
                self.assertIn(said, message)
                self.assertNotIn("/drill/", message)
                self.wait_for(lambda: self.history() == gained, what="the records added")
                self.wait_for(lambda: self.count() == str(added), what="the run count")


class EndOfRun(Kept, PageCase):
    def hide(self):
        self.driver.execute_script(
            "Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});"
            "document.dispatchEvent(new Event('visibilitychange'))")

    def test_a_title_of_congratulations_hidden_mid_run_goes_on(self):
        self.open()
        self.clear_history()
        self.open()
        self.open_mini(MINI.replace("ミニドリル　数の読み", "おめでとう！の読み"))
        self.wait_for(lambda: "「一」" in self.text() and ASKED in self.text(), what="the first question")
        self.assertIn(DONE, self.text())
        self.hide()
        time.sleep(0.5)
        self.assertIsNone(self.exit_status())
        self.keys("1")
        self.wait_text(NEXT_PROMPT)
        self.keys("\r")
        self.wait_for(lambda: "「二」" in self.text(), what="the next question")
        self.assertIsNone(self.exit_status())

    def test_download_import_and_clear_at_the_closing_message_take_the_run_first(self):
        for action in ("download", "import", "clear"):
            with self.subTest(action=action):
                self.open()
                self.clear_history()
                self.open()
                self.open_mini()
                self.run_mini()
                self.open_panel()
                self.fresh_downloads()
                if action == "download":
                    self.driver.find_element("id", "download").click()
                    saved = self.downloaded("drilllog.dat")
                    self.assertTrue(saved.endswith(LABEL + b"\r\n"), saved)
                elif action == "import":
                    self.import_file("earlier.dat", EARLIER)
                    self.assertEqual(self.history()[-len(EARLIER):], EARLIER)
                    self.assertTrue(self.history()[:-len(EARLIER)].endswith(LABEL + b"\r\n"), self.history())
                else:
                    self.driver.find_element("id", "clear").click()
                    self.wait_for(self.alert_shown, what="the question before clearing")
                    self.driver.switch_to.alert.accept()
                    self.wait_for(lambda: self.exit_status() == "0", what="the end of the run")
                    time.sleep(0.3)
                    self.assertEqual(self.history(), b"")
                self.assertEqual(self.exit_status(), "0")


class LearnerName(Kept, PageCase):
    def test_asked_once_beside_the_drill_and_names_the_download(self):
        self.open()
        self.clear_history()
        self.open()
        # asked without holding the drill up
        self.wait_text("入力！")
        self.assertTrue(self.driver.find_element("id", "learner-name").is_displayed())
        screen = self.text()
        self.driver.find_element("id", "learner-name").click()
        # the Enter key by name: WebKitWebDriver types "\n" as a character
        self.driver.find_element("id", "learner-name").send_keys("山田/花子" + Keys.ENTER)
        self.assertEqual(self.driver.find_element("id", "learner-value").text, "山田/花子")
        self.assertEqual(self.text(), screen, "the name's keys reached the drill")

        # kept: shown, not asked again, and on the download
        self.open()
        self.assertFalse(self.driver.find_element("id", "learner-name").is_displayed())
        self.assertEqual(self.driver.find_element("id", "learner-value").text, "山田/花子")
        self.open_mini()
        self.run_mini()
        self.finish()
        self.open_panel()
        self.fresh_downloads()
        self.driver.find_element("id", "download").click()
        self.assertTrue(self.downloaded("drilllog-山田花子.dat").endswith(LABEL + b"\r\n"))

        names = {"../../etc/passwd": "drilllog-etcpasswd.dat", "a\u0000b\u202ec\n": "drilllog-abc.dat",
                 "C:\\Users\\x": "drilllog-CUsersx.dat", "  鈴木　一郎  ": "drilllog-鈴木 一郎.dat",
                 "...": "drilllog.dat", "": "drilllog.dat"}
        for typed, file in names.items():
            with self.subTest(name=typed):
                self.driver.find_element("id", "learner-change").click()
                field = self.driver.find_element("id", "learner-name")
                self.driver.execute_script("arguments[0].value = arguments[1]", field, typed)
                self.driver.find_element("id", "learner-save").click()
                self.assertEqual(self.driver.execute_script("return TvkLearner.fileName('drilllog.dat')"), file)
