#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The page's tests in one browser engine. Usage: run.sh BUILD-WEB-DIR ENGINE TEST-FILE
#   ENGINE: chromium (headless), webkit (WebKitGTK under Xvfb), firefox (Firefox ESR headless)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
TVK_WEB_BUILD="$(realpath "$1")"
TVK_WEB_ENGINE="$2"
export TVK_WEB_BUILD TVK_WEB_ENGINE
# the first python3 on PATH may be one that cannot import Debian's python3-selenium
python=""
for candidate in /usr/bin/python3 python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c "import selenium" 2>/dev/null; then
    python="$candidate"
    break
  fi
done
missing=""
[ -n "$python" ] || missing="python3-selenium"
case "$TVK_WEB_ENGINE" in
  chromium) command -v chromium >/dev/null && command -v chromedriver >/dev/null || missing="$missing chromium chromium-driver" ;;
  webkit) command -v WebKitWebDriver >/dev/null && command -v Xvfb >/dev/null || missing="$missing webkit2gtk-driver xvfb" ;;
  firefox) command -v firefox-esr >/dev/null && [ -d "$here/../../node_modules/puppeteer-core" ] || missing="$missing firefox-esr puppeteer-core" ;;
  *) echo "web: no engine $TVK_WEB_ENGINE" >&2; exit 2 ;;
esac
if [ -n "$missing" ]; then
  # CI installs them (scripts/web): there a skip would hide the tests
  if [ -n "${CI:-}" ]; then
    echo "web: $TVK_WEB_ENGINE needs$missing (scripts/web installs them)" >&2
    exit 1
  fi
  echo "web: no$missing: $TVK_WEB_ENGINE skipped" >&2
  exit 77
fi
cd "$here"
if [ "$TVK_WEB_ENGINE" = webkit ]; then
  # WebKitGTK has no headless mode: a display of its own, 24-bit like a real one, its number
  # chosen by Xvfb itself (-displayfd), so that tests started together never take the same one
  displayfile="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null; rm -f "$displayfile"' EXIT
  for _ in $(seq 100); do
    [ -s "$displayfile" ] && break
    sleep 0.1
  done
  [ -s "$displayfile" ] || { echo "web: Xvfb did not start" >&2; exit 1; }
  DISPLAY=":$(head -n1 "$displayfile")"
  export DISPLAY
  "$python" -m unittest -v "${3%.py}"
  exit
fi
exec "$python" -m unittest -v "${3%.py}"
