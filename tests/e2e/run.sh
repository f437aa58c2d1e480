#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end tests: programs in a pseudo-terminal under pyte. Usage: run.sh PATH-TO-TVK [FILE-PATTERN [DIR]]
# (the test program comes from TVK_TERM_DEMO, or sits next to tvk; DIR holds the tests, this one by default).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
TVK_BIN="$(realpath "$1")"
TVK_TERM_DEMO="$(realpath "${TVK_TERM_DEMO:-$(dirname "$TVK_BIN")/tvk_term_demo}")"
export TVK_BIN TVK_TERM_DEMO
# the first python3 on PATH may be one that cannot import Debian's python3-pyte
python=""
for candidate in /usr/bin/python3 python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c "import pyte" 2>/dev/null; then
    python="$candidate"
    break
  fi
done
if [ -z "$python" ]; then
  # CI installs it (scripts/install-deps): there a skip would hide the tests
  if [ -n "${CI:-}" ]; then
    echo "e2e: no python3 with pyte (scripts/install-deps installs python3-pyte)" >&2
    exit 1
  fi
  echo "e2e: no python3 with pyte (apt-get install python3-pyte); skipped" >&2
  exit 77
fi
dir="${3:-$here}"
cd "$dir"
exec "$python" -m unittest discover -s "$dir" -p "${2:-test_*.py}" -v
