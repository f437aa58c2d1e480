#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The page in headless chromium: load to the first question (http and file://), key down to
the painted change, timer wake-ups a second at a question (PC/AT and PC-98), bytes gzipped.

usage: bench.py BUILD-WEB-DIR [--loads N] [--keys N] [--idle SECONDS]"""

import argparse
import gzip
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "host", "web"))

# Watches the page from its first script on: when the first question is on the screen, the
# keydown-to-change and keydown-to-next-frame times, and every timer callback that runs.
PROBE = r"""
(() => {
  const probe = window.tvkProbe = {firstQuestion: null, keys: [], wakeUps: 0};
  const wrap = (name) => {
    const real = window[name];
    window[name] = function (fn, ...rest) {
      return real.call(window, function (...a) { probe.wakeUps++; return fn.apply(this, a); }, ...rest);
    };
  };
  wrap('setTimeout');
  wrap('setInterval');
  let pending = null;
  window.addEventListener('keydown', (e) => { pending = {down: performance.now()}; }, true);
  new MutationObserver(() => {
    const text = document.getElementById('screen-text').textContent;
    if (probe.firstQuestion === null && text.includes('入力！')) probe.firstQuestion = performance.now();
    if (pending && pending.changed === undefined) {
      const k = pending;
      k.changed = performance.now();
      requestAnimationFrame(() => requestAnimationFrame((t) => { k.painted = t; probe.keys.push(k); }));
      pending = null;
    }
  }).observe(document, {subtree: true, childList: true, characterData: true});
})();
"""


def gz(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--loads", type=int, default=10)
    ap.add_argument("--keys", type=int, default=40)
    ap.add_argument("--idle", type=float, default=10.0)
    args = ap.parse_args()
    os.environ["TVK_WEB_BUILD"] = os.path.abspath(args.build)
    import time
    import page_harness as h
    from assemble import PAGE_SCRIPTS

    class Bench(h.PageCase):
        def runTest(self):
            pass

    Bench.setUpClass()
    b = Bench()
    d = b.driver
    d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})

    def probe(key):
        return d.execute_script(f"return window.tvkProbe.{key}")

    rows = []

    # load to the first question
    for label, url in [("http", b.server.url + "index.html"), ("file://", "file://" + os.path.abspath(h.SINGLE))]:
        times = []
        for _ in range(args.loads):
            d.get(url)
            b.wait_for(lambda: probe("firstQuestion") is not None, what="the first question")
            times.append(probe("firstQuestion"))
        rows.append((f"load to the first question, {label} (ms)", f"median {statistics.median(times):.0f}, "
                     f"max {max(times):.0f} (n={len(times)}); the drill's own pause is 20 frames = 333 ms"))

    # key down to the change and to the frame that shows it: picks and the Enter after them
    d.get(b.server.url + "index.html")
    drill = h.read_drill(h.SAMPLE)
    keys = []
    while len(keys) < args.keys:
        for n, (first, answers) in enumerate(drill):
            b.current_question(drill)
            for key in answers:
                before = len(probe("keys"))
                time.sleep(0.13)  # past the frame the question came in, at any phase of the next
                b.keys(key)
                b.wait_for(lambda: len(probe("keys")) > before, what="the pick")
            if n + 1 < len(drill):
                b.wait_text(h.NEXT_PROMPT)
                b.keys("\r")
        b.wait_text(h.DONE)
        keys += probe("keys")
        b.keys("\r")
        b.wait_for(lambda: b.exit_status() is not None, what="the end")
        d.get(b.server.url + "index.html")
    changed = [k["changed"] - k["down"] for k in keys]
    painted = [k["painted"] - k["down"] for k in keys]
    rows.append(("key down to the changed screen (ms)",
                 f"median {statistics.median(changed):.2f}, max {max(changed):.2f} (n={len(keys)})"))
    rows.append(("key down to the frame after it is drawn (ms)",
                 f"median {statistics.median(painted):.1f}, max {max(painted):.1f}; a display frame is 16.7"))

    # timer wake-ups at a question, nothing touched
    for label, query in [("PC/AT", ""), ("PC-98", "?machine=pc98")]:
        d.get(b.server.url + "index.html" + query)
        b.wait_text(h.ASKED)
        time.sleep(1.0)  # the opening pause and the first frames are behind
        start = probe("wakeUps")
        time.sleep(args.idle)
        per_second = (probe("wakeUps") - start) / args.idle
        rows.append((f"timer wake-ups a second at a question, {label}", f"{per_second:.2f} over {args.idle:.0f} s"))

    site = os.path.join(args.build, "site")
    served = ["index.html", "page.css", "tvk.js", "tvk.wasm", *PAGE_SCRIPTS, "RENSYU00.TK"]
    total = sum(gz(os.path.join(site, f)) for f in served)
    wasm = gz(os.path.join(site, "tvk.wasm"))
    rows.append(("bytes transferred, site/ gzipped", f"{total / 1024:.0f} KB (tvk.wasm {wasm / 1024:.0f} KB)"))
    rows.append(("tvk.html gzipped (one file)",
                 f"{gz(h.SINGLE) / 1024:.0f} KB ({os.path.getsize(h.SINGLE) / 1024:.0f} KB as it is)"))
    Bench.tearDownClass()

    print("| measure | result |\n|---|---|")
    for name, value in rows:
        print(f"| {name} | {value} |")


if __name__ == "__main__":
    main()
