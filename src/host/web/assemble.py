#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Puts the page together: SITE/ (index.html with its style and scripts inside, tvk.js and
tvk.wasm, tvk-log's tvk_log.js and tvk_log.wasm) for a web server, installable and kept for use offline (a web app
manifest, a service worker), and tvk.html, the same page in one file with the wasm inside,
that works from disk.
page_facts.js, the facts the scripts share with the program, is written into BUILD by the build."""
import hashlib
import pathlib
import shutil
import sys

import app_icon

PAGE_SCRIPTS = ["page_facts.js", "screen.js", "input.js", "hold_button.js", "page_words.js", "spoken.js", "sound.js",
                "history_store.js", "history_tools.js", "learner_name.js",
                "class_pack.js", "suspend_data.js", "scorm.js", "page.js"]
BUILT = {"page_facts.js"}
# the web server's form only (a page opened from disk has no service worker), before page.js
SITE_SCRIPTS = ["offline.js"]
SITE_HEAD = """<link rel="manifest" href="manifest.webmanifest">
<meta name="theme-color" content="#000000">
<link rel="apple-touch-icon" href="icon-192.png">"""


def write_offline(site, page, names):
    """site/sw.js keeping `names` (files of site/), its cache named by their content: a new
    build is a new sw.js, which the browser installs in place of the old."""
    digest = hashlib.sha256()
    for name in sorted(names):
        digest.update(name.encode("utf-8") + b"\0" + (site / name).read_bytes())
    worker = (page / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("@BUILD@", digest.hexdigest()[:20]).replace("@SHELL@", " ".join(sorted(names)))
    (site / "sw.js").write_text(worker, encoding="utf-8")


def inline(text):
    return "<script>\n" + text.replace("</script", "<\\/script") + "\n</script>"


def style(css):
    return "<style>\n" + css + "</style>"


def main(page_dir, build_dir, site_dir, single_html):
    page = pathlib.Path(page_dir)
    build = pathlib.Path(build_dir)
    site = pathlib.Path(site_dir)
    template = (page / "index.html").read_text(encoding="utf-8")
    css = (page / "page.css").read_text(encoding="utf-8")

    if site.exists():
        shutil.rmtree(site)
    site.mkdir(parents=True)

    def source(name):
        return (build if name in BUILT else page) / name

    shutil.copy(page / "manifest.webmanifest", site / "manifest.webmanifest")
    for size in (192, 512):
        (site / f"icon-{size}.png").write_bytes(app_icon.png(size))
    for name in ["tvk.js", "tvk.wasm", "tvk_log.js", "tvk_log.wasm"]:
        shutil.copy(build / name, site / name)
    shutil.copy(page.parents[3] / "samples" / "RENSYU00.TK", site / "RENSYU00.TK")
    # The page's own scripts and style inside index.html, one request where there were many;
    # the module's fetch first of all, so that it arrives and compiles while the rest loads.
    # tvk.js stays a file, beside the tvk.wasm it belongs to; before page.js, which starts the
    # first run.
    site_scripts = PAGE_SCRIPTS[:-1] + SITE_SCRIPTS + PAGE_SCRIPTS[-1:]
    scripts = '<script src="tvk.js"></script>\n' + "\n".join(
        inline(source(n).read_text(encoding="utf-8")) for n in site_scripts)
    head = inline((page / "module_fetch.js").read_text(encoding="utf-8")) + "\n" + style(css) + "\n" + SITE_HEAD
    (site / "index.html").write_text(
        template.replace("<!--STYLE-->", head).replace("<!--SCRIPTS-->", scripts), encoding="utf-8")
    write_offline(site, page, [p.name for p in site.iterdir()])

    bundled = [inline((build / "tvk_single.js").read_text(encoding="utf-8"))]
    bundled += [inline(source(n).read_text(encoding="utf-8")) for n in PAGE_SCRIPTS]
    # here the drill's module carries tvk-log's functions too (history_tools.js)
    bundled.insert(1, "<script>const createTvkLog = createTvk;</script>")
    html = template.replace("<!--STYLE-->", style(css))
    html = html.replace("<!--SCRIPTS-->", "\n".join(bundled))
    pathlib.Path(single_html).write_text(html, encoding="utf-8")


if __name__ == "__main__":
    main(*sys.argv[1:5])
