#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes drills whose only Japanese is a title made from text the project never used: the
Japanese message catalogs of the installed programs (/usr/share/locale/ja/LC_MESSAGES/*.mo,
read with msgunfmt) and the Japanese manual pages (/usr/share/man/ja, manpages-ja among them).

The titles are what reads two ways: words of two to five kanji alone, saved as EUC-JP and as
Shift-JIS, and katakana words written in half-width katakana, saved as Shift-JIS and EUC-JP.
The manual pages' words that the catalogs also have are left out of them, so that the two sets
share nothing: the catalogs are the set the weights may be looked at against, the manual pages
the one held out.

usage: heldout.py OUTDIR   writes OUTDIR/NNNNN.TK and OUTDIR/manifest.tsv
(file, set, encoding saved in: sjis or euc)
"""
import glob
import gzip
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from corpus import drill, encodable, half_width, half_width_table  # noqa: E402

KANJI_WORD = re.compile(r"(?<![\u3005\u4e00-\u9fff])[\u3005\u4e00-\u9fff]{2,5}(?![\u3005\u4e00-\u9fff])")
KATAKANA_WORD = re.compile(r"(?<![\u30a1-\u30fc])[\u30a1-\u30fa\u30fc]{2,}(?![\u30a1-\u30fc])")
CODECS = {"sjis": "cp932", "euc": "euc_jp"}


def catalog_text():
    texts = []
    for path in sorted(glob.glob("/usr/share/locale/ja/LC_MESSAGES/*.mo")):
        out = subprocess.run(["msgunfmt", path], capture_output=True, text=True, errors="replace").stdout
        texts += [m for m in re.findall(r'^msgstr(?:\[\d+\])? "(.*)"$', out, re.M)]
    return "\n".join(texts)


def manual_text():
    texts = []
    for path in sorted(glob.glob("/usr/share/man/ja/man*/*")):
        try:
            raw = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
        except OSError:
            continue
        for codec in ("utf-8", "euc_jp"):
            try:
                texts.append(raw.decode(codec))
                break
            except UnicodeDecodeError:
                pass
    return "\n".join(texts)


def words(text):
    kanji = set(KANJI_WORD.findall(text))
    # a word begins with a full kana, as the kana rules of Japanese have it
    katakana = {w for w in KATAKANA_WORD.findall(text) if w[0] not in "ァィゥェォッャュョヮヵヶンー"}
    return kanji, katakana


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    table = half_width_table()
    catalog_kanji, catalog_kana = words(catalog_text())
    manual_kanji, manual_kana = words(manual_text())
    sources = [
        ("catalogs", catalog_kanji, catalog_kana),
        ("manual pages", manual_kanji - catalog_kanji, manual_kana - catalog_kana),
    ]
    with open(os.path.join(out, "manifest.tsv"), "w") as manifest:
        n = 0
        for source, kanji, kana in sources:
            cases = [(f"{source}: kanji alone", w) for w in sorted(kanji)]
            cases += [(f"{source}: katakana, half-width", half_width(w, table)) for w in sorted(kana)]
            for name, title in cases:
                if not encodable(title, CODECS.values()):
                    continue
                for enc, codec in CODECS.items():
                    n += 1
                    path = os.path.join(out, f"{n:05d}.TK")
                    data = drill(title, ["Which word fits?"]).encode(codec)
                    with open(path, "wb") as f:
                        f.write(data.replace(b"\n", b"\r\n") if enc == "sjis" else data)
                    manifest.write(f"{path}\t{name}\t{enc}\n")


if __name__ == "__main__":
    main()
