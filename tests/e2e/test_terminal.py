"""The terminal host seen from a real terminal emulator, through the test program."""

import re
import signal
import time
import unittest

from harness import Terminal, program, run_without_terminal, stty_g

STATUS_ROW = 10


def demo(*args, **kw):
    return Terminal([program("TVK_TERM_DEMO"), *args], **kw)


class TerminalCase(unittest.TestCase):
    def start(self, *args, **kw):
        t = demo(*args, **kw)
        self.addCleanup(t.close)
        t.wait_text("keys:")
        return t

    def status(self, t):
        return t.lines()[STATUS_ROW]

    def wait_status(self, t, text, timeout=3.0):
        t.wait_for(lambda: text in self.status(t), timeout, repr(text))

    def assert_handed_back(self, t):
        self.assertEqual(t.handed_back(), [])


class Screen(TerminalCase):
    def test_glyphs_in_their_columns(self):
        t = self.start()
        t.quiet()
        self.assertEqual(t.row_cells(2, 0, 9), ["日", "", "本", "", "語", "", "A", "B", "C"])
        self.assertEqual(t.row_cells(3, 0, 5), ["ｶ", "ﾀ", "ｶ", "ﾅ", "|"])
        # pyte draws □ and its kind one cell wide, as many terminals do: the '|' stays put
        self.assertEqual(t.row_cells(4, 0, 9), ["□", " ", "■", " ", "○", " ", "①", " ", "|"])
        red, green = t.cell(5, 0), t.cell(5, 4)
        self.assertEqual((red.data, red.fg), ("R", "red"))
        self.assertEqual((green.data, green.fg), ("B", "green"))
        self.assertEqual(t.cell(5, 3).fg, "default")

    def test_dos_colours_by_default(self):
        # the PC/AT's dark red is lifted to read on black; dos-exact keeps the VGA level
        for machine, colours, red in (("", "", "d75f5f"), ("pc98", "", "ff0000"), ("", "dos-exact", "af0000")):
            with self.subTest(machine=machine or "pc/at", colours=colours):
                t = self.start(env={"TVK_COLORS": colours, "TVK_MACHINE": machine})
                t.quiet()
                self.assertEqual((t.cell(5, 0).data, t.cell(5, 0).fg, t.cell(5, 0).bg), ("R", red, "000000"))
                self.assertEqual([t.cell(r, 79).bg for r in (0, 12, 24)], ["000000"] * 3, "black to the edge")
                t.send("q")
                self.assertEqual(t.finish(), 0)
                self.assertEqual(t.cell(STATUS_ROW, 79).bg, "000000", "the last screen stays")
                self.assertEqual(t.cell(STATUS_ROW + 2, 0).bg, "default", "the shell's rows are its own")

    def test_bad_colour_setting_leaves_the_terminal_alone(self):
        t = demo(env={"TVK_COLORS": "pink"})
        self.addCleanup(t.close)
        self.assertEqual(t.finish(), 2)
        self.assertIn("TVK_COLORS", t.stderr)
        self.assertEqual(bytes(t.raw), b"")

    def test_blink_is_made_by_the_program(self):
        t = self.start("--blink")
        t.quiet(0.1, limit=0.5)
        seen, sizes = set(), []
        end = time.monotonic() + 2.6
        while time.monotonic() < end:
            n = t.pump(0.02)
            if n:
                sizes.append(n)
            seen.add(t.cell(5, 4).data)
        self.assertEqual(seen, {"B", " "})
        self.assertGreaterEqual(len(sizes), 4, "two changes a second")
        self.assertLess(max(sizes), 40, "only the blinking cells are written")
        self.assertIsNone(re.search(rb"\x1b\[(\d*;)*5(;\d*)*m", bytes(t.raw)), "no blink attribute")

    def test_idle_screen_writes_nothing(self):
        t = self.start()
        t.quiet()
        written = sum(t.pump(0.1) for _ in range(10))
        self.assertEqual(written, 0)

    def test_cursor_follows_the_emulated_one(self):
        for machine in ("", "pc98"):
            with self.subTest(machine=machine or "pc/at"):
                t = self.start(env={"TVK_MACHINE": machine} if machine else None)
                t.quiet()
                self.assertEqual((t.screen.cursor.y, t.screen.cursor.x, t.screen.cursor.hidden), (20, 5, False))
                t.send("h")
                t.wait_for(lambda: t.screen.cursor.hidden, what="hidden cursor")
                t.send("h")
                t.wait_for(lambda: not t.screen.cursor.hidden, what="shown cursor")
                t.send("q")
                self.assertEqual(t.finish(), 0)

    def test_small_window_shows_a_notice_until_it_fits(self):
        t = demo(rows=20, cols=70)
        self.addCleanup(t.close)
        t.wait_text("80 x 24")
        self.assertTrue(any("広げてください" in line for line in t.lines()))
        t.send("x")  # the program goes on underneath
        time.sleep(0.2)
        t.resize(25, 80)
        t.wait_text("keys:78")
        self.assertEqual(t.row_cells(2, 0, 3), ["日", "", "本"])
        self.assertFalse(any("80 x 24" in line for line in t.lines()))

    def test_row_24_needs_25_rows(self):
        t = demo(rows=24, cols=80)
        self.addCleanup(t.close)
        t.wait_text("keys:")
        t.send("a")
        t.quiet()
        self.assertEqual(t.lines()[23][0], chr(ord("!") + (23 * 7) % 90))
        t.resize(25, 80)
        t.wait_for(lambda: t.lines()[24].strip() != "", what="row 24")


class Probe(TerminalCase):
    """The glyph widths measured at start-up, in terminals that answer well, oddly or not."""

    def assert_layout(self, t):
        self.assertEqual(t.row_cells(2, 0, 9), ["日", "", "本", "", "語", "", "A", "B", "C"])
        self.assertEqual(t.row_cells(4, 0, 9), ["□", " ", "■", " ", "○", " ", "①", " ", "|"])

    def test_measured_widths_drop_the_moves(self):
        t = self.start()
        t.quiet()
        self.assert_layout(t)
        self.assertIn("日本語ABC".encode(), bytes(t.raw))
        self.assertIn("□ ■ ○ ① |".encode(), bytes(t.raw), "each ambiguous glyph with its padding")
        self.assertEqual(t.lines()[0].rstrip(), "端末の確認", "the probe leaves nothing behind")

    def test_odd_answers_are_safe(self):
        def slowly(reply):  # a slow link: the tail 250 ms after the head
            yield b"x"
            yield reply[:3]
            time.sleep(0.25)
            yield reply[3:]
            yield b"y"

        cases = [
            ("nonsense", lambda reply: [b"\x1b[999;1R"], False),
            ("no cursor reports", lambda reply: [], False),
            ("split, keys between", lambda reply: [b"x", reply[:3], reply[3:], b"y"], True),
            ("parted longer than a typed sequence is kept", slowly, True),
        ]
        for name, answer, measured in cases:
            with self.subTest(name):
                t = self.start(cursor_reports=answer)
                t.quiet()
                self.assert_layout(t)
                self.assertEqual("日本".encode() in bytes(t.raw), measured)
                if measured:
                    self.wait_status(t, "keys:78 79 78 79 ")  # two queries, two of each
                else:
                    self.assertIn("keys: ", self.status(t), "no reply byte is a key")

    def test_mlterm_is_asked_for_two_cells_until_the_end(self):
        wide, narrow = b"\x1b]5379;col_size_of_width_a=2\x07", b"\x1b]5379;col_size_of_width_a=1\x07"
        t = self.start(env={"MLTERM": "3.9.0"})
        t.quiet()
        self.assert_layout(t)  # pyte stays at one cell and says so when measured again
        self.assertEqual(bytes(t.raw).count(b"\x1b[6n"), 4)
        t.send("q")
        self.assertEqual(t.finish(), 0)
        raw = bytes(t.raw)
        self.assertLess(raw.index(wide), raw.index(narrow))
        self.assert_handed_back(t)
        plain = self.start()
        plain.quiet()
        self.assertNotIn(wide, bytes(plain.raw), "only mlterm")

    def test_mlterm_gets_its_width_back_on_every_way_out(self):
        wide, narrow = b"\x1b]5379;col_size_of_width_a=2\x07", b"\x1b]5379;col_size_of_width_a=1\x07"

        def last(t):
            raw = bytes(t.raw)
            return "wide" if raw.rfind(wide) > raw.rfind(narrow) else "narrow"

        t = self.start(env={"MLTERM": "3.9.0"}, job_control=True)
        t.quiet()
        self.assertEqual(last(t), "wide")
        t.send("\x1a")  # Ctrl-Z: the shell's mlterm is its own again while tvk is stopped
        t.wait_for(t.stopped, what="stopped")
        t.quiet(0.1)
        self.assertEqual(last(t), "narrow")
        t.kill(signal.SIGCONT)
        t.wait_for(lambda: last(t) == "wide", what="widened again")
        for sig in (signal.SIGTERM, signal.SIGSEGV):
            with self.subTest(signal=sig.name):
                t = self.start(env={"MLTERM": "3.9.0"})
                t.quiet()
                t.kill(sig)
                t.finish()
                self.assertEqual(last(t), "narrow")

    def test_late_second_probe_leaves_the_screen_whole(self):
        # mlterm answering slowly: the second probe is written over the drawn screen
        asked = []

        def late(reply):
            asked.append(reply)
            time.sleep(0.25)
            return [reply] if len(asked) <= 2 else [b"\x1b[1;1R"]

        t = self.start(env={"MLTERM": "3.9.0"}, cursor_reports=late)
        t.wait_for(lambda: len(asked) == 4, what="the second probe")
        t.quiet()
        self.assert_layout(t)
        self.assertEqual((t.screen.cursor.y, t.screen.cursor.x), (20, 5), "the cursor where the program put it")

    def test_silent_terminal_starts_at_once(self):
        began = time.monotonic()
        t = self.start(answer_attributes=False)
        self.assertLess(time.monotonic() - began, 1.5, "no long wait for replies that never come")
        t.quiet()
        self.assert_layout(t)

    def test_window_too_small_for_the_probe(self):
        t = demo(rows=5, cols=12)
        self.addCleanup(t.close)
        t.quiet()
        t.resize(25, 80)
        t.wait_text("keys:")
        t.quiet()
        self.assert_layout(t)
        self.assertNotIn("日本".encode(), bytes(t.raw))


class Sound(TerminalCase):
    def test_console_bell_follows_tvk_sound(self):
        for setting, rings in (("off", False), ("bell", True)):
            with self.subTest(setting=setting):
                t = self.start(env={"TVK_SOUND": setting})
                t.send("g")
                self.wait_status(t, "67")
                t.quiet()
                self.assertEqual(b"\x07" in bytes(t.raw), rings)


class Input(TerminalCase):
    def test_keys_utf8_and_full_width(self):
        t = self.start()
        t.send("a")
        t.send("あ")
        t.send("１Ｚ\r")
        self.wait_status(t, "keys:61 82 A0 31 5A 0D")

    def test_sequences_are_dropped_even_when_split(self):
        t = self.start()
        for part in ("\x1b[", "1;5", "C", "\x1bOP", "\x1b[I", "k"):
            t.send(part)
            time.sleep(0.01)
        self.wait_status(t, "keys:6B ")

    def test_click_reaches_both_mouse_forms(self):
        for machine in ("", "pc98"):
            with self.subTest(machine=machine or "pc/at"):
                t = self.start(env={"TVK_MACHINE": machine} if machine else None)
                t.send("\x1b[<35;31;14M")
                self.wait_status(t, "mouse:13,30 b0")
                t.send("\x1b[<0;31;14M\x1b[<0;31;14m")  # a click in one read
                self.wait_status(t, "press:13,30 n1")
                self.wait_status(t, "b0")
                t.send("q")
                t.finish()

    def test_mouse_off_leaves_reporting_off(self):
        t = self.start(env={"TVK_MOUSE": "off"})
        t.quiet()
        self.assertFalse(t.modes.get(1000))
        t.send("q")
        self.assertEqual(t.finish(), 0)
        self.assert_handed_back(t)

    def test_esc_tap_and_hold_without_kitty(self):
        t = self.start()
        t.send("\x1b")
        self.wait_status(t, "esc:1")
        self.wait_status(t, "esc:0", timeout=1.0)
        # a hold: the terminal's auto-repeat sends ESC about 30 times a second
        seen_up = False
        for i in range(20):
            t.send("\x1b")
            t.pump(0.033)
            if i >= 3 and "esc:0" in self.status(t):
                seen_up = True
        t.quiet(0.05)
        self.assertFalse(seen_up, "ESC let go during the hold")
        self.wait_status(t, "esc:0", timeout=1.0)

    def test_kitty_press_and_release(self):
        t = self.start(kitty=True)
        t.wait_for(lambda: t.kitty_stack == [31], what="kitty flags pushed")
        t.send("\x1b[27u")
        self.wait_status(t, "esc:1")
        time.sleep(0.5)
        t.quiet(0.05)
        self.assertIn("esc:1", self.status(t), "held until released")
        t.send("\x1b[27;1:3u")
        self.wait_status(t, "esc:0")
        t.send("q")
        self.assertEqual(t.finish(), 0)
        self.assert_handed_back(t)

    def test_kitty_without_all_keys_as_reports(self):
        # a terminal taking only 1|2 may send Enter's release as a plain CR: events go
        t = self.start(kitty=3)
        t.wait_for(lambda: t.kitty_stack == [1], what="kitty flags cut back to 1")
        t.send("\x1b[27u")
        self.wait_status(t, "esc:1")
        self.wait_status(t, "esc:0", timeout=1.0)  # timed, as a lone ESC byte is
        t.send("q")
        self.assertEqual(t.finish(), 0)
        self.assert_handed_back(t)

    def test_kitty_ctrl_c_interrupts(self):
        t = self.start(kitty=True)
        t.wait_for(lambda: t.kitty_stack == [31], what="kitty flags pushed")
        t.send("\x1b[99;5u")
        self.assertEqual(t.finish(), 128 + signal.SIGINT)
        self.assert_handed_back(t)


class Lifecycle(TerminalCase):
    def test_no_terminal(self):
        r = run_without_terminal([program("TVK_TERM_DEMO")])
        self.assertEqual(r.returncode, 2)
        self.assertIn("terminal", r.stderr)

    def test_terminal_that_cannot_place_the_cursor(self):
        t = demo(env={"TERM": "dumb"})
        self.addCleanup(t.close)
        self.assertEqual(t.finish(), 2)
        self.assertEqual(t.stderr.splitlines(), [
            "tvk_term_demo: この端末（TERM=dumb）はカーソルを動かせません。xterm などの端末エミュレーターで起動してください。",
            "this terminal (TERM=dumb) cannot place the cursor; run tvk in a terminal emulator such as xterm"])
        self.assertEqual(bytes(t.raw), b"", "the terminal was written to")
        self.assertEqual(t.settings_after, t.settings_before)

    def test_terminal_of_no_known_type(self):
        for term in ("", "no-such-terminal"):
            with self.subTest(term=term):
                t = self.start(env={"TERM": term})
                t.send("q")
                self.assertEqual(t.finish(), 0)

    def test_normal_end_hands_the_terminal_back(self):
        t = self.start("--exit", "3")
        t.send("q")
        self.assertEqual(t.finish(), 3)
        self.assert_handed_back(t)
        self.assertEqual(t.screen.cursor.y, STATUS_ROW + 1, "the prompt goes below the last row used")
        self.assertTrue(any("日本語ABC" in line for line in t.lines()), "the last screen stays")

    def test_ending_signals(self):
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT):
            with self.subTest(signal=sig.name):
                t = self.start()
                t.quiet(0.1)
                t.kill(sig)
                self.assertEqual(t.finish(), 128 + sig)
                self.assert_handed_back(t)

    def test_ctrl_c_typed(self):
        t = self.start()
        t.send("\x03")
        self.assertEqual(t.finish(), 128 + signal.SIGINT)
        self.assert_handed_back(t)

    def test_burst_of_interrupts_leaves_nothing_on(self):
        # each Ctrl-C or Ctrl-\ once flushed tvk's unread output, its restore included
        for run in range(20):
            with self.subTest(run=run):
                t = self.start()
                t.quiet(0.05)
                t.send(b"\x03\x1c" * 500)
                status = t.finish()
                self.assertIn(status, (130, 131, -2, -3))
                self.assertEqual(t.handed_back(), [])
                for mode in (1000, 1003, 1006):
                    self.assertIs(t.modes.get(mode), False, f"mode {mode}")
                t.close()

    def test_crash_restores_the_terminal(self):
        t = self.start()
        t.quiet(0.1)
        t.kill(signal.SIGSEGV)
        self.assertEqual(t.finish(), -signal.SIGSEGV)
        self.assertEqual(t.settings_after, t.settings_before)
        self.assertFalse(t.modes.get(1003))

    def test_stop_and_continue(self):
        t = self.start(job_control=True)
        t.quiet(0.1)
        t.send("\x1a")  # Ctrl-Z
        t.wait_for(t.stopped, what="stopped")
        t.quiet(0.1)
        self.assertEqual(t.settings_before, stty_now(t), "the shell gets its settings while stopped")
        self.assertFalse(t.modes.get(1000))
        t.screen.reset()
        t.kill(signal.SIGCONT)
        t.wait_text("日本語ABC")
        self.assertTrue(t.modes.get(1000))
        self.assertNotEqual(t.settings_before, stty_now(t))
        t.send("k")
        self.wait_status(t, "keys:6B ")
        t.send("q")
        self.assertEqual(t.finish(), 0)
        self.assert_handed_back(t)


def stty_now(t):
    return stty_g(t.slave)


if __name__ == "__main__":
    unittest.main()
