#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The page in headless chromium: its first screen beside the floor (a hello page whose module
is linked with the page's flags, bench/web/hello.cpp), load to the first question (http and
file://), the layouts its script forces on the way, key down to the changed screen and to the
painted frame (median and middle half) and the layouts script forces over a run's keys, timer
and animation-frame wake-ups a second at a question (PC/AT and PC-98), and what its bytes
gzipped hold.

usage: bench.py BUILD-WEB-DIR [--loads N] [--keys N] [--idle SECONDS] [--first-screen-only]"""

import argparse
import collections
import gzip
import json
import os
import re
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))

# Watches the page from its first script on: when the first question is on the screen, the
# keydown-to-change and keydown-to-next-frame times, and every timer and animation-frame
# callback that runs.
PROBE = r"""
(() => {
  const probe = window.tvkProbe = {firstScreen: null, firstQuestion: null, keys: [], wakeUps: 0};
  const wrap = (name) => {
    const real = window[name];
    window[name] = function (fn, ...rest) {
      return real.call(window, function (...a) { probe.wakeUps++; return fn.apply(this, a); }, ...rest);
    };
  };
  // the probe's own frames are not counted
  const frame = window.requestAnimationFrame.bind(window);
  wrap('setTimeout');
  wrap('setInterval');
  wrap('requestAnimationFrame');
  let pending = null;
  window.addEventListener('keydown', (e) => { pending = {down: performance.now()}; }, true);
  new MutationObserver(() => {
    const shown = document.getElementById('screen-text');
    if (!shown) return;
    const text = shown.textContent;
    if (probe.firstScreen === null && text.trim()) probe.firstScreen = performance.now();
    if (probe.firstQuestion === null && text.includes('入力！')) probe.firstQuestion = performance.now();
    if (pending && pending.changed === undefined) {
      const k = pending;
      k.changed = performance.now();
      frame(() => frame((t) => { k.painted = t; probe.keys.push(k); }));
      pending = null;
    }
  }).observe(document, {subtree: true, childList: true, characterData: true});
})();
"""


def gz(path):
    with open(path, "rb") as f:
        return gz_bytes(f.read())


def gz_bytes(data):
    return len(gzip.compress(data, 9))


def wasm_sections(path):
    """(name, bytes, gzipped bytes) of each section of a wasm module, custom ones by their name."""
    names = {0: "custom", 1: "type", 2: "import", 3: "function", 4: "table", 5: "memory", 6: "global",
             7: "export", 8: "start", 9: "elem", 10: "code", 11: "data", 12: "datacount"}
    with open(path, "rb") as f:
        data = f.read()

    def leb(at):
        value = shift = 0
        while True:
            b = data[at]
            at += 1
            value |= (b & 0x7F) << shift
            shift += 7
            if b < 0x80:
                return value, at

    out, at = [], 8
    while at < len(data):
        kind = data[at]
        size, body = leb(at + 1)
        name = names.get(kind, str(kind))
        if kind == 0:
            length, start = leb(body)
            name = "custom " + data[start:start + length].decode("utf-8", "replace")
        out.append((name, size, gz_bytes(data[body:body + size])))
        at = body + size
    return out


def forced_layouts(driver, since=None):
    """The layouts and style recalculations a page's script forced since the log was last
    read, or since the page's console.timeStamp(since): (count, milliseconds, {where: count})."""
    count, micros, where = 0, 0, collections.Counter()
    events = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Tracing.dataCollected":
            events.append(message["params"])
    if since is not None:
        marks = [e["ts"] for e in events if e.get("name") == "TimeStamp" and
                 ((e.get("args") or {}).get("data") or {}).get("message") == since]
        events = [e for e in events if marks and e.get("ts", 0) >= marks[0]]
    for event in events:
        if event.get("name") not in ("Layout", "UpdateLayoutTree") or event.get("ph") != "X":
            continue
        stack = ((event.get("args") or {}).get("beginData") or {}).get("stackTrace")
        if not stack:
            continue  # the frame's own, not forced by a script
        count += 1
        micros += event.get("dur", 0)
        top = stack[0]
        script = os.path.basename(top.get("url", ""))
        where[f"{script}:{top.get('functionName') or '?'}:{top.get('lineNumber', 0) + 1}"] += 1
    return count, micros / 1000, where


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--loads", type=int, default=10)
    ap.add_argument("--keys", type=int, default=135)
    ap.add_argument("--idle", type=float, default=10.0)
    ap.add_argument("--first-screen-only", action="store_true", help="the first-screen rows alone")
    args = ap.parse_args()
    os.environ["TVK_WEB_BUILD"] = os.path.abspath(args.build)
    import time
    import page_harness as h

    class Bench(h.PageCase):
        def runTest(self):
            pass

    import engines
    profile = tempfile.mkdtemp(prefix="tvk-bench-")
    os.mkdir(os.path.join(profile, "downloads"))
    Bench.engine = engines.ENGINES["chromium"]
    Bench.profile = profile
    Bench.driver = Bench.engine.start(profile, os.path.join(profile, "downloads"), trace=True)
    Bench.server = h.Server(h.SITE)
    floor = h.Server(os.path.join(args.build, "bench-hello"))
    b = Bench()
    d = b.driver
    d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})

    def probe(key):
        return d.execute_script(f"return window.tvkProbe && window.tvkProbe.{key}")

    rows = []

    def finish(rows):
        engines.quit_driver(d)
        b.server.close()
        floor.close()
        shutil.rmtree(profile, True)
        print("| measure | result |\n|---|---|")
        for name, value in rows:
            print(f"| {name} | {value} |")

    def spread(values, digits):
        low, _, high = statistics.quantiles(values, n=4)
        return (f"median {statistics.median(values):.{digits}f}, middle half {low:.{digits}f}–{high:.{digits}f}, "
                f"max {max(values):.{digits}f} (n={len(values)})")

    # The first screen, the page's and the floor's, loads taken in turn and under the same
    # caching: a learner's first visit (nothing of either origin kept: no cached file, no
    # service worker, no storage), then a repeat visit with both warm (the page from its
    # service worker, the floor from the HTTP cache, told its files stay fresh, so that neither
    # asks the server again).
    d.execute_cdp_cmd("Network.enable", {})
    floor_warm = h.Server(os.path.join(args.build, "bench-hello"), headers={"Cache-Control": "max-age=3600"})
    pages = [("page", b.server.url, "index.html"), ("floor", floor.url, "hello.html")]

    def first_screen(url):
        d.get(url)
        b.wait_for(lambda: probe("firstScreen") is not None, what="the first screen")
        return probe("firstScreen")

    def compare(label, visits, before):
        firsts = {"page": [], "floor": []}
        for _ in range(args.loads):
            for name, origin, file in visits:
                d.get("about:blank")
                before(origin)
                firsts[name].append(first_screen(origin + file))
                by_worker = d.execute_script("return performance.getEntriesByType('navigation')[0].workerStart > 0")
                if by_worker != (label != "first visit" and name == "page"):
                    raise SystemExit(f"{label}: {name} loaded under the wrong service worker")
        page, hello = statistics.median(firsts["page"]), statistics.median(firsts["floor"])
        rows.append((f"first screen after navigation, http, {label} (ms)",
                     f"{page / hello:.2f} × the floor; page {spread(firsts['page'], 1)}; "
                     f"floor (hello page, same flags) {spread(firsts['floor'], 1)}"))

    def forget(origin):
        d.execute_cdp_cmd("Network.clearBrowserCache", {})
        d.execute_cdp_cmd("Storage.clearDataForOrigin", {"origin": origin.rstrip("/"), "storageTypes": "all"})

    compare("first visit", pages, forget)
    warm = [pages[0], ("floor", floor_warm.url, "hello.html")]
    for _, origin, file in warm:
        first_screen(origin + file)

    def controlled():  # the page's worker installed and in charge of the page's next load
        first_screen(warm[0][1] + warm[0][2])
        return d.execute_script("return !!navigator.serviceWorker.controller")

    b.wait_for(controlled, what="the page's service worker")
    compare("repeat visit, both warm", warm, lambda origin: None)
    floor_warm.close()
    if args.first_screen_only:
        finish(rows)
        return

    # what the page's script forces on the way to its first question
    d.get("about:blank")
    forced_layouts(d)
    d.get(b.server.url + "index.html")
    b.wait_for(lambda: probe("firstQuestion") is not None, what="the first question")
    d.get("about:blank")  # the trace reaches the log as the page goes
    count, ms, where = forced_layouts(d)
    rows.append(("layouts and style recalculations forced by script, load to the first question",
                 f"{count} ({ms:.1f} ms): " + ", ".join(f"{w} ×{n}" for w, n in where.most_common(6))))

    # load to the first question
    for label, url in [("http", b.server.url + "index.html"), ("file://", "file://" + os.path.abspath(h.SINGLE))]:
        times = []
        for _ in range(args.loads):
            d.get(url)
            b.wait_for(lambda: probe("firstQuestion") is not None, what="the first question")
            times.append(probe("firstQuestion"))
        rows.append((f"load to the first question, {label} (ms)", f"median {statistics.median(times):.0f}, "
                     f"max {max(times):.0f} (n={len(times)}); the drill's own pause is 20 frames = 333 ms"))

    # key down to the change and to the frame that shows it: picks and the Enter after them,
    # from a page isolated across origins, whose clock counts in 5 µs rather than 100 µs steps
    precise = h.Server(h.SITE, headers={"Cross-Origin-Opener-Policy": "same-origin",
                                        "Cross-Origin-Embedder-Policy": "require-corp"})
    d.get(precise.url + "index.html")
    drill = h.read_drill(h.SAMPLE)
    keys = []
    key_layouts = None  # what script forces over the first run's keys
    while len(keys) < args.keys:
        for n, (first, answers) in enumerate(drill):
            b.current_question(drill)
            if key_layouts is None and n == 0:
                d.execute_script("console.timeStamp('tvk-keys')")  # what the trace holds after it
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
        if key_layouts is None:
            d.get("about:blank")  # the trace reaches the log as the page goes
            key_layouts = forced_layouts(d, since="tvk-keys")
        d.get(precise.url + "index.html")
    precise.close()

    changed = [k["changed"] - k["down"] for k in keys]
    painted = [k["painted"] - k["down"] for k in keys]
    rows.append(("key down to the changed screen (ms)", spread(changed, 3)))
    rows.append(("key down to the frame after it is drawn (ms)", spread(painted, 1) + "; a display frame is 16.7"))
    count, ms, where = key_layouts
    rows.append((f"layouts and style recalculations forced by script over a run's {len(drill)} questions' keys",
                 f"{count} ({ms:.1f} ms)" + "".join(f", {w} ×{n}" for w, n in where.most_common(6))))

    # timer and animation-frame wake-ups at a question, nothing touched
    for label, query in [("PC/AT", ""), ("PC-98", "?machine=pc98")]:
        d.get(b.server.url + "index.html" + query)
        b.wait_text(h.ASKED)
        time.sleep(1.0)  # the opening pause and the first frames are behind
        start = probe("wakeUps")
        time.sleep(args.idle)
        per_second = (probe("wakeUps") - start) / args.idle
        rows.append((f"timer and frame wake-ups a second at a question, {label}",
                     f"{per_second:.2f} over {args.idle:.0f} s"))

    site = os.path.join(args.build, "site")
    served = ["index.html", "tvk.js", "tvk.wasm", "RENSYU00.TK"]
    sizes = {f: gz(os.path.join(site, f)) for f in served}
    with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
        page_html = f.read()
    # index.html holds the page's scripts and style: their share, each set gzipped alone
    inside = {kind: gz_bytes("".join(re.findall(rf"<{kind}>(.*?)</{kind}>", page_html, re.S)).encode("utf-8"))
              for kind in ("script", "style")}
    total = sum(sizes.values())
    floor_total = sum(gz(os.path.join(args.build, "bench-hello", f)) for f in ("hello.html", "hello.js", "hello.wasm"))
    rows.append(("bytes transferred, site/ gzipped",
                 f"{total / 1024:.0f} KB; the floor {floor_total / 1024:.0f} KB ({total / floor_total:.1f} ×)"))
    rows.append(("  of which", f"tvk.wasm {sizes['tvk.wasm'] / 1024:.0f} KB, tvk.js (emscripten's runtime) "
                 f"{sizes['tvk.js'] / 1024:.0f} KB, index.html {sizes['index.html'] / 1024:.1f} KB (the page's "
                 f"scripts {inside['script'] / 1024:.1f} KB and style {inside['style'] / 1024:.1f} KB inside), "
                 f"RENSYU00.TK {sizes['RENSYU00.TK'] / 1024:.1f} KB"))
    if os.path.exists(os.path.join(site, "tvk_log.wasm")):
        later = gz(os.path.join(site, "tvk_log.js")) + gz(os.path.join(site, "tvk_log.wasm"))
        rows.append(("  loaded only when the history panel asks", f"tvk_log.js + tvk_log.wasm {later / 1024:.0f} KB"))
    sections = sorted(wasm_sections(os.path.join(site, "tvk.wasm")), key=lambda s: -s[2])
    rows.append(("  tvk.wasm by section, gzipped alone (KB)",
                 ", ".join(f"{name} {z / 1024:.1f}" for name, _, z in sections if z >= 512)))
    rows.append(("tvk.html gzipped (one file)",
                 f"{gz(h.SINGLE) / 1024:.0f} KB ({os.path.getsize(h.SINGLE) / 1024:.0f} KB as it is)"))
    finish(rows)


if __name__ == "__main__":
    main()
