#!/bin/sh
# SPDX-License-Identifier: MIT
# What a pick costs tvk itself: instructions under callgrind and system calls under strace,
# from the read that brings the key to the write of the frame that answers it.
#   bench/drill/pick_cost.sh [BUILD-DIR] [pick_cost.py options: --picks N --out DIR]
# BUILD-DIR defaults to build-bench (RelWithDebInfo). As root, missing tools are installed
# with apt-get; otherwise the script says which to install.
set -e
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$top/build-bench
case ${1:-} in -*|'') ;; *) build=$1; shift ;; esac

need=""
/usr/bin/python3 -c 'import pyte' 2>/dev/null || need="$need python3-pyte"
[ -x /usr/bin/valgrind ] && [ -f /usr/include/valgrind/callgrind.h ] || need="$need valgrind"
[ -x /usr/bin/strace ] || need="$need strace"
command -v cc >/dev/null 2>&1 || need="$need gcc"
command -v cmake >/dev/null 2>&1 || need="$need cmake"
# shellcheck source=bench/drill/prelude.sh
. "$top/bench/drill/prelude.sh"
cc -O2 -Wall -shared -fPIC -o "$build/bench-pick-window.so" "$top/bench/drill/pick_window.c" -ldl
exec /usr/bin/python3 "$top/bench/drill/pick_cost.py" "$build/tvk" --window "$build/bench-pick-window.so" "$@"
