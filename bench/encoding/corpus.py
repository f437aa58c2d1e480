#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes small drills, each saved in one encoding, for the encoding guess to tell apart.

The Japanese comes from the repository's own texts (the docs, the manual pages, the sample
drill, the messages in the sources); the drills are cut from it in windows of one to three
lines, as a teacher's file would hold them. Beside them: the same text as half-width katakana,
short kanji-only titles, and ASCII drills with one sign of U+00A0-U+024F in UTF-8.

usage: corpus.py REPO OUTDIR   writes OUTDIR/NNNNN.TK and OUTDIR/manifest.tsv
(file, set, encoding saved in: sjis, utf8 or euc)
"""
import os
import re
import subprocess
import sys
import unicodedata

JAPANESE = re.compile(r"[\u3040-\u30ff\u4e00-\u9fff]")
KANJI_RUN = re.compile(r"[\u4e00-\u9fff]{2,8}")
KANA_RUN = re.compile(r"[\u30a1-\u30fa\u30fc]{2,}")
# a list of the kana themselves, as tests spell them out: no text
TABLE = re.compile(r"ァィゥ|ｧｨｩ|ぁぃぅ|[ァィゥェォャュョッヮｧｨｩｪｫｬｭｮｯぁぃぅぇぉゃゅょっ]{3}")
CODECS = {"sjis": "cp932", "utf8": "utf-8", "euc": "euc_jp"}
# tables of kanji, no text
GENERATED = {"src/engine/reading_weights.cpp"}


def repo_lines(repo):
    files = subprocess.run(["git", "-C", repo, "ls-files"], capture_output=True, text=True, check=True).stdout.split()
    seen, lines = set(), []
    for name in sorted(files):
        if name in GENERATED:
            continue
        path = os.path.join(repo, name)
        try:
            raw = open(path, "rb").read()
        except OSError:
            continue
        for codec in ("utf-8", "cp932"):
            try:
                text = raw.decode(codec)
                break
            except UnicodeDecodeError:
                text = None
        if text is None:
            continue
        for line in text.splitlines():
            line = re.sub(r"[`*|#\\]", " ", line).strip()
            line = re.sub(r"\s+", " ", line)[:60]
            if (JAPANESE.search(line) and line not in seen and encodable(line) and line.isprintable()
                    and not TABLE.search(line)):
                seen.add(line)
                lines.append(line)
    return lines


def encodable(text, codecs=CODECS.values()):
    try:
        for codec in codecs:
            text.encode(codec)
        return True
    except UnicodeEncodeError:
        return False


def half_width_table():
    table = {}
    for cp in range(0xFF61, 0xFFA0):
        full = unicodedata.normalize("NFKC", chr(cp))
        table.setdefault(full, chr(cp))
    for cp in range(0x30A1, 0x30FB):  # ガ and the like: a base and a voiced mark
        parts = unicodedata.normalize("NFD", chr(cp))
        if len(parts) == 2 and parts[0] in table:
            mark = "\uff9e" if parts[1] == "\u3099" else "\uff9f"
            table[chr(cp)] = table[parts[0]] + mark
    table["\u30f4"] = table["ウ"] + "\uff9e"
    return table


def half_width(text, table):
    return "".join(table.get(c, c) for c in text)


def drill(title, texts, choices="#a#b#c"):
    body = "".join(f"{t} ____\n{choices}\n1\n" for t in texts)
    return f"{title}\nLesson 1\n{body}"


def main():
    repo, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    lines = repo_lines(repo)
    table = half_width_table()
    cases = []  # (set, text, encodings)

    for i, line in enumerate(lines):
        cases.append(("docs, one line", drill(line, ["Which word fits?"]), CODECS))
        window = lines[i:i + 3]
        cases.append(("docs, three lines", drill(window[0], window[1:] or ["q"]), CODECS))
    words = sorted({w for line in lines for w in KANA_RUN.findall(line)})
    for i in range(0, len(words), 3):
        group = words[i:i + 3]
        for sep in (" ", "､", "･"):
            title = sep.join(half_width(w, table) for w in group)
            cases.append((f"half-width kana, joined by '{sep}'", drill(title, ["q"]), CODECS))
        hw = [half_width(w, table) for w in group]
        cases.append(("half-width kana in choices", drill("Katakana", ["q"], "#" + "#".join(hw)), CODECS))
    # the kana of a line as a DOS-era file writes Japanese: all in half-width katakana
    for line in lines:
        runs = re.findall(r"[\u3041-\u3096\u30a1-\u30fa\u30fc]{2,}", line)
        kana = [w for w in runs if w[0] not in "ぁぃぅぇぉっゃゅょゎんァィゥェォッャュョヮンー"]
        if kana:
            katakana = ("".join(chr(ord(c) + 0x60) if c < "\u30a0" else c for c in w) for w in kana)
            text = " ".join(half_width(w, table) for w in katakana)
            cases.append(("a line's kana, half-width", drill(text[:60], ["q"]), CODECS))
    runs = sorted({r for line in lines for r in KANJI_RUN.findall(line)})
    for run in runs:
        cases.append(("kanji only", drill(run, ["q"]), CODECS))
    for cp in range(0xA0, 0x250):
        c = chr(cp)
        for form in (f"It is 20{c}C today", f"a{c}b", f"See {c}3"):
            cases.append(("one sign in an ASCII drill", drill("Signs", [form]), {"utf8": "utf-8"}))

    with open(os.path.join(out, "manifest.tsv"), "w") as manifest:
        n = 0
        for name, text, encodings in cases:
            for enc, codec in encodings.items():
                try:
                    data = text.encode(codec)
                except UnicodeEncodeError:
                    continue
                n += 1
                path = os.path.join(out, f"{n:05d}.TK")
                with open(path, "wb") as f:
                    f.write(data.replace(b"\n", b"\r\n") if enc == "sjis" else data)
                manifest.write(f"{path}\t{name}\t{enc}\n")


if __name__ == "__main__":
    main()
