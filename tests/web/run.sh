#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page's tests in Debian's headless chromium. Usage: run.sh BUILD-WEB-DIR TEST-FILE
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
TVK_WEB_BUILD="$(realpath "$1")"
export TVK_WEB_BUILD
# the first python3 on PATH may be one that cannot import Debian's python3-selenium
python=""
for candidate in /usr/bin/python3 python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c "import selenium" 2>/dev/null; then
    python="$candidate"
    break
  fi
done
if [ -z "$python" ] || ! command -v chromium >/dev/null || ! command -v chromedriver >/dev/null; then
  # CI installs them (scripts/web): there a skip would hide the tests
  if [ -n "${CI:-}" ]; then
    echo "web: chromium, chromium-driver and python3-selenium are needed (scripts/web installs them)" >&2
    exit 1
  fi
  echo "web: no chromium with chromium-driver and python3-selenium: skipped" >&2
  exit 77
fi
cd "$here"
exec "$python" -m unittest -v "${2%.py}"
