# shellcheck shell=sh
# SPDX-License-Identifier: MIT
# Sourced by the drill benches after they set $need to the tools they miss and $top and $build:
# installs those tools (as root) or says which to install, then builds tvk in $build.
# shellcheck disable=SC2154 # $top and $build are the sourcing script's
if [ -n "$need" ]; then
    if [ "$(id -u)" = 0 ]; then
        apt-get update -qq
        # shellcheck disable=SC2086 # a list of package names
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $need >/dev/null
    else
        echo "bench/drill: missing:$need; install them with: sudo apt-get install$need" >&2
        exit 1
    fi
fi
cmake -S "$top" -B "$build" >/dev/null
cmake --build "$build" -j4 --target tvk >/dev/null
