#!/bin/sh
# SPDX-License-Identifier: MIT
# The problem-file loader's encoding guess beside nkf --guess and uchardet, over small drills
# cut from the repository's own Japanese (bench/encoding/corpus.py): how many of each set each
# one reads in the encoding they were saved in. Needs a build tree (default: build), python3,
# nkf and uchardet (installed when run as root).
set -e
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
missing=
for tool in nkf uchardet; do command -v $tool >/dev/null || missing="$missing $tool"; done
if [ -n "$missing" ]; then
    if [ "$(id -u)" = 0 ]; then
        # shellcheck disable=SC2086 # a list of package names
        apt-get -o DPkg::Lock::Timeout=600 install -y $missing >/dev/null
    else
        echo "needs:$missing" >&2
        exit 1
    fi
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -std=c++20 -O2 -I"$top/src" "$top/bench/encoding/guess.cpp" \
    "$build/src/engine/libtvk_engine.a" "$build/src/screen/libtvk_screen.a" \
    "$build/src/machine/libtvk_machine.a" "$build/src/machine/libtvk_text.a" "$build/src/platform/libtvk_platform.a" -o "$work/guess"
python3 "$top/bench/encoding/corpus.py" "$top" "$work/corpus"
cut -f1 "$work/corpus/manifest.tsv" | xargs "$work/guess" >"$work/tvk.tsv"
cut -f1 "$work/corpus/manifest.tsv" | xargs nkf --guess >"$work/nkf.txt"
cut -f1 "$work/corpus/manifest.tsv" | xargs uchardet >"$work/uchardet.txt"
python3 "$top/bench/encoding/tally.py" "$work"
