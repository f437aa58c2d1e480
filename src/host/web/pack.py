#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""tvk-pack: a class page. Puts chosen drills into one copy of tvk.html, with a list to pick
them from, so that a class gets its drills as one file (by mail, on a stick); with --scorm,
the same page as the one lesson of a SCORM 1.2 package for a learning management system.

usage: pack.py TVK.HTML OUT.HTML DRILL.TK ...
       pack.py --scorm TVK.HTML OUT.zip DRILL.TK ..."""
import base64
import json
import os
import pathlib
import re
import sys

import scorm_package

MARK = "<!--PACK-->"


def drill_name(path):
    """The name the drill runs under: the file's name without its extension, as it was typed
    (a name the system keeps in Shift-JIS read as such), less control characters."""
    raw = os.fsencode(path.stem)
    for encoding in ("utf-8", "cp932"):
        try:
            name = raw.decode(encoding)
            break
        except UnicodeDecodeError:
            continue
    else:
        name = re.sub(r"[^A-Za-z0-9_-]", "_", raw.decode("ascii", "replace"))
    return re.sub(r"[\x00-\x1f\x7f]", "_", name) or "DRILL"


def title(data):
    """The drill's first line that is no comment, for the list; empty when it cannot be read."""
    for encoding in ("utf-16" if data[:2] in (b"\xff\xfe", b"\xfe\xff") else None, "utf-8", "cp932", "euc-jp"):
        if not encoding:
            continue
        try:
            text = data.decode(encoding).lstrip("\ufeff")
        except UnicodeDecodeError:
            continue
        for line in re.split(r"\r\n|\r|\n", text):  # as the drill ends lines: not at U+2028
            if line.strip() and not line.startswith("//") and line[:2].upper() not in ("/N", "/T"):
                return line.strip()[:60]
        return ""
    return ""


def embedded(pack):
    """The pack as the page's data element: JSON in which no "<", ">" or "&" stands as itself,
    so that nothing in it can end the element or open a tag or a comment."""
    text = json.dumps(pack, ensure_ascii=True)
    text = text.replace("<", "\\u003c").replace(">", "\\u003e").replace("&", "\\u0026")
    return f'<script id="tvk-pack" type="application/json">{text}</script>'


def read_drills(paths):
    """[{name, title, data}], or an error message."""
    entries, seen = [], set()
    for path in paths:
        try:
            data = path.read_bytes()
        except OSError as e:
            return None, f"{path}: {e.strerror}"
        name = drill_name(path)
        if name.upper() in seen:
            return None, f"two drills named {name}"
        seen.add(name.upper())
        entries.append({"name": name, "title": title(data), "data": base64.b64encode(data).decode("ascii")})
    return entries, None


def main(argv):
    scorm = bool(argv) and argv[0] == "--scorm"
    if scorm:
        argv = argv[1:]
    if len(argv) < 3:
        print("\n".join(__doc__.strip().splitlines()[-2:]), file=sys.stderr)
        return 2
    page, out, drills = pathlib.Path(argv[0]), pathlib.Path(argv[1]), [pathlib.Path(p) for p in argv[2:]]
    html = page.read_text(encoding="utf-8")
    if MARK not in html:
        print(f"tvk-pack: {page} is not tvk's page", file=sys.stderr)
        return 1
    entries, error = read_drills(drills)
    if error:
        print(f"tvk-pack: {error}", file=sys.stderr)
        return 1
    pack = {"drills": entries}
    if scorm:
        pack["scorm"] = True
    page_text = html.replace(MARK, embedded(pack), 1)
    if scorm:
        try:
            scorm_package.write(out, page_text, [e["title"] or e["name"] for e in entries])
        except OSError as e:
            print(f"tvk-pack: {out}: {e.strerror}", file=sys.stderr)
            return 1
    else:
        out.write_text(page_text, encoding="utf-8")
    print(f"tvk-pack: {out}: {len(entries)} drill{'s' if len(entries) != 1 else ''}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
