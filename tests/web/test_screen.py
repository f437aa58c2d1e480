"""The canvas as a person sees it: □ drawn whole over its two cells, a double-byte glyph drawn
anew when its second byte alone changes, the screen fitted to the window, the PC-98 blink; and a
still screen that wakes nothing."""

import time

from mini_drill import MiniDrill
from page_harness import ASKED, NEXT_PROMPT, PageCase

# the pixels of two cells: how many columns and rows of them are lit, and where
LIT = """
const [row, col] = arguments;
const c = document.getElementById('screen');
const cw = c.width / 80, ch = c.height / 25;
const x0 = Math.floor(col * cw), y0 = Math.floor(row * ch), w = Math.floor(2 * cw), h = Math.floor(ch);
const d = c.getContext('2d').getImageData(x0, y0, w, h).data;
let left = w, right = -1, top = h, bottom = -1;
for (let y = 0; y < h; ++y)
  for (let x = 0; x < w; ++x) {
    const i = (y * w + x) * 4;
    if (d[i] + d[i + 1] + d[i + 2] > 100) {
      left = Math.min(left, x); right = Math.max(right, x); top = Math.min(top, y); bottom = Math.max(bottom, y);
    }
  }
return {left, right, top, bottom, w, h};
"""


class Glyphs(PageCase):
    def test_open_square_fills_its_two_cells(self):
        self.open()
        self.wait_text(ASKED)
        row, col = self.find_on_screen("□")
        lit = self.driver.execute_script(LIT, row, col)
        width, height = lit["right"] - lit["left"] + 1, lit["bottom"] - lit["top"] + 1
        # a glyph of one cell would light at most half the width
        self.assertGreater(width, lit["w"] * 0.6, lit)
        self.assertAlmostEqual(width, height, delta=2, msg=f"a square: {lit}")


# 山 and 子 share their first byte (0x8E) in Shift-JIS: between the two questions only the
# second byte of that cell changes
TWINS = """// 二問
/T読みを選びなさい。
ふたご
TWINS ふたご
「山」の読みは ____ です。
#やま#こ
1
「子」の読みは ____ です。
#やま#こ
2
"""
CELL_PICTURE = """
const [row, col] = arguments;
const c = document.getElementById('screen');
const cw = c.width / 80, ch = c.height / 25;
const [x, y] = [Math.floor(col * cw), Math.floor(row * ch)];
const d = c.getContext('2d').getImageData(x, y, Math.floor(2 * cw), Math.floor(ch));
return Array.from(d.data).join(',');
"""


class ChangedCells(MiniDrill, PageCase):
    def test_a_double_byte_glyph_whose_second_byte_alone_changes_is_drawn_anew(self):
        self.open()
        self.open_mini(TWINS)
        self.wait_text(ASKED)
        first, key, then = ("山", "1", "子") if "「山」" in self.text() else ("子", "2", "山")
        row, col = self.find_on_screen(first)
        before = self.driver.execute_script(CELL_PICTURE, row, col)
        self.keys(key)
        self.wait_text(NEXT_PROMPT)
        self.keys("\r")
        self.wait_for(lambda: f"「{then}」" in self.text() and ASKED in self.text(), what="the second question")
        self.assertNotIn(f"「{first}」", self.text())
        self.assertEqual(self.find_on_screen(then), (row, col))
        self.assertNotEqual(self.driver.execute_script(CELL_PICTURE, row, col), before)


class Fit(PageCase):
    def test_whole_screen_in_a_phone_held_sideways(self):
        for width, height in [(740, 360), (1280, 900), (360, 740)]:
            with self.subTest(size=f"{width}x{height}"):
                self.driver.set_window_size(width, height)
                self.open()
                self.wait_text(ASKED)
                r = self.driver.execute_script(
                    "const r = document.getElementById('screen').getBoundingClientRect();"
                    "return [r.left, r.top, r.right, r.bottom, innerWidth, innerHeight]")
                left, top, right, bottom, inner_w, inner_h = r
                self.assertGreaterEqual(left, 0)
                self.assertGreaterEqual(top, 0)
                self.assertLessEqual(right, inner_w + 0.5)
                self.assertLessEqual(bottom, inner_h + 0.5, "the 25 rows fit without scrolling")
                self.assertAlmostEqual((right - left) / (bottom - top), 640 / 475, delta=0.03)
        self.driver.set_window_size(1280, 900)


class Blink(PageCase):
    def test_pc98_question_blinks_twice_a_second_and_pc_at_is_still(self):
        picture = "return document.getElementById('screen').toDataURL()"
        for query, blinks in [("?machine=pc98", True), ("", False)]:
            with self.subTest(query=query):
                self.open(query)
                self.wait_text(ASKED)
                time.sleep(0.6)
                shots = []
                for _ in range(4):
                    shots.append(self.driver.execute_script(picture))
                    time.sleep(0.25)
                # a quarter of a second apart: of four pictures, some two differ on the PC-98
                self.assertEqual(len(set(shots)) > 1, blinks)


# Every timer and animation frame the page asks for and that has not yet run or been cancelled.
PENDING = r"""
(() => {
  const pending = window.tvkPending = new Map();
  const wrap = (set, clear, once) => {
    const realSet = window[set], realClear = window[clear];
    window[set] = function (fn, ...rest) {
      const id = realSet.call(window, function (...a) {
        if (once) pending.delete(id);
        return fn.apply(this, a);
      }, ...rest);
      pending.set(id, set + ' ' + (rest[0] ?? ''));
      return id;
    };
    window[clear] = function (id) {
      pending.delete(id);
      return realClear.call(window, id);
    };
  };
  wrap('setTimeout', 'clearTimeout', true);
  wrap('setInterval', 'clearInterval', false);
  wrap('requestAnimationFrame', 'cancelAnimationFrame', true);
})();
"""


class Asleep(PageCase):
    def test_a_still_question_leaves_nothing_to_wake_the_page_but_the_pc98_blink(self):
        probe = self.inject(PENDING)
        try:
            for query, wakers in [("", 0), ("?machine=pc98", 1)]:
                with self.subTest(query=query):
                    self.open(query)
                    self.wait_text(ASKED)
                    time.sleep(0.6)  # past the frames after the question's last change
                    pending = self.driver.execute_script("return [...window.tvkPending.values()]")
                    self.assertEqual(len(pending), wakers, pending)
        finally:
            self.uninject(probe)
