#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end tests in real terminals (xterm, kitty, mlterm) under a private Xvfb display.
# Usage: run.sh PATH-TO-TVK [FILE-PATTERN]. Without the tools they are skipped, except in CI,
# which installs them (scripts/install-deps): there a missing tool is a failure.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
missing=()
for tool in Xvfb xdotool xterm kitty import convert; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
  if [ -n "${CI:-}" ]; then
    echo "real terminals: missing ${missing[*]} (scripts/install-deps installs them)" >&2
    exit 1
  fi
  echo "real terminals: missing ${missing[*]}; skipped" >&2
  exit 77
fi
exec "$here/../run.sh" "$1" "${2:-test_*.py}" "$here"
