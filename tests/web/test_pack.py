"""A class page (scripts/web pack): the chosen drills inside one file, a list to pick from."""

import os
import subprocess
import sys
import tempfile

from selenium.webdriver.support.ui import Select

from page_harness import ASKED, NEXT_PROMPT, SAMPLE, SINGLE, PageCase
from test_history import MINI

PACK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "host", "web", "pack.py")


class ClassPage(PageCase):
    def pack(self, *drills):
        folder = tempfile.mkdtemp(prefix="tvk-pack-")
        paths = []
        for name, data in drills:
            paths.append(os.path.join(folder, name))
            with open(paths[-1], "wb") as f:
                f.write(data)
        out = os.path.join(folder, "class.html")
        subprocess.run([sys.executable, PACK, SINGLE, out, *paths], check=True, capture_output=True)
        return out

    def test_pick_from_the_list(self):
        with open(SAMPLE, "rb") as f:
            sample = f.read()
        # a drill whose text would end a script element, were it not written safely
        mini = MINI.replace("ミニドリル", "ミニドリル</script>").replace("\n", "\r\n").encode("utf-8")
        page = self.pack(("RENSYU00.TK", sample), ("mini.tk", mini))
        self.driver.get("file://" + page)
        self.wait_for(lambda: "練習００" in self.text() and ASKED in self.text(), what="the first drill")
        box = Select(self.driver.find_element("id", "pack"))
        self.assertEqual([o.text.split()[0] for o in box.options], ["RENSYU00", "mini"])
        box.select_by_index(1)
        self.wait_for(lambda: "ミニドリル</script>" in self.text() and ASKED in self.text(), what="the drill picked")

        self.driver.get("file://" + page + "?drill=MINI")
        self.wait_for(lambda: "ミニドリル" in self.text(), what="the drill named in the address")

    def test_hostile_drills_are_listed_and_run_and_inject_nothing(self):
        # (file name, title, a choice, what the drill then shows): text that would end the
        # data's element, open a comment or a tag, or end a CDATA section, were it written as
        # it stands; a NUL and a line separator reach the drill byte for byte, which names them
        inject = "<script>window.injected=1</script><img src=x onerror=window.injected=1>"
        cases = [("comment.TK", "<!--<script>", "<!--", None),
                 ("<script>.TK", "</script>" + inject, "</script>", None),
                 ("]]>.TK", "]]> --> <![CDATA[", "]]>", None),
                 ("\"quote'.TK", "\"'`${1}\\", "\"'", None),
                 ("漢字の読み.TK", "漢字の読み", "よみ", None),
                 ("nul.TK", "ヌル\0文字", "\0", "3行目にNUL文字があります"),
                 ("sep.TK", "行\u2028区切り", "\u2028", "3行目にシフトJISにできない文字があります")]
        drills = []
        for name, head, choice, _ in cases:
            text = MINI.replace("ミニドリル　数の読み", head).replace("#いち#に#さん", f"#いち#{choice}#さん")
            drills.append((name, text.replace("\n", "\r\n").encode("utf-8")))
        page = self.pack(*drills)
        self.driver.get("file://" + page)
        self.wait_for(lambda: ASKED in self.text(), what="the first drill")
        box = Select(self.driver.find_element("id", "pack"))
        self.assertEqual(len(box.options), len(cases))
        for i, (name, head, choice, refused) in enumerate(cases):
            with self.subTest(name=name):
                self.assertEqual(box.options[i].get_attribute("textContent"), f"{name[:-3]}  {head[:60]}")
                box.select_by_index(i)
                if refused:
                    self.wait_text(refused)
                    continue
                self.wait_for(lambda: ASKED in self.text() and head[:20] in self.text(), what=repr(head))
                self.keys("1")
                self.wait_text(NEXT_PROMPT)
        self.assertIsNone(self.driver.execute_script("return window.injected ?? null"))

    def test_refuses_what_it_cannot_pack(self):
        folder = tempfile.mkdtemp(prefix="tvk-pack-")
        for drills, said in [(["missing.TK"], "missing.TK"), (["a/K1.TK", "b/k1.tk"], "two drills named")]:
            paths = []
            for d in drills:
                paths.append(os.path.join(folder, d))
                if d != "missing.TK":
                    os.makedirs(os.path.dirname(paths[-1]), exist_ok=True)
                    open(paths[-1], "wb").close()
            r = subprocess.run([sys.executable, PACK, SINGLE, os.path.join(folder, "out.html"), *paths],
                               capture_output=True, text=True)
            self.assertEqual(r.returncode, 1)
            self.assertIn(said, r.stderr)
        self.assertFalse(os.path.exists(os.path.join(folder, "out.html")))
