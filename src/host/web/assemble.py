#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Puts the page together: SITE/ (index.html, its scripts, tvk.js and tvk.wasm, tvk-log's
tvk_log.js and tvk_log.wasm) for a web
server, and tvk.html, the same page in one file with the wasm inside, that works from disk.
page_facts.js, the facts the scripts share with the program, is written into BUILD by the build."""
import pathlib
import shutil
import sys

PAGE_SCRIPTS = ["page_facts.js", "screen.js", "input.js", "hold_button.js", "page_words.js", "spoken.js", "sound.js",
                "history_store.js", "history_tools.js", "learner_name.js",
                "class_pack.js", "suspend_data.js", "scorm.js", "page.js"]
BUILT = {"page_facts.js"}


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

    for name in PAGE_SCRIPTS + ["page.css"]:
        shutil.copy(source(name), site / name)
    for name in ["tvk.js", "tvk.wasm", "tvk_log.js", "tvk_log.wasm"]:
        shutil.copy(build / name, site / name)
    shutil.copy(page.parents[3] / "samples" / "RENSYU00.TK", site / "RENSYU00.TK")
    scripts = "\n".join(f'<script src="{n}"></script>' for n in ["tvk.js"] + PAGE_SCRIPTS)
    (site / "index.html").write_text(
        template.replace("<!--STYLE-->", '<link rel="stylesheet" href="page.css">').replace("<!--SCRIPTS-->", scripts),
        encoding="utf-8")

    def inline(text):
        return "<script>\n" + text.replace("</script", "<\\/script") + "\n</script>"

    bundled = [inline((build / "tvk_single.js").read_text(encoding="utf-8"))]
    bundled += [inline(source(n).read_text(encoding="utf-8")) for n in PAGE_SCRIPTS]
    # here the drill's module carries tvk-log's functions too (history_tools.js)
    bundled.insert(1, "<script>const createTvkLog = createTvk;</script>")
    html = template.replace("<!--STYLE-->", "<style>\n" + css + "</style>")
    html = html.replace("<!--SCRIPTS-->", "\n".join(bundled))
    pathlib.Path(single_html).write_text(html, encoding="utf-8")


if __name__ == "__main__":
    main(*sys.argv[1:5])
