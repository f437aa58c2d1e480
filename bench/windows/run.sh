#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows programs under wine: start-up, and tvk-log's output to NUL, to a file and to a
# pipe.
#   bench/windows/run.sh [EXE-DIR] [RUNS]
# EXE-DIR holds tvk.exe, tvk-check.exe and tvk-log.exe (build-windows by default: scripts/windows
# builds them); RUNS (21) runs of each start-up, of which the median is shown. wine's own start is
# in every figure: the first row is wine starting a program of its own and nothing else.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
exes=$(realpath "${1:-$top/build-windows}")
runs=${2:-21}
# a prefix of its own, so that the tests' wine server is left alone
export WINEPREFIX=${TMPDIR:-/tmp}/tvk-bench-wine
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY
command -v wine >/dev/null || { echo "bench/windows: needs wine (scripts/windows installs it)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"; wineserver -k 2>/dev/null || true' EXIT
cp "$top/samples/RENSYU00.TK" "$work/"
awk 'BEGIN {
    for (i = 0; i < 100000; i++) {
        month = int(i / 3000) % 12 + 1; day = int(i / 100) % 28 + 1
        hour = int(i / 4) % 24; minute = (i * 7) % 60
        printf "%2d%2d%2d%2d,%2d%2d%2d%2d,%03d%03d%03d%03d%03d Lesson %d\r\n", month, day, hour, minute, month, day,
            hour, (minute + 9) % 60, 60 + i % 900, 20, 10 + i % 11, i % 5, 20, i % 5
    }
}' > "$work/drilllog.dat"
cd "$work"
wineboot -i >/dev/null 2>&1 || true
wineserver -p60 || true  # kept running: the figures are the programs', not the server's start

# milliseconds of one command, wall clock
millis() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

median() {
    local name=$1
    shift
    local times=()
    "$@" >/dev/null 2>&1 || true  # warm the page cache
    for ((i = 0; i < runs; i++)); do times+=("$(millis "$@")"); done
    local sorted
    sorted=$(printf '%s\n' "${times[@]}" | sort -n)
    printf '%-36s %5d ms median of %d (%d..%d)\n' "$name" "$(sed -n "$((runs / 2 + 1))p" <<<"$sorted")" "$runs" \
      "$(head -1 <<<"$sorted")" "$(tail -1 <<<"$sorted")"
}

ls -l "$exes"/tvk.exe "$exes"/tvk-check.exe "$exes"/tvk-log.exe | awk '{printf "%-14s %9d bytes\n", $NF, $5}' |
  sed "s|$exes/||"
median "wine: hostname.exe" wine hostname
median "tvk.exe --version" wine "$exes/tvk.exe" --version
median "tvk-check.exe RENSYU00.TK" wine "$exes/tvk-check.exe" RENSYU00.TK
median "tvk-log.exe --version" wine "$exes/tvk-log.exe" --version

# 100,000 records as CSV: NUL is a character device that is no console
runs=5
median "tvk-log.exe --csv > NUL" wine cmd /c "$(winepath -w "$exes/tvk-log.exe") --csv drilllog.dat > NUL"
median "tvk-log.exe --csv > file" wine cmd /c "$(winepath -w "$exes/tvk-log.exe") --csv drilllog.dat > out.csv"
median "tvk-log.exe --csv | pipe" sh -c "wine '$exes/tvk-log.exe' --csv drilllog.dat | cat >/dev/null"
