"""mlterm, which keeps an underscore's line below its cell once the cell has changed."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from terminal import FONT, FONT_SIZE, SAMPLES, SLOW_TERMINAL, Display, poll

MARGIN = 2  # mlterm's border, in pixels, around the 80 x 25 cells
BELOW_BLANK = 6  # the empty row under the first question's line and its blank


def pixels(png):
    width, height = (int(v) for v in subprocess.run(
        ["identify", "-format", "%w %h", png], capture_output=True, text=True, check=True).stdout.split())
    raw = subprocess.run(["convert", png, "rgb:-"], capture_output=True, check=True).stdout
    return width, height, raw


class Underscores(unittest.TestCase):
    def setUp(self):
        if not shutil.which("mlterm") or not shutil.which("script"):
            if os.environ.get("CI"):
                self.fail("no mlterm (scripts/install-deps installs it)")
            self.skipTest("no mlterm")
        self.display = Display()
        self.addCleanup(self.display.close)

    def row_ink_after_a_pick(self, told_mlterm):
        """Ink in the row under the blank once the first question's blank is filled."""
        work = tempfile.mkdtemp(prefix="tvk-mlterm-")
        self.addCleanup(shutil.rmtree, work, True)
        shutil.copy(os.path.join(SAMPLES, "RENSYU00.TK"), work)
        log = os.path.join(work, "log")
        env = {k: v for k, v in self.display.env.items()
               if k not in ("LC_ALL", "LC_CTYPE", "TERM", "COLORTERM", "TMUX", "STY", "MLTERM")}
        env.update({"LANG": "C.UTF-8", "TVK_SOUND": "off"})
        tvk = os.environ["TVK_BIN"]
        # tvk knows mlterm by MLTERM, which mlterm sets for its children
        inner = f"{tvk} RENSYU00" if told_mlterm else f"env -u MLTERM {tvk} RENSYU00"
        proc = subprocess.Popen(["mlterm", "-g", "80x25+0+0", "-O", "none", "--deffont", FONT, "-w", str(FONT_SIZE),
                                 "-e", "script", "-q", "-f", "-c", inner + "; sleep 60", log],
                                cwd=work, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)
        self.addCleanup(lambda: (os.killpg(proc.pid, 9), proc.wait()))

        def shown(text):
            try:
                with open(log, "rb") as f:
                    return text.encode() in f.read()
            except FileNotFoundError:
                return False

        poll(lambda: shown("入力！"), SLOW_TERMINAL, "the first question")
        window = poll(lambda: self.display.xdotool("search", "--onlyvisible", "--pid", str(proc.pid)).split(),
                      10, "the mlterm window")[0]
        self.display.xdotool("windowfocus", "--sync", window)
        time.sleep(0.5)  # mlterm draws the blank a moment after it arrives
        self.display.xdotool("key", "1")  # やま, the right pick
        poll(lambda: shown("(^_^)"), SLOW_TERMINAL, "the pick")
        time.sleep(1.0)
        png = os.path.join(work, "screen.png")
        self.display.screenshot(png, window)
        width, height, raw = pixels(png)
        cell_w, cell_h = (width - 2 * MARGIN) / 80, (height - 2 * MARGIN) / 25
        ink = 0
        # from column 2: the text cursor is left at the start of the row
        for y in range(MARGIN + round(BELOW_BLANK * cell_h), MARGIN + round((BELOW_BLANK + 1) * cell_h)):
            for x in range(MARGIN + round(2 * cell_w), width - MARGIN):
                # a glyph's faint edge (the "す" above) is no line
                if max(raw[3 * (y * width + x):3 * (y * width + x) + 3]) > 0x30:
                    ink += 1
        return ink

    def test_a_filled_blank_leaves_no_line(self):
        self.assertEqual(self.row_ink_after_a_pick(told_mlterm=True), 0)

    def test_the_line_is_there_to_see(self):
        # the same run with tvk not knowing mlterm: the look above can see the line
        self.assertGreater(self.row_ink_after_a_pick(told_mlterm=False), 0)


if __name__ == "__main__":
    unittest.main()
