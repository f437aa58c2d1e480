#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds tvk and measures it in a pseudo-terminal: key-to-screen latency and the pauses, wake-ups
# and CPU at a question beside vim and less, bytes per pick, start-up, peak memory. The
# table goes to standard output and to bench/drill/results.md.
#   bench/drill/run.sh [BUILD-DIR] [bench.py options: --picks N --picks98 N --idle S --starts N --seed N]
#   bench/drill/run.sh --only startup,echo --picks 60 --starts 31: tvk beside the C programs alone,
#   in under a minute; the table is printed, results.md kept.
# BUILD-DIR defaults to build-bench (RelWithDebInfo). As root, missing tools are installed
# with apt-get; otherwise the script says which to install.
set -e
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$top/build-bench
case ${1:-} in -*|'') ;; *) build=$1; shift ;; esac

need=""
/usr/bin/python3 -c 'import pyte' 2>/dev/null || need="$need python3-pyte"
[ -x /usr/bin/time ] || need="$need time"
command -v cc >/dev/null 2>&1 || need="$need gcc"
command -v cmake >/dev/null 2>&1 || need="$need cmake"
command -v vim >/dev/null 2>&1 || need="$need vim"
command -v less >/dev/null 2>&1 || need="$need less"
# shellcheck source=bench/drill/prelude.sh
. "$top/bench/drill/prelude.sh"
cc -O2 -Wall -o "$build/bench-frame-floor" "$top/bench/drill/frame_floor.c"
cc -O2 -Wall -o "$build/bench-raw-echo" "$top/bench/drill/raw_echo.c"
cc -O2 -Wall -o "$build/bench-first-screen" "$top/bench/drill/first_screen.c"
label=$(git -C "$top" describe --always --dirty 2>/dev/null || true)
exec /usr/bin/python3 "$top/bench/drill/bench.py" "$build/tvk" --floor "$build/bench-frame-floor" \
    --echo "$build/bench-raw-echo" --screen "$build/bench-first-screen" \
    --label "$label" "$@"
