"""What a learner who cannot see the screen hears: through chromium's accessibility tree, one
polite live region that tells each question with its choices, each pick right or wrong with the
choice's text, the progress and the end, while the canvas and the 25-row mirror say nothing of
their own."""

import time

from page_harness import ASKED, NEXT_PROMPT, SiteCase

TWO = ("二問のドリル\nTWO\n「一」の読みは ____ です。\n#いち#に#さん\n1\n"
       "「二」の読みは ____ です。\n#いち#に#さん\n2\n")


class Spoken(SiteCase):
    drills = {"TWO.TK": (TWO, "cp932")}

    def tree(self):
        return self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]

    def live_regions(self):
        """(role, name, live) of each live region's root in the accessibility tree."""
        out = []
        for n in self.tree():
            props = {p["name"]: p["value"].get("value") for p in n.get("properties", [])}
            if props.get("live") in ("polite", "assertive") and props.get("root", True) is not False:
                out.append((n.get("role", {}).get("value"), n.get("name", {}).get("value", ""), props["live"]))
        return out

    def said(self):
        return self.driver.execute_script(
            "return [...document.getElementById('spoken').children].map((p) => p.textContent)")

    def wait_said(self, *words):
        self.wait_for(lambda: self.said() and all(w in self.said()[-1] for w in words), what=repr(words))
        return self.said()[-1]

    def test_the_live_region_through_a_drill(self):
        self.driver.get(self.beside.url + "index.html?drill=TWO")
        self.wait_text(ASKED)
        said = self.wait_said("「一」の読みは")
        self.assertIn("1.いち", said.replace(" ", ""))
        self.assertIn("残り 2 問", said)
        self.assertNotIn("合計時間", said, "the question, not the whole screen")
        self.keys("2")
        self.wait_said("ちがいます / Wrong: に")
        time.sleep(0.8)  # the wrong pick stays in its blank, and keys meanwhile count for nothing
        self.keys("1")
        self.wait_said("正解 / Right: いち")
        self.wait_text(NEXT_PROMPT)
        self.keys("\r")
        self.wait_said("「二」の読みは")
        self.keys("2")
        self.wait_for(lambda: "残り 1 問 / Questions left: 1" in self.said()[-1] and
                      "正解 / Right: に" in self.said()[-2], what="the pick and the progress")
        self.wait_text(NEXT_PROMPT)
        self.keys("\r")
        self.wait_said("「一」の読みは")
        self.keys("1")
        self.wait_text("おめでとう！")
        said = self.wait_said("おめでとう！")
        self.assertIn("正解率", said, "the closing message with the run's figures")
        self.assertIn("合計時間", said, "the totals of the status panel, by its columns")
        self.keys("\r")
        self.wait_for(lambda: self.exit_status() == "0", what="the end of the run")
        self.wait_said("最後までできました / Drill completed")  # told by the program, not read off the screen

    def test_the_tree_hears_only_the_live_region(self):
        self.driver.get(self.beside.url + "index.html?drill=TWO")
        self.wait_text(ASKED)
        self.wait_said("「一」の読みは")
        regions = self.live_regions()
        self.assertIn(("log", "ドリルの知らせ / What the drill says", "polite"), regions)
        for role, name, _ in regions:
            self.assertNotIn("総", name, "no live region holds the screen's rows")
        nodes = self.tree()
        canvas = [n for n in nodes if n.get("role", {}).get("value") == "canvas" and not n.get("ignored")]
        self.assertEqual(canvas, [], "the canvas stays hidden")
        keys = [n for n in nodes if "Drill screen (keys)" in n.get("name", {}).get("value", "")]
        self.assertTrue(keys, "the screen's keys are a named control")
