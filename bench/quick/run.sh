#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where `TVK_JOBS=4 scripts/test --quick` spends its time, on four cores (taskset): each REF
# (a commit of this repository; HEAD by default) cloned afresh, then run four times: from the
# fresh clone, again with nothing changed, with one source changed, with a header changed. Each
# run under strace, which records every program started and ended; stages.py turns that into
# a table of the steps and the compiles by target. With several REFs the runs take turns, so
# that the machine's load falls on each alike. strace's own cost is small: it stops a process
# only at execve and exit.
#   bench/quick/run.sh [--rounds N] [REF...]
# TVK_BENCH_CORES: the processors to run on (0-3 by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
rounds=1
if [ "${1:-}" = --rounds ]; then
  rounds=$2
  shift 2
fi
refs=("$@")
((${#refs[@]})) || refs=(HEAD)
# each REF's commit as it was when the bench began
declare -A commit_of=()
for ref in "${refs[@]}"; do
  commit_of[$ref]=$(git -C "$top" rev-parse --short "$ref")
done
cores=${TVK_BENCH_CORES:-0-3}
if ! command -v strace >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq strace
  else
    echo "bench/quick: needs strace (apt-get install strace)" >&2
    exit 1
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# the changes the last two runs make: a line more in a source of the drill and in a header
# that a score of sources include
source_file=src/engine/drill_loop.cpp
header_file=src/engine/history.h
scenarios=(fresh again source header)
declare -A title=([fresh]="from a fresh clone" [again]="again, nothing changed"
  [source]="$source_file changed" [header]="$header_file changed")

summary=()
for ((round = 1; round <= rounds; round++)); do
  for ref in "${refs[@]}"; do
    commit=${commit_of[$ref]}
    rm -rf "${work:?}/$commit"
    git clone -q "$top" "$work/$commit"
    git -C "$work/$commit" checkout -q --detach "$commit"
  done
  for scenario in "${scenarios[@]}"; do
    for ref in "${refs[@]}"; do
      commit=${commit_of[$ref]}
      tree=$work/$commit
      case "$scenario" in
        source) echo "// changed" >>"$tree/$source_file" ;;
        header) git -C "$tree" checkout -q -- "$source_file"; echo "// changed" >>"$tree/$header_file" ;;
      esac
      before=$(uptime)
      status=0
      (cd "$tree" && strace -f -q --seccomp-bpf -e trace=execve,exit_group -ttt -s 400 -o "$work/trace" \
        taskset -c "$cores" env TVK_JOBS=4 scripts/test --quick >"$work/out" 2>&1) || status=$?
      after=$(uptime)
      echo "# $ref ($commit), round $round: ${title[$scenario]}"
      echo "load before:${before##*load average:}; after:${after##*load average:}"
      ((status == 0)) || { echo "scripts/test --quick failed ($status):"; tail -20 "$work/out"; }
      echo
      python3 "$top/bench/quick/stages.py" "$work/trace" | tee "$work/table"
      wall=$(sed -n 's/^| the whole run *| *[0-9.]* | *[0-9.]* | *\([0-9.]*\) .*/\1/p' "$work/table")
      summary+=("| ${title[$scenario]} | $ref ($commit) | $wall |")
    done
  done
done
echo "## scripts/test --quick on $cores, TVK_JOBS=4"
echo
echo "| run | ref | wall s |"
echo "|---|---|---:|"
printf '%s\n' "${summary[@]}"
