#!/bin/sh
# SPDX-License-Identifier: MIT
# tvk-log over a history of many runs: wall time and peak memory of each view.
#   bench/log/run.sh [BUILD-DIR] [RECORDS]
# BUILD-DIR defaults to build-bench (RelWithDebInfo), RECORDS to 1000000. The history has
# five drills, one of them labelled in Shift-JIS, runs over more than a year, and one damaged
# line in every ten thousand.
set -e
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build-bench}
records=${2:-1000000}
[ -x /usr/bin/time ] || { echo "bench/log: needs /usr/bin/time (apt-get install time)" >&2; exit 1; }

cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j4 --target tvk-log >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v n="$records" 'BEGIN {
    split("Lesson 1|Lesson 2|Kanji|Verbs", names, "|")
    names[5] = sprintf("%c%c%c%c", 147, 250, 150, 123)   # Shift-JIS for 日本
    for (i = 0; i < n; i++) {
        if (i % 10000 == 9999) { printf "damaged line\r\n"; continue }
        month = int(i / 3000) % 12 + 1; day = int(i / 100) % 28 + 1
        hour = int(i / 4) % 24; minute = (i * 7) % 60
        right = 10 + i % 11; wrong = i % 5; seconds = 60 + i % 900
        printf "%2d%2d%2d%2d,%2d%2d%2d%2d,%03d%03d%03d%03d%03d %s\r\n", month, day, hour, minute, month, day, hour,
            (minute + 9) % 60, seconds, 20, right, wrong, 20, names[i % 5 + 1]
    }
}' > "$work/drilllog.dat"
echo "history: $records lines, $(($(wc -c < "$work/drilllog.dat") / 1024 / 1024)) MiB"

measure() {
    name=$1; shift
    /usr/bin/time -v "$build/tvk-log" "$@" "$work/drilllog.dat" > "$work/out" 2> "$work/time" || true
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time")
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")
    printf '%-14s %10s s  %6d KiB peak\n' "$name" "$wall" "$rss"
}
measure "per drill"
measure "--by day" --by day
measure "--csv" --csv
measure "--by learner" --by learner
measure "--spreadsheet" --spreadsheet
