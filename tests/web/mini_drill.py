"""A drill of three questions for the page's history tests, written to a file as the learner
would open it, and run to its closing message by keys."""

import os
import tempfile

from page_harness import ASKED, DONE, NEXT_PROMPT

MINI = """// 三問だけのドリル
/T読みを選びなさい。
ミニドリル　数の読み
MINI 数の読み
「一」の読みは ____ です。
#いち#に#さん
1
「二」の読みは ____ です。
#いち#に#さん
2
「三」の読みは ____ です。
#いち#に#さん
3
"""
QUESTIONS = [("「一」", "1"), ("「二」", "2"), ("「三」", "3")]
LABEL = "MINI 数の読み".encode("cp932")


def drill_file(text=MINI, encoding="utf-8"):
    d = tempfile.mkdtemp(prefix="tvk-drill-")
    path = os.path.join(d, "MINI.TK")
    with open(path, "wb") as f:
        f.write(text.replace("\n", "\r\n").encode(encoding))
    return path


class MiniDrill:
    """For a PageCase: the drill opened and run to its closing message."""

    def open_mini(self, text=MINI, encoding="utf-8"):
        self.driver.find_element("id", "drill-file").send_keys(drill_file(text, encoding))

    def run_mini(self):
        for n, (mark, key) in enumerate(QUESTIONS):
            self.wait_for(lambda: mark in self.text() and ASKED in self.text(), what=mark)
            self.keys(key)
            if n + 1 < len(QUESTIONS):
                self.wait_text(NEXT_PROMPT)
                self.keys("\r")
        self.wait_text(DONE)

    def run_mini_missing(self, mark=None, wrong=None):
        """To the closing message in whatever order the drill asks; with `wrong`, the question
        marked `mark` (the first asked, without one) is first picked wrong with that key (the
        drill asks it again later)."""
        missed = wrong is None
        while True:
            self.wait_for(lambda: ASKED in self.text() or DONE in self.text(), what="a question or the end")
            if DONE in self.text():
                return
            here, key = next((m, k) for m, k in QUESTIONS if m in self.text())
            if not missed and mark in (None, here):  # shown in its blank, then erased; keys meanwhile count for nothing
                missed = True
                self.keys(wrong)
                self.wait_for(lambda: "____" not in self.text(), what="the wrong pick in its blank")
                self.wait_for(lambda: "____" in self.text(), what="the blank again")
            self.keys(key)
            self.wait_for(lambda: NEXT_PROMPT in self.text() or DONE in self.text(), what="the pick taken")
            if DONE not in self.text():
                self.keys("\r")
                self.wait_for(lambda: NEXT_PROMPT not in self.text(), what="the next question")
