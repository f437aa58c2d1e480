"""The page's own controls as a learner on a phone, a tablet or a laptop meets them: ESC on a
touch screen gives up only when held, targets a finger can hit, the pointer cell only where
there is a pointer, everything in the window at every size, and Tab always leading out of the
drill to the page's controls and back."""

import os
import subprocess
import sys
import tempfile
import time

from selenium.webdriver.common.keys import Keys

from page_harness import ASKED, GIVE_UP, NEXT_PROMPT, SAMPLE, SINGLE, PageCase, read_drill

DRILL = read_drill(SAMPLE)
HERE = os.path.dirname(os.path.abspath(__file__))
PACK = os.path.join(HERE, "..", "..", "src", "host", "web", "pack.py")
SIZES = [(1366, 768), (1280, 800), (1024, 768), (768, 1024), (390, 844), (1920, 1080)]

# the share of a cell's pixels that are lit: an inverted (pointer) cell is mostly lit
LIT_SHARE = """
const [row, col] = arguments;
const c = document.getElementById('screen');
const cw = c.width / 80, ch = c.height / 25;
const d = c.getContext('2d').getImageData(Math.ceil(col * cw), Math.ceil(row * ch),
                                          Math.floor(cw) - 1, Math.floor(ch) - 1).data;
let lit = 0;
for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 200) ++lit;
return lit / (d.length / 4);
"""
# the pointer's cell as the program last handed it to the screen
WATCH_POINTER = """
const update = TvkScreen.Screen.prototype.update;
TvkScreen.Screen.prototype.update = function (...args) {
  const result = update.apply(this, args);
  window.pointerCell = [this.pointerRow, this.pointerCol];
  return result;
};
"""


class Controls(PageCase):
    def phone(self, width=390, height=844, touch=True):
        self.device(width, height, touch)

    def tearDown(self):
        self.end_device()
        super().tearDown()

    def rect(self, script):
        return self.driver.execute_script(f"return ({script}).getBoundingClientRect().toJSON()")

    def at_question_two(self):
        first, answers = self.current_question(DRILL)
        self.keys(answers)
        self.wait_text(NEXT_PROMPT)
        self.keys("\r")
        self.wait_for(lambda: first.strip() not in self.text() and ASKED in self.text(), what="question 2")

    def test_escape_on_a_touch_screen_gives_up_only_when_held(self):
        self.phone()
        self.open()
        self.at_question_two()
        for seconds in (0.05, 0.15):
            with self.subTest(tap=seconds):
                self.touch_hold("esc", seconds)
                hint = self.driver.find_element("id", "esc-hint")
                self.wait_for(hint.is_displayed, what="the hint")
                self.assertIn("長押し", hint.text)
                self.assertIn("Hold", hint.text)
                time.sleep(0.8)
                self.assertNotIn(GIVE_UP, self.text())
                self.assertIsNone(self.exit_status())
        # held: a fill grows across the button, and the run is given up
        r = self.rect("document.getElementById('esc')")
        x, y = r["left"] + r["width"] / 2, r["top"] + r["height"] / 2
        self.touch_down(x, y)
        fill = "return document.querySelector('#esc .fill').getBoundingClientRect().width"
        # sampled over the hold: a loaded machine may draw fewer frames, never a shrinking fill
        widths, held = [], time.monotonic()
        while time.monotonic() - held < 0.45:
            time.sleep(0.05)
            widths.append(self.driver.execute_script(fill))
        time.sleep(max(0.0, 0.9 - (time.monotonic() - held)))
        self.touch_up(x, y)
        self.assertEqual(widths, sorted(widths))
        self.assertTrue(0 < widths[0] and len(set(widths)) > 1 and widths[-1] <= r["width"] + 0.5, widths)
        self.wait_text(GIVE_UP)

    def test_touch_targets_are_44_css_pixels(self):
        self.phone()
        self.open()
        self.wait_text(ASKED)
        sizes = self.driver.execute_script(
            "return [...document.querySelectorAll('#touch button')].map((b) => {"
            "  const r = b.getBoundingClientRect(); return [b.id, r.width, r.height]; })")
        self.assertEqual(len(sizes), 11, sizes)
        small = [s for s in sizes if s[1] < 44 or s[2] < 44]
        self.assertEqual(small, [])

    def test_pointer_cell_drawn_only_once_a_mouse_has_moved(self):
        self.phone(1280, 800, touch=False)
        self.driver.get("about:blank")
        self.driver.execute_script("window.name = ''")
        self.open()
        self.driver.execute_script(WATCH_POINTER)
        first, answers = self.current_question(DRILL)
        wrong = "2" if answers[0] != "2" else "1"
        self.keys(wrong)  # the pick redraws the screen: the pointer's cell is handed over again
        self.wait_for(lambda: self.driver.execute_script("return window.pointerCell"), what="the pointer's cell")
        row, col = self.driver.execute_script("return window.pointerCell")
        self.assertGreaterEqual(row, 0, "the program shows its pointer")
        self.assertLess(self.driver.execute_script(LIT_SHARE, row, col), 0.5, "no pointer drawn before a pointer")
        # a mouse moves onto a choice: its cell is drawn inverted
        row, col = self.find_on_screen(wrong + ".")
        self.move_mouse(*self.cell_point(row, col))
        pointer_row = "return window.pointerCell[0]"
        self.wait_for(lambda: self.driver.execute_script(pointer_row) == row, what="the moved pointer")
        self.wait_for(lambda: self.driver.execute_script(LIT_SHARE, row, col) > 0.5, what="the pointer cell drawn")

    def test_pointer_cell_never_drawn_for_touch(self):
        self.phone()
        self.open()
        self.driver.execute_script(WATCH_POINTER)
        first, answers = self.current_question(DRILL)
        wrong = "2" if answers[0] != "2" else "1"
        row, col = self.find_on_screen(wrong + ".")
        self.tap_cell(row, col + 2)
        self.wait_for(lambda: "(*_*)" in self.text(), what="the tapped wrong pick")
        prow, pcol = self.driver.execute_script("return window.pointerCell")
        self.assertGreaterEqual(prow, 0)
        self.assertLess(self.driver.execute_script(LIT_SHARE, prow, pcol), 0.5)

    def test_everything_in_the_window_at_every_size(self):
        with tempfile.TemporaryDirectory() as d:
            drill = os.path.join(d, "LONG.TK")
            with open(drill, "wb") as f:
                with open(SAMPLE, "rb") as sample:
                    rest = sample.read().decode("cp932").split("\n", 1)[1]
                f.write(("長い題の問題" * 8 + "\r\n" + rest).encode("cp932"))
            page = os.path.join(d, "class.html")
            subprocess.run([sys.executable, PACK, SINGLE, page, drill, SAMPLE], check=True, capture_output=True)
            for width, height in SIZES:
                with self.subTest(size=f"{width}x{height}"):
                    self.phone(width, height, touch=width < 800)
                    self.driver.get("file://" + page)
                    self.wait_text(ASKED)
                    inner_w, inner_h, scroll_w = self.driver.execute_script(
                        "return [innerWidth, innerHeight, document.documentElement.scrollWidth]")
                    self.assertLessEqual(scroll_w, inner_w, "no sideways scroll")
                    summary = self.rect("document.querySelector('#panel summary')")
                    self.assertGreaterEqual(summary["top"], 0)
                    self.assertLessEqual(summary["bottom"], inner_h, "the panel's summary in view")
                    for element in ("pack", "screen", "touch"):
                        r = self.rect(f"document.getElementById('{element}')")
                        self.assertGreaterEqual(r["left"], 0, element)
                        self.assertLessEqual(r["right"], inner_w + 0.5, element)
                        self.assertLessEqual(r["bottom"], inner_h + 0.5, element)
                    # a phone emulated in chromium only: Firefox's controls leave its screen's box a
                    # fraction of a pixel short of upright, WebKitGTK's window is at least 447 px wide
                    if width == 390 and self.engine.name == "chromium":
                        screen = self.rect("document.getElementById('screen')")
                        self.assertGreater(screen["height"] / 25, 15, "an upright phone's rows are taller")


class Keyboard(PageCase):
    def active(self):
        return self.driver.execute_script("return document.activeElement.id")

    def test_tab_leaves_the_drill_and_the_screen_takes_the_keys_back(self):
        self.open()
        first, answers = self.current_question(DRILL)
        self.assertEqual(self.active(), "keys")
        self.keys(Keys.TAB)
        self.assertEqual(self.active(), "esc", "Tab goes on to the page's controls")
        before = self.text()
        self.keys(answers[0])
        time.sleep(0.3)
        self.assertEqual(self.text(), before, "keys typed on a control are not picks")
        self.shift_tab()
        self.assertEqual(self.active(), "keys", "Shift-Tab comes back to the screen")
        self.keys(Keys.TAB + Keys.TAB)
        self.assertNotEqual(self.active(), "keys")
        r = self.driver.execute_script("return document.getElementById('screen').getBoundingClientRect().toJSON()")
        self.click_point(r["left"] + r["width"] / 2, r["top"] + 3)
        self.assertEqual(self.active(), "keys", "the screen clicked has the keys")
        self.wait_text("数字をｸﾘｯｸ!")  # the click counted for the drill: a miss, and its pause
        time.sleep(0.5)
        self.keys(answers)
        self.wait_text(NEXT_PROMPT)

    def test_every_control_shows_its_focus(self):
        self.open()
        self.wait_text(ASKED)
        self.driver.find_element("tag name", "summary").click()
        self.driver.execute_script("document.getElementById('keys').focus()")
        # the outline that shows: the screen's for the keys, the label's for a hidden file input
        outline = """
            const e = document.activeElement;
            const shown = e.id === 'keys' ? document.getElementById('screen')
                        : e.type === 'file' ? e.closest('label') : e;
            const s = getComputedStyle(shown);
            return [e.id || e.tagName, s.outlineStyle, parseFloat(s.outlineWidth)];
        """
        seen = []
        for _ in range(60):
            self.keys(Keys.TAB)
            got = self.driver.execute_script(outline)
            # past the last control: the browser's own (Firefox's toolbar, which a headless
            # window never hands back), so the keys are reached back from the first control
            if got[0] in seen or got[0] == "BODY" or not self.driver.execute_script("return document.hasFocus()"):
                break
            seen.append(got[0])
            with self.subTest(control=got[0]):
                self.assertNotEqual(got[1], "none")
                self.assertGreaterEqual(got[2], 2)
        self.driver.execute_script("window.focus(); document.getElementById('esc').focus()")
        self.shift_tab()
        got = self.driver.execute_script(outline)
        self.assertEqual(got[0], "keys")
        self.assertNotEqual(got[1], "none", "the screen's ring on the keys")
        self.assertGreaterEqual(got[2], 2)
        for control in ("esc", "key-1", "enter", "SUMMARY", "drill-file", "import", "machine", "opt-N", "apply",
                        "clear", "show-history"):
            self.assertIn(control, seen)
