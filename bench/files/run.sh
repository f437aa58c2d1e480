#!/bin/sh
# SPDX-License-Identifier: MIT
# The problem files that must be refused at once: wall time and peak memory of the drill's own
# loader (through tvk-check, which reads files as tvk does) over each.
#   bench/files/run.sh [BUILD-DIR]
# BUILD-DIR defaults to build-bench (RelWithDebInfo).
set -e
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build-bench}
[ -x /usr/bin/time ] || { echo "bench/files: needs /usr/bin/time (apt-get install time)" >&2; exit 1; }

cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j4 --target tvk-check >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c 10485760 /dev/zero | tr '\0' '\n' > "$work/newlines.TK"
yes '// a comment line' | head -c 10485760 > "$work/comments.TK"
truncate -s 4G "$work/sparse.TK"
cp "$top/samples/RENSYU00.TK" "$work/sample.TK"
printf '\377\376' > "$work/utf16.TK"
iconv -f CP932 -t UTF-16LE "$top/samples/RENSYU00.TK" >> "$work/utf16.TK"

measure() {
    /usr/bin/time -v "$build/tvk-check" "$work/$1" > "$work/out" 2> "$work/time" || true
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time")
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")
    printf '%-28s %10s s  %6d KiB peak   %s\n' "$2" "$wall" "$rss" "$(head -1 "$work/out" | sed "s|^.*/||")"
}
measure newlines.TK "10 MB of newlines"
measure comments.TK "10 MB of comment lines"
measure sparse.TK "a 4 GB file of NULs"
measure sample.TK "the sample (Shift-JIS)"
measure utf16.TK "the sample as UTF-16"
