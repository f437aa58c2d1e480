#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows programs under wine in a pseudo-terminal, seen through pyte.
# Usage: run.sh BUILD-DIR TEST-FILE (BUILD-DIR the cross build: tvk.exe, the feeder, the zip).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
TVK_WINDOWS_BUILD="$(realpath "$1")"
export TVK_WINDOWS_BUILD
python=""
for candidate in /usr/bin/python3 python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c "import pyte" 2>/dev/null; then
    python="$candidate"
    break
  fi
done
if [ -z "$python" ] || ! command -v wine >/dev/null; then
  # CI installs them (scripts/windows): there a skip would hide the tests
  if [ -n "${CI:-}" ]; then
    echo "windows e2e: wine or python3-pyte missing (scripts/windows installs them)" >&2
    exit 1
  fi
  echo "windows e2e: wine or python3-pyte missing; skipped" >&2
  exit 77
fi
cd "$here"
exec "$python" -m unittest discover -s "$here" -p "$2" -v
