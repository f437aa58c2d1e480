#!/bin/sh
# SPDX-License-Identifier: MIT
# The problem-file loader's encoding guess beside nkf --guess and uchardet, over two corpora of
# small drills: one cut from the repository's own Japanese (bench/encoding/corpus.py), and one
# of titles that read two ways made from text the project never used, the Japanese message
# catalogs and manual pages (bench/encoding/heldout.py). For each: how many of each set each
# detector reads in the encoding they were saved in, and tvk's misses without a word. Needs a
# build tree (default: build), python3, nkf, uchardet, msgunfmt (gettext) and manpages-ja
# (installed when run as root).
set -e
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
missing=
for tool in nkf uchardet msgunfmt; do command -v $tool >/dev/null || missing="$missing $tool"; done
pages=$(find /usr/share/man/ja/man1 -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)
[ "$pages" -gt 100 ] || missing="$missing manpages-ja"
if [ -n "$missing" ]; then
    if [ "$(id -u)" = 0 ]; then
        # shellcheck disable=SC2046 # a list of package names
        apt-get -o DPkg::Lock::Timeout=600 install -y $(echo "$missing" | sed 's/msgunfmt/gettext/') >/dev/null
    else
        echo "needs:$missing" >&2
        exit 1
    fi
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -std=c++20 -O2 -I"$top/src" "$top/bench/encoding/guess.cpp" \
    "$build/src/engine/libtvk_engine.a" "$build/src/screen/libtvk_screen.a" \
    "$build/src/machine/libtvk_machine.a" "$build/src/text/libtvk_text.a" "$build/src/platform/libtvk_platform.a" -o "$work/guess"
python3 "$top/bench/encoding/corpus.py" "$top" "$work/repository/corpus"
python3 "$top/bench/encoding/heldout.py" "$work/held-out/corpus"
for set in repository held-out; do
    dir="$work/$set"
    cut -f1 "$dir/corpus/manifest.tsv" | xargs "$work/guess" >"$dir/tvk.tsv"
    cut -f1 "$dir/corpus/manifest.tsv" | xargs nkf --guess >"$dir/nkf.txt"
    cut -f1 "$dir/corpus/manifest.tsv" | xargs uchardet >"$dir/uchardet.txt"
    echo "## $set"
    echo
    python3 "$top/bench/encoding/tally.py" "$dir"
    echo
done
