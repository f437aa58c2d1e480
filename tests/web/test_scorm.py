"""The class page as a SCORM 1.2 package (scripts/web pack --scorm): its manifest, and the
lesson in chromium with scorm-again as the LMS around it, as a course shows it in a frame."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zipfile
from urllib.parse import quote

from mini_drill import MINI, MiniDrill
from page_harness import ASKED, DONE, PageCase, Server

HERE = os.path.dirname(os.path.abspath(__file__))
PACK = os.path.join(HERE, "..", "..", "src", "host", "web", "pack.py")
LMS_SCRIPT = os.path.join(HERE, "..", "..", "node_modules", "scorm-again", "dist", "scorm12.js")
SUSPEND_DATA = os.path.join(HERE, "..", "..", "src", "host", "web", "page", "suspend_data.js")
CP = "{http://www.imsproject.org/xsd/imscp_rootv1p1p2}"
ADLCP = "{http://www.adlnet.org/xsd/adlcp_rootv1p2}"

# The LMS: scorm-again's API as window.API, every call logged with its answer; the data a
# course kept from before comes in the address (?JSON).
LMS_PAGE = """<!DOCTYPE html><meta charset="utf-8"><title>course</title><link rel="icon" href="data:,">
<script src="scorm12.js"></script>
<script>
  const lms = new Scorm12API({autocommit: false, logLevel: 4});
  if (location.search.length > 1) lms.loadFromJSON(JSON.parse(decodeURIComponent(location.search.slice(1))));
  window.calls = [];
  window.API = {};
  for (const f of ['LMSInitialize', 'LMSFinish', 'LMSGetValue', 'LMSSetValue', 'LMSCommit',
                   'LMSGetLastError', 'LMSGetErrorString', 'LMSGetDiagnostic'])
    window.API[f] = (...args) => {
      const r = lms[f](...args);
      calls.push([f, ...args.map(String), String(r)]);
      return r;
    };
</script>
BODY
"""
# where the lesson is, below the LMS's window: in its frame, two frames down, in a window it opened
FRAME = '<iframe id="lesson" src="lesson/index.html" width="1000" height="700"></iframe>'
LESSON_PLACES = {"index.html": FRAME, "nested.html": '<iframe src="wrap.html" width="1000" height="700"></iframe>',
                 "opener.html": "<script>window.open('lesson/index.html', 'lesson')</script>"}
WRAP = '<!DOCTYPE html><meta charset="utf-8"><link rel="icon" href="data:,">' + FRAME


def pack_course(folder, drills, out="course.zip"):
    paths = []
    for name, text in drills:
        paths.append(os.path.join(folder, name))
        with open(paths[-1], "wb") as f:
            f.write(text.replace("\n", "\r\n").encode("utf-8"))
    out = os.path.join(folder, out)
    subprocess.run([sys.executable, PACK, "--scorm", os.environ["TVK_WEB_BUILD"] + "/tvk.html", out, *paths],
                   check=True, capture_output=True)
    return out


def decode_count(kept):
    """How many records a suspend_data holds, as the page reads it."""
    script = ("const c = {btoa, atob};"
              f"require('vm').runInNewContext(require('fs').readFileSync({json.dumps(SUSPEND_DATA)}, 'utf8')"
              " + ';this.d = TvkSuspendData', c);"
              f"process.stdout.write(String(c.d.decode({json.dumps(kept)}).filter((b) => b === 10).length))")
    return int(subprocess.run(["node", "-e", script], check=True, capture_output=True, text=True).stdout)


class Manifest(unittest.TestCase):
    def test_the_manifest_names_the_lesson_and_every_file(self):
        # titles that would break the XML, were they written as they stand
        for course_title in ["ミニドリル", "a ]]> <b> & \"c\" 'd'", "ヌル\0と\x1b制御"]:
            with self.subTest(title=course_title):
                folder = tempfile.mkdtemp(prefix="tvk-scorm-")
                out = pack_course(folder, [("MINI.TK", MINI.replace("ミニドリル　数の読み", course_title))])
                with zipfile.ZipFile(out) as z:
                    names = set(z.namelist())
                    root = ET.fromstring(z.read("imsmanifest.xml"))
                self.assertEqual(root.tag, CP + "manifest")
                self.assertEqual(root.findtext(f"{CP}metadata/{CP}schemaversion"), "1.2")
                orgs = root.find(CP + "organizations")
                org = [o for o in orgs.findall(CP + "organization") if o.get("identifier") == orgs.get("default")]
                self.assertEqual(len(org), 1)
                self.assertEqual(org[0].findtext(CP + "title"), re.sub("[\0\x1b]", "", course_title))
                items = org[0].findall(CP + "item")
                self.assertEqual(len(items), 1)
                resources = {r.get("identifier"): r for r in root.iter(CP + "resource")}
                sco = resources[items[0].get("identifierref")]
                self.assertEqual(sco.get(ADLCP + "scormtype"), "sco")
                listed = {f.get("href") for f in sco.findall(CP + "file")}
                self.assertIn(sco.get("href"), listed)
                self.assertEqual(listed, names - {"imsmanifest.xml"})

    def test_nothing_is_left_where_the_package_cannot_be_written(self):
        folder = tempfile.mkdtemp(prefix="tvk-scorm-")
        with open(os.path.join(folder, "MINI.TK"), "w") as f:
            f.write(MINI)
        out = os.path.join(folder, "no-such-folder", "course.zip")
        r = subprocess.run([sys.executable, PACK, "--scorm", os.environ["TVK_WEB_BUILD"] + "/tvk.html", out,
                            os.path.join(folder, "MINI.TK")], capture_output=True, text=True)
        self.assertEqual(r.returncode, 1)
        self.assertIn("course.zip", r.stderr)
        self.assertEqual(os.listdir(folder), ["MINI.TK"])


@unittest.skipUnless(os.path.exists(LMS_SCRIPT) or os.environ.get("CI"), "no scorm-again (scripts/web installs it)")
class Lesson(MiniDrill, PageCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.course = tempfile.mkdtemp(prefix="tvk-course-")
        with zipfile.ZipFile(pack_course(tempfile.mkdtemp(prefix="tvk-scorm-"), [("MINI.TK", MINI)])) as z:
            z.extractall(os.path.join(cls.course, "lesson"))
        shutil.copy(LMS_SCRIPT, cls.course)
        for name, body in LESSON_PLACES.items():
            with open(os.path.join(cls.course, name), "w", encoding="utf-8") as f:
                f.write(LMS_PAGE.replace("BODY", body))
        with open(os.path.join(cls.course, "wrap.html"), "w", encoding="utf-8") as f:
            f.write(WRAP)
        cls.lms = Server(cls.course)

    @classmethod
    def tearDownClass(cls):
        cls.lms.close()
        super().tearDownClass()

    def open_course(self, kept=None):
        self.driver.switch_to.default_content()
        self.driver.get(self.lms.url + "index.html" + ("?" + quote(json.dumps(kept)) if kept else ""))
        self.driver.switch_to.frame("lesson")
        self.wait_for(lambda: self.driver.execute_script("return !!document.getElementById('screen-text')"),
                      what="the lesson in its frame")
        self.wait_for(lambda: ASKED in self.text(), what="the lesson's first question")

    def lms_calls(self):
        self.driver.switch_to.default_content()
        calls = self.driver.execute_script("return window.calls")
        self.driver.switch_to.frame("lesson")
        return calls

    def values(self, calls):
        """The elements as the LMS took them last; every call must have been taken."""
        refused = [c for c in calls if c[0] in ("LMSInitialize", "LMSSetValue", "LMSCommit", "LMSFinish")
                   and c[-1] != "true"]
        self.assertEqual(refused, [])
        return {c[1]: c[2] for c in calls if c[0] == "LMSSetValue"}

    def run_mini(self, wrong_first=False):
        """To the end of the run; with wrong_first, the first pick is wrong (and the question
        comes again at the end)."""
        self.run_mini_missing(wrong="3" if wrong_first else None)
        self.keys("\r")
        self.wait_for(lambda: self.exit_status() == "0", what="the end of the run")

    def test_a_completed_run_is_reported_and_its_history_follows_the_learner(self):
        self.open_course()
        self.driver.execute_script("localStorage.clear()")
        self.assertEqual(self.lms_calls()[0][0], "LMSInitialize")
        self.run_mini(wrong_first=True)
        values = self.values(self.lms_calls())
        self.assertEqual(values["cmi.core.lesson_status"], "completed")
        # 4 right (the missed question comes again) and 1 wrong: the drill's own 80
        self.assertEqual((values["cmi.core.score.raw"], values["cmi.core.score.min"], values["cmi.core.score.max"]),
                         ("80", "0", "100"))
        self.assertRegex(values["cmi.core.session_time"], r"^\d{4}:[0-5]\d:[0-5]\d\.\d\d$")
        self.assertLessEqual(len(values["cmi.core.session_time"]), 13)
        kept = values["cmi.suspend_data"]
        self.assertLessEqual(len(kept), 4096)
        self.assertIsNone(self.driver.execute_script("return localStorage.length || null"),
                          "the course's history stays out of the browser's")

        # the lesson closed: the LMS is told, once
        self.driver.switch_to.default_content()
        self.driver.execute_script("document.getElementById('lesson').src = 'about:blank'")
        self.wait_for(lambda: any(c[0] == "LMSFinish" for c in self.driver.execute_script("return calls")),
                      what="LMSFinish")
        self.driver.switch_to.frame("lesson")

        # on another device: the course's data back, the panel's totals with the run in them
        self.open_course({"core": {"lesson_status": "completed"}, "suspend_data": kept})
        panel = "".join(self.rows()[:4])
        self.assertRegex(panel, r"正 解 率 +80")
        self.assertEqual(self.driver.find_element("id", "history-count").get_attribute("textContent"), "1")
        self.assertEqual(self.history_in_course().count(b"\r\n"), 1)

    def test_closed_at_the_closing_message_the_run_reaches_the_lms_before_the_end(self):
        self.open_course()
        self.run_mini_missing()
        self.wait_text(DONE)
        self.driver.switch_to.default_content()
        self.driver.execute_script("document.getElementById('lesson').src = 'about:blank'")
        self.wait_for(lambda: any(c[0] == "LMSFinish" for c in self.driver.execute_script("return calls")),
                      what="LMSFinish")
        calls = self.driver.execute_script("return calls")
        self.driver.switch_to.frame("lesson")
        values = self.values(calls)
        self.assertEqual((values["cmi.core.lesson_status"], values["cmi.core.score.raw"]), ("completed", "100"))
        self.assertEqual(decode_count(values["cmi.suspend_data"]), 1)
        self.assertEqual([c[0] for c in calls].count("LMSFinish"), 1)
        self.assertEqual(calls[-1][0], "LMSFinish")

    def test_the_lms_is_found_above_the_lesson_or_in_its_opener(self):
        for place, frames in [("nested.html", [0, "lesson"]), ("opener.html", None)]:
            with self.subTest(place=place):
                self.driver.get(self.lms.url + place)
                lms = self.driver.current_window_handle
                if frames is None:
                    self.wait_for(lambda: len(self.driver.window_handles) == 2, what="the lesson's window")
                    self.driver.switch_to.window([h for h in self.driver.window_handles if h != lms][0])
                else:
                    for frame in frames:
                        self.wait_for(lambda: self.driver.execute_script("return frames.length"), what="a frame")
                        self.driver.switch_to.frame(frame)
                self.wait_for(lambda: self.driver.execute_script("return !!document.getElementById('screen-text')"),
                              what="the lesson")
                self.wait_for(lambda: ASKED in self.text(), what="the first question")
                self.assertTrue(self.driver.execute_script("return TvkScorm.connected()"))
                if frames is None:
                    self.driver.close()
                self.driver.switch_to.window(lms)
                self.wait_for(lambda: "LMSInitialize" in {c[0] for c in self.driver.execute_script("return calls")},
                              what="LMSInitialize")

    def history_in_course(self):
        return bytes(self.driver.execute_script("return Array.from(TvkScorm.history.read())"))

    def test_without_an_lms_the_lesson_is_the_plain_page(self):
        self.driver.get(self.lms.url + "lesson/index.html")
        self.wait_for(lambda: ASKED in self.text(), what="the first question")
        self.driver.execute_script("localStorage.clear()")
        self.driver.refresh()
        self.run_mini()
        self.assertFalse(self.driver.execute_script("return TvkScorm.connected()"))
        self.assertEqual(self.history().count(b"\r\n"), 1)
