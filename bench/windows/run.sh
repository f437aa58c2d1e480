#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows programs under wine: their size, their start, and tvk-log's output to NUL, to a
# file and to a pipe.
#   bench/windows/run.sh [RUNS] [EXE-DIR...]
# Each EXE-DIR holds tvk.exe, tvk-check.exe and tvk-log.exe (build-windows by default, as
# scripts/windows builds it); with several, their runs take turns, so that a load on the machine
# falls on each alike. RUNS (21) runs of each start, of which the median is shown. wine's own
# start is in every figure: the first row is wine starting a program of its own and nothing else.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
runs=${1:-21}
shift || true
dirs=()
for d in "${@:-$top/build-windows}"; do dirs+=("$(realpath "$d")"); done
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

# measure NAME COMMAND...: COMMAND with {} for the directory, run in turns over the directories
measure() {
  local name=$1
  shift
  local -A times=()
  local i d
  for d in "${dirs[@]}"; do "${@//\{\}/$d}" >/dev/null 2>&1 || true; done  # the page cache warmed
  for ((i = 0; i < runs; i++)); do
    for d in "${dirs[@]}"; do times[$d]+="$(millis "${@//\{\}/$d}") "; done
  done
  for d in "${dirs[@]}"; do
    local sorted
    sorted=$(tr ' ' '\n' <<<"${times[$d]}" | grep . | sort -n)
    printf '%-30s %6d ms  (%d..%d, %d runs)  %s\n' "$name" "$(sed -n "$((runs / 2 + 1))p" <<<"$sorted")" \
      "$(head -1 <<<"$sorted")" "$(tail -1 <<<"$sorted")" "$runs" "$d"
  done
}

for d in "${dirs[@]}"; do
  for exe in tvk.exe tvk-check.exe tvk-log.exe; do
    printf '%-30s %9d bytes  %s\n' "$exe" "$(stat -c %s "$d/$exe")" "$d"
  done
done
dirs_saved=("${dirs[@]}")
dirs=("${dirs[0]}")
measure "wine: hostname.exe" wine hostname
dirs=("${dirs_saved[@]}")
measure "tvk.exe --version" wine "{}/tvk.exe" --version
measure "tvk-check.exe RENSYU00.TK" wine "{}/tvk-check.exe" RENSYU00.TK
measure "tvk-log.exe --version" wine "{}/tvk-log.exe" --version
# 100,000 records as CSV: NUL is a character device that is no console. The commands are for
# the inner sh, which is given the program as $0.
runs=3
# shellcheck disable=SC2016
measure "tvk-log.exe --csv > NUL" sh -c 'wine cmd /c "$(winepath -w "$0")" --csv drilllog.dat ">" NUL' "{}/tvk-log.exe"
# shellcheck disable=SC2016
measure "tvk-log.exe --csv > file" sh -c 'wine cmd /c "$(winepath -w "$0")" --csv drilllog.dat ">" out.csv' "{}/tvk-log.exe"
# shellcheck disable=SC2016
measure "tvk-log.exe --csv | pipe" sh -c 'wine "$0" --csv drilllog.dat | cat >/dev/null' "{}/tvk-log.exe"
