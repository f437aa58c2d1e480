"""The page in a browser engine (engines.py: chromium, WebKitGTK or Firefox ESR, by
TVK_WEB_ENGINE): served from 127.0.0.1 or opened from disk, driven by key, mouse and touch
events, read through #screen-text."""

import functools
import http.server
import os
import shutil
import socketserver
import tempfile
import threading
import time
import unittest

from selenium.webdriver.common.keys import Keys

import engines

BUILD = os.environ["TVK_WEB_BUILD"]
SITE = os.path.join(BUILD, "site")
SINGLE = os.path.join(BUILD, "tvk.html")
SAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "samples", "RENSYU00.TK")
NEXT_PROMPT = "ﾘﾀｰﾝ か ｸﾘｯｸ で次へ"
GIVE_UP = "次は最後までがんばれ！"
DONE = "おめでとう！"
ASKED = "入力！"


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class Server:
    """A static server for a folder on 127.0.0.1, on a free port; `headers` sent with every reply."""

    def __init__(self, folder, headers=None):
        class Handler(QuietHandler):
            def end_headers(self):
                for name, value in (headers or {}).items():
                    self.send_header(name, value)
                super().end_headers()

        handler = functools.partial(Handler, directory=folder)
        self.httpd = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
        self.httpd.daemon_threads = True
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def read_drill(path):
    """The questions of a .TK file with the default delimiter: (first line, answer keys)."""
    with open(path, "rb") as f:
        lines = [line for line in f.read().replace(b"\r", b"").decode("cp932").split("\n")
                 if not line.startswith("//") and line[:2].upper() not in ("/N", "/T")]
    while lines and not lines[-1]:
        lines.pop()
    rest, out, i = lines[2:], [], 0
    while i < len(rest):
        first = rest[i]
        while not rest[i].startswith("#"):
            i += 1
        while rest[i].startswith("#"):
            i += 1
        out.append((first, rest[i][0::2]))  # "1 2": one key a blank
        i += 1
    return out


def chromium_only(why):
    """A test of what only chromium's DevTools protocol reaches (why: what it is)."""
    return unittest.skipUnless(engines.current().name == "chromium", f"chromium only: {why}")


class PageCase(unittest.TestCase):
    """One browser for the test class; a fresh profile, so the history starts empty."""

    prefs = None  # the profile's preferences, for a class whose browser is set up otherwise

    @classmethod
    def setUpClass(cls):
        cls.engine = engines.current()
        missing = cls.engine.available()
        if missing:
            raise unittest.SkipTest(missing)
        cls.profile = tempfile.mkdtemp(prefix="tvk-web-")
        cls.downloads = os.path.join(cls.profile, "downloads")
        os.mkdir(cls.downloads)
        # a profile set up otherwise (chromium only)
        options = {"prefs": cls.prefs} if cls.prefs else {}
        cls.driver = cls.engine.start(cls.profile, cls.downloads, **options)
        cls.server = Server(SITE)

    @classmethod
    def tearDownClass(cls):
        engines.quit_driver(cls.driver)
        cls.server.close()
        shutil.rmtree(cls.profile, True)

    def tearDown(self):
        self.assertEqual(self.engine.console_errors(self.driver), [], "errors in the page's console")

    # -- opening the page -------------------------------------------------------------
    def open(self, query="", single=False):
        url = ("file://" + os.path.abspath(SINGLE) if single else self.server.url + "index.html") + query
        self.driver.get(url)
        self.wait_for(lambda: self.text().strip(), what="the first screen")

    def inject(self, script):
        """Runs a script before the page's own in every page opened from now; returns its id."""
        if self.engine.name == "webkit":
            self.skipTest("WebKitWebDriver runs no script before the page's own")
        return self.engine.inject(self.driver, script)

    def uninject(self, identifier):
        self.engine.uninject(self.driver, identifier)

    def clear_history(self):
        self.driver.execute_script("localStorage.clear()")

    # -- reading it -------------------------------------------------------------------
    def text(self):
        return self.driver.execute_script("return document.getElementById('screen-text').textContent")

    def rows(self):
        return self.text().split("\n")

    def history(self):
        """drilllog.dat as the page keeps it."""
        return bytes(self.driver.execute_script("return Array.from(TvkHistory.read())"))

    def exit_status(self):
        return self.driver.execute_script("return document.body.dataset.exitStatus ?? null")

    def wait_for(self, predicate, timeout=10.0, what="condition"):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if predicate():
                return
            time.sleep(0.02)
        self.fail(f"timed out waiting for {what}; screen:\n{self.text()}")

    def wait_text(self, text, timeout=10.0):
        self.wait_for(lambda: text in self.text(), timeout, repr(text))

    # -- driving it -------------------------------------------------------------------
    def keys(self, text):
        self.engine.keys(self.driver, text)

    def hold_escape(self, seconds):
        self.engine.hold_key(self.driver, Keys.ESCAPE, seconds)

    def click_point(self, x, y):
        """A mouse click at a point of the window."""
        self.engine.click_point(self.driver, x, y)

    def move_mouse(self, x, y):
        self.engine.move_mouse(self.driver, x, y)

    def shift_tab(self):
        self.engine.shift_tab(self.driver)

    def device(self, width, height, touch):
        """A window of this size, a phone's where touch (engines.py: as near as each engine has it)."""
        self.engine.device(self.driver, width, height, touch)

    def end_device(self):
        self.engine.end_device(self.driver)

    def touch_down(self, x, y):
        self.engine.touch(self.driver, x, y, "down")

    def touch_up(self, x, y):
        self.engine.touch(self.driver, x, y, "up")

    def cell_point(self, row, col):
        r = self.driver.execute_script("return document.getElementById('screen').getBoundingClientRect().toJSON()")
        return r["left"] + (col + 0.5) * r["width"] / 80, r["top"] + (row + 0.5) * r["height"] / 25

    def tap_point(self, x, y):
        for phase in ("down", "up"):
            self.engine.touch(self.driver, x, y, phase)
            time.sleep(0.03)

    def element_box(self, element_id):
        return self.driver.execute_script(
            f"return document.getElementById('{element_id}').getBoundingClientRect().toJSON()")

    def touch_hold(self, element_id, seconds):
        r = self.element_box(element_id)
        x, y = r["left"] + r["width"] / 2, r["top"] + r["height"] / 2
        self.engine.touch(self.driver, x, y, "down")
        time.sleep(seconds)
        self.engine.touch(self.driver, x, y, "up")

    def tap_cell(self, row, col):
        self.tap_point(*self.cell_point(row, col))

    def tap_element(self, element_id):
        r = self.element_box(element_id)
        self.tap_point(r["left"] + r["width"] / 2, r["top"] + r["height"] / 2)

    def find_on_screen(self, text):
        """(row, col) of text's first cell, counting a double-byte character as two."""
        for row, line in enumerate(self.rows()):
            at = line.find(text)
            if at >= 0:
                return row, len(line[:at].encode("cp932"))
        self.fail(f"{text!r} not on the screen:\n{self.text()}")

    def current_question(self, drill):
        self.wait_text(ASKED)
        for first, answers in drill:
            if first.strip() in self.text():
                return first, answers
        self.fail("no known question on the screen:\n" + self.text())


class SiteCase(PageCase):
    """The site copied with the test's own drills beside the page, on a server of its own."""
    drills = {}  # file name: (text, encoding)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.folder = tempfile.mkdtemp(prefix="tvk-site-")
        shutil.copytree(SITE, cls.folder, dirs_exist_ok=True)
        for name, (text, encoding) in cls.drills.items():
            with open(os.path.join(cls.folder, name), "wb") as f:
                f.write(text.replace("\n", "\r\n").encode(encoding))
        cls.beside = Server(cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.beside.close()
        shutil.rmtree(cls.folder, True)
        super().tearDownClass()
