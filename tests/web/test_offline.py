"""site/ kept for use with no network: opened once over http, the page and the drill beside it
come back with the server gone; a new build takes the old one's place."""

import os
import shutil
import sys
import tempfile
from pathlib import Path

from page_harness import ASKED, DONE, PageCase, Server, SITE
from test_history import MINI, QUESTIONS, LABEL

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "src", "host", "web"))
import assemble  # noqa: E402

PAGE_DIR = os.path.join(HERE, "..", "..", "src", "host", "web", "page")


class Offline(PageCase):
    def setUp(self):
        self.site = os.path.join(tempfile.mkdtemp(prefix="tvk-site-"), "site")
        shutil.copytree(SITE, self.site)
        with open(os.path.join(self.site, "MINI.TK"), "wb") as f:
            f.write(MINI.replace("\n", "\r\n").encode("cp932"))
        self.site_server = Server(self.site)
        self.port = self.site_server.httpd.server_address[1]

    def tearDown(self):
        self.site_server.close()
        # the next test's site is another origin: nothing carries over but the browser
        super().tearDown()

    def js(self, script):
        return self.driver.execute_async_script("const done = arguments[arguments.length - 1];" + script)

    def kept_names(self):
        return self.js("caches.keys().then(async (names) => done(await Promise.all(names.map(async (n) =>"
                       " [n, (await (await caches.open(n)).keys()).map((r) => new URL(r.url).pathname)]))))")

    def open_until_kept(self, query):
        self.driver.get(self.site_server.url + "index.html" + query)
        self.wait_for(lambda: ASKED in self.text(), what="the first question")
        self.wait_for(lambda: self.driver.execute_script("return !!navigator.serviceWorker.controller"),
                      what="the page under its worker")
        self.wait_for(lambda: any(p.endswith("/MINI.TK") for _, paths in self.kept_names() for p in paths),
                      what="the drill kept")

    def test_opened_once_the_drill_runs_with_no_network(self):
        self.open_until_kept("?drill=MINI")
        # what chromium asks of a page to install it: the manifest, its icons, the worker
        if self.engine.name == "chromium":
            self.assertEqual(self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"],
                             [])
            self.assertEqual(self.driver.execute_cdp_cmd("Page.getAppManifest", {})["errors"], [])
        self.driver.execute_script("localStorage.clear()")
        self.site_server.close()
        for query in ("?drill=MINI", ""):
            self.driver.get(self.site_server.url + "index.html" + query)
            self.wait_for(lambda: ASKED in self.text(), what="the page with no server")
        self.driver.get(self.site_server.url + "index.html?drill=MINI")
        for n, (mark, key) in enumerate(QUESTIONS):
            self.wait_for(lambda: mark in self.text() and ASKED in self.text(), what=mark)
            self.keys(key)
            if n + 1 < len(QUESTIONS):
                self.wait_for(lambda: mark not in self.text() or "次へ" in self.text(), what="the pick taken")
                self.keys("\r")
        self.wait_text(DONE)
        self.keys("\r")
        self.wait_for(lambda: self.exit_status() == "0", what="the end of the run")
        self.assertTrue(self.history().endswith(LABEL + b"\r\n"))
        self.site_server = Server(self.site)  # for tearDown to close

    def test_a_new_build_replaces_the_cached_one(self):
        self.open_until_kept("?drill=MINI")
        names = lambda: sorted(n for n, _ in self.kept_names())  # noqa: E731
        old = names()
        # the next build, as assemble.py writes it: another page, so another sw.js
        index = os.path.join(self.site, "index.html")
        with open(index, encoding="utf-8") as f:
            page = f.read()
        with open(index, "w", encoding="utf-8") as f:
            f.write(page.replace("<title>tvk</title>", "<title>tvk 2</title>"))
        assemble.write_offline(Path(self.site), Path(PAGE_DIR), [n for n in os.listdir(SITE) if n != "sw.js"])

        # opened again: the copy there serves while the new build installs, then takes over
        url = self.site_server.url + "index.html?drill=MINI"
        self.driver.get(url)
        self.wait_for(lambda: ASKED in self.text(), what="the page")
        self.wait_for(lambda: len(names()) == 2 and names() != old, what="the old build dropped")
        # the page still open runs on with the module it began with
        self.driver.execute_script("document.getElementById('apply').click()")
        self.wait_for(lambda: ASKED in self.text() and "ミニドリル" in self.text(), what="a run after the takeover")
        self.driver.get(url)
        self.wait_for(lambda: self.driver.title == "tvk 2" and ASKED in self.text(), what="the new build")
        # the drills kept before are kept still, for a phone gone offline after the update
        self.site_server.close()
        self.driver.get(url)
        self.wait_for(lambda: ASKED in self.text() and "ミニドリル" in self.text(), what="the drill with no server")
        self.site_server = Server(self.site)  # for tearDown to close
