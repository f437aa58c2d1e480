#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""tvk-pack: a class page. Puts chosen drills into one copy of tvk.html, with a list to pick
them from, so that a class gets its drills as one file (by mail, on a stick).

usage: pack.py TVK.HTML OUT.HTML DRILL.TK ..."""
import base64
import json
import pathlib
import re
import sys

MARK = "<!--PACK-->"


def drill_name(path):
    """The name the drill runs under: the file's name without its extension, as the page does."""
    return re.sub(r"[^A-Za-z0-9_-]", "_", path.stem) or "DRILL"


def title(data):
    """The drill's first line that is no comment, for the list; empty when it cannot be read."""
    for encoding in ("utf-16" if data[:2] in (b"\xff\xfe", b"\xfe\xff") else None, "utf-8", "cp932", "euc-jp"):
        if not encoding:
            continue
        try:
            text = data.decode(encoding).lstrip("\ufeff")
        except UnicodeDecodeError:
            continue
        for line in text.splitlines():
            if line.strip() and not line.startswith("//") and line[:2].upper() not in ("/N", "/T"):
                return line.strip()[:60]
        return ""
    return ""


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    page, out, drills = pathlib.Path(argv[0]), pathlib.Path(argv[1]), [pathlib.Path(p) for p in argv[2:]]
    html = page.read_text(encoding="utf-8")
    if MARK not in html:
        print(f"tvk-pack: {page} is not tvk's page", file=sys.stderr)
        return 1
    entries, seen = [], set()
    for path in drills:
        try:
            data = path.read_bytes()
        except OSError as e:
            print(f"tvk-pack: {path}: {e.strerror}", file=sys.stderr)
            return 1
        name = drill_name(path)
        if name.upper() in seen:
            print(f"tvk-pack: two drills named {name}", file=sys.stderr)
            return 1
        seen.add(name.upper())
        entries.append({"name": name, "title": title(data), "data": base64.b64encode(data).decode("ascii")})
    # JSON inside a script element: "</" written so that no drill's text can end the element
    pack = json.dumps(entries, ensure_ascii=True).replace("</", "<\\/")
    out.write_text(html.replace(MARK, f"<script>window.TVK_PACK = {pack};</script>", 1), encoding="utf-8")
    print(f"tvk-pack: {out}: {len(entries)} drill{'s' if len(entries) != 1 else ''}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
