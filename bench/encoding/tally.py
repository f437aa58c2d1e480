#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Counts, per set of the corpus and encoding saved in, the files each detector reads right,
and tvk's silent misses: files it reads otherwise without tvk-check naming a second reading.

usage: tally.py WORKDIR (corpus/manifest.tsv, tvk.tsv, nkf.txt, uchardet.txt in it)
"""
import collections
import os
import sys

NKF = {"Shift_JIS": "sjis", "CP932": "sjis", "Windows-31J": "sjis", "UTF-8": "utf8",
       "EUC-JP": "euc", "eucJP-ms": "euc", "CP51932": "euc"}
UCHARDET = {"SHIFT_JIS": "sjis", "UTF-8": "utf8", "EUC-JP": "euc"}


def answers(path, names):
    out = {}
    for line in open(path, encoding="utf-8", errors="replace"):
        file, _, said = line.rstrip("\n").rpartition(": ")
        out[file] = names.get(said.split(" ")[0], said)
    return out


def main():
    work = sys.argv[1]
    manifest = [line.rstrip("\n").split("\t") for line in open(os.path.join(work, "corpus", "manifest.tsv"))]
    tvk, both = {}, set()
    for line in open(os.path.join(work, "tvk.tsv")):
        fields = line.rstrip("\n").split("\t")
        tvk[fields[0]] = fields[1]
        if len(fields) > 2:
            both.add(fields[0])
    nkf = answers(os.path.join(work, "nkf.txt"), NKF)
    uchardet = answers(os.path.join(work, "uchardet.txt"), UCHARDET)
    rows = collections.OrderedDict()
    wrong = collections.Counter()
    for file, name, enc in manifest:
        row = rows.setdefault((name, enc), [0, 0, 0, 0, 0, 0])
        row[0] += 1
        for k, said in enumerate((tvk, nkf, uchardet), start=1):
            if said.get(file) == enc:
                row[k] += 1
            elif k == 1:
                wrong[(name, enc, said.get(file))] += 1
        row[4] += file in both
        row[5] += tvk.get(file) != enc and file not in both
    print("| set | saved as | files | tvk | nkf --guess | uchardet | tvk-check names both readings "
          "| tvk's silent misses |")
    print("|---|---|---:|---:|---:|---:|---:|---:|")
    total = [0] * 6
    for (name, enc), row in rows.items():
        print(f"| {name} | {enc} | {' | '.join(str(v) for v in row)} |")
        total = [a + b for a, b in zip(total, row)]
    print(f"| all | | {total[0]} | " + " | ".join(
        f"{v} ({100 * v / total[0]:.1f} %)" if k in (1, 2, 3) else str(v)
        for k, v in enumerate(total[1:], start=1)) + " |")
    if wrong:
        print("\ntvk's misses: set, saved as, read as: files")
        for (name, enc, said), n in wrong.most_common():
            print(f"  {name}, {enc}, {said}: {n}")


if __name__ == "__main__":
    main()
