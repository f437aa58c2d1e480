#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under wine, headless: no display, no stdin needed, no dialogs.
# usage: wine.sh PREFIX PROGRAM [ARG...]. The prefix is made once, under a lock, since tests
# start side by side.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/.tvk-ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.tvk-ready" ]; then
      wineboot -i </dev/null >/dev/null 2>&1
      wineserver -w
      touch "$WINEPREFIX/.tvk-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
# The server and the system's services outlive the program: started (when they are not running)
# by a process with none of the caller's files open, so that no caller waits for them to close
# its pipes (ctest reads a test's output until every writer is gone).
# The server also stays a while after its last program: one that ends while the next test
# starts could refuse it.
wineserver -p30 </dev/null >/dev/null 2>&1 || true
wine wineboot </dev/null >/dev/null 2>&1 || true
exec wine "$@"
