#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds and runs the sound latency bench against a build tree (default: build).
# No card here? ALSA's null device stands in for one: TVK_BENCH_NULL_CARD=1.
set -e
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
out=$build/bench-sound-latency
# shellcheck disable=SC2046 # pkg-config's flags, one word each
c++ -std=c++20 -O2 -I"$top/src" "$top/bench/sound/latency.cpp" \
    "$build/src/host/terminal/libtvk_host_terminal.a" "$build/src/host/core/libtvk_host_core.a" \
    "$build/src/platform/libtvk_platform.a" \
    $(pkg-config --cflags --libs portaudio-2.0) -o "$out"
if [ "${TVK_BENCH_NULL_CARD:-}" = 1 ]; then
    home=$(mktemp -d)
    printf 'pcm.!default { type null }\n' >"$home/.asoundrc"
    rc=0
    HOME=$home "$out" || rc=$?
    rm -rf "$home"
    exit $rc
fi
exec "$out"
