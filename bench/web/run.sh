#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the page (scripts/web, which installs what it needs) and measures it in headless
# chromium: the first screen beside a hello page's, load to the first question, forced layouts,
# key to painted change, wake-ups at a question, bytes and what they hold.
#   bench/web/run.sh [bench.py options: --loads N --keys N --idle SECONDS]
set -e
top=$(cd "$(dirname "$0")/../.." && pwd)
"$top/scripts/web" >/dev/null
exec /usr/bin/python3 "$top/bench/web/bench.py" "$top/build-web" "$@"
