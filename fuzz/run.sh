#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets with clang, libFuzzer, ASan and UBSan, and runs each for a bounded
# time, all at once, then prints what each did.
#
#   fuzz/run.sh [seconds] [target...]     default: 600 seconds, every target
#
# Environment: FUZZ_BUILD (build directory, default build-fuzz), FUZZ_FORK (worker processes
# per target, default 1). New inputs go to $FUZZ_BUILD/corpus/<target>, the seeds in
# fuzz/corpus stay as they are; a crash is written to $FUZZ_BUILD/artifacts/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(loader drill history console terminal_input dos_name)
build=${FUZZ_BUILD:-build-fuzz}
fork=${FUZZ_FORK:-1}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTVK_SANITIZE=ON -DTVK_FUZZ=ON -DTVK_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

max_len() {
  case $1 in
    loader | drill) echo 24576 ;;  # past the line store's 20000 bytes
    *) echo 4096 ;;
  esac
}
# The drill target takes problem files too: the loader's seeds and dictionary serve it.
inputs_of() {
  case $1 in
    drill) echo loader ;;
    *) echo "$1" ;;
  esac
}

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
  seeds=(fuzz/corpus/"$(inputs_of "$t")")
  [ -d fuzz/regressions/"$t" ] && seeds+=(fuzz/regressions/"$t")
  flags=(-max_total_time="$seconds" -max_len="$(max_len "$t")" -timeout=10 -rss_limit_mb=2048
         -dict=fuzz/"$(inputs_of "$t")".dict -artifact_prefix="$build/artifacts/$t/" -print_final_stats=1)
  [ "$fork" -gt 1 ] && flags+=(-fork="$fork" -ignore_crashes=0)
  "$build/fuzz/fuzz_$t" "${flags[@]}" "$build/corpus/$t" "${seeds[@]}" >"$build/fuzz_$t.log" 2>&1 &
  pids+=($!)
  echo "fuzz_$t: running for ${seconds}s, log in $build/fuzz_$t.log"
done

status=0
exits=()
for i in "${!targets[@]}"; do
  code=0
  wait "${pids[$i]}" || code=$?
  exits+=("$code")
  [ "$code" -eq 0 ] || status=1
done

# The corpus each run left, replayed once: its coverage in the same units whatever the
# fork setting (cov: edges of the code under test, ft: libFuzzer's features).
shopt -s nullglob
printf '\n%-16s %12s %8s %8s %8s %s\n' target executions cov ft corpus result
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  log=$build/fuzz_$t.log
  # a fork run's parent counts every worker's executions on its "#N:" lines
  execs=$(sed -nE 's/^#([0-9]+): cov: .*/\1/p' "$log" | tail -1)
  [ -n "$execs" ] || execs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$log" | tail -1)
  seeds=(fuzz/corpus/"$(inputs_of "$t")")
  [ -d fuzz/regressions/"$t" ] && seeds+=(fuzz/regressions/"$t")
  replay=$("$build/fuzz/fuzz_$t" -runs=0 -max_len="$(max_len "$t")" "$build/corpus/$t" "${seeds[@]}" 2>&1 |
           grep -E '^#[0-9]+[[:space:]]+INITED' | tail -1 || true)
  cov=$(sed -nE 's/.*cov: ([0-9]+).*/\1/p' <<<"$replay")
  ft=$(sed -nE 's/.*ft: ([0-9]+).*/\1/p' <<<"$replay")
  corp=$(sed -nE 's/.*corp: ([0-9]+\/[0-9]+[a-zA-Z]*).*/\1/p' <<<"$replay")
  # any one kind of find is a find (a glob that matches nothing is dropped)
  finds=("$build/artifacts/$t"/{crash,leak,timeout,oom,slow-unit}-*)
  result=ok
  if [ ${#finds[@]} -gt 0 ]; then
    result="FOUND: ${finds[*]##*/}"
    status=1
  elif [ "${exits[$i]}" -ne 0 ]; then
    result="FAILED: exit status ${exits[$i]}, see $log"
  fi
  printf '%-16s %12s %8s %8s %8s %s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "$result"
done
exit $status
