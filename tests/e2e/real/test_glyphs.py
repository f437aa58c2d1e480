"""Glyphs as real terminals draw them, measured in pixels."""

import os
import subprocess
import time
import unittest

from case import RealTerminalCase

BAR_ROW, BAR_COLUMN = 21, 10  # the progress bar's first square
QUESTION_ROW = 5  # the first text line, with the blank asked


def ink(png, x, y, width, height):
    """Per column of a region, how many of its pixels differ from the region's background."""
    text = subprocess.run(["convert", png, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "txt:-"],
                          capture_output=True, text=True, check=True).stdout
    pixels = {}
    for line in text.splitlines()[1:]:
        where, _, rest = line.partition(":")
        px, py = (int(v) for v in where.split(","))
        pixels[px, py] = rest.split()[2]  # the #RRGGBB field
    colours = list(pixels.values())
    background = max(set(colours), key=colours.count)
    counts = [0] * width
    for (px, _), colour in pixels.items():
        if colour != background:
            counts[px] += 1
    return counts


def screenshot(s):
    """The terminal window as a PNG, and the size of one cell in pixels."""
    png = os.path.join(s.dir, "screen.png")
    s.screenshot(png)
    width, height = (int(v) for v in subprocess.run(
        ["identify", "-format", "%w %h", png], capture_output=True, text=True, check=True).stdout.split())
    return png, width / 80, height / 25


def vertical_strokes(counts):
    """The runs of columns inked over most of the glyph's height: a whole □ has two, its
    left and right sides; one cut at a cell edge has only its left."""
    tall = max(counts) * 0.6
    runs, inside = [], False
    for col, n in enumerate(counts):
        if n >= tall and not inside:
            runs.append(col)
        inside = n >= tall
    return runs


class BarSquare(RealTerminalCase):
    def test_empty_bar_square_is_drawn_whole(self):
        for kind in ("xterm", "kitty"):
            with self.subTest(kind):
                s = self.session(kind)
                self.wait_question(s)
                png, cell_w, cell_h = screenshot(s)
                x, y = round(BAR_COLUMN * cell_w), round(BAR_ROW * cell_h)
                counts = ink(png, x, y, round(2 * cell_w), round(cell_h))
                inked = [col for col, n in enumerate(counts) if n]
                self.assertTrue(inked, "no square drawn")
                self.assertEqual(len(vertical_strokes(counts)), 2, f"not whole: ink per column {counts}")
                if kind == "xterm":
                    # drawn at full size across both cells (kitty shrinks it into one: no
                    # setting of kitty's gives it more)
                    self.assertLess(inked[0], 0.5 * cell_w, f"ink per column {counts}, cell {cell_w:.1f} px")
                    self.assertGreater(inked[-1], 1.5 * cell_w, f"ink per column {counts}, cell {cell_w:.1f} px")


class BlankHighlight(RealTerminalCase):
    def test_pc98_blank_blinks_where_the_terminal_does_not(self):
        # kitty draws SGR 5 steady: any blink seen is tvk's own
        s = self.session("kitty", env={"TVK_MACHINE": "pc98"})
        self.wait_question(s)
        looks = set()
        # uneven steps over up to 3 s, so that the shots cannot keep time with the blink
        for step in (0.05, 0.17, 0.11, 0.23, 0.07, 0.19, 0.13, 0.29, 0.09, 0.31, 0.15, 0.21):
            png, cell_w, cell_h = screenshot(s)
            looks.add(tuple(ink(png, 0, round(QUESTION_ROW * cell_h), round(80 * cell_w), round(cell_h))))
            if len(looks) > 1:
                break
            time.sleep(step)
        self.assertGreater(len(looks), 1, "the question line never changed")


if __name__ == "__main__":
    unittest.main()
