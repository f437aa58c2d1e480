#!/usr/bin/env bash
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
[ ${#targets[@]} -gt 0 ] || targets=(loader history console terminal_input)
build=${FUZZ_BUILD:-build-fuzz}
fork=${FUZZ_FORK:-1}

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTVK_SANITIZE=ON -DTVK_FUZZ=ON -DTVK_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

max_len() {
  case $1 in
    loader) echo 24576 ;;  # past the line store's 20000 bytes
    *) echo 4096 ;;
  esac
}

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
  seeds=(fuzz/corpus/"$t")
  [ -d fuzz/regressions/"$t" ] && seeds+=(fuzz/regressions/"$t")
  flags=(-max_total_time="$seconds" -max_len="$(max_len "$t")" -timeout=10 -rss_limit_mb=2048
         -dict=fuzz/"$t".dict -artifact_prefix="$build/artifacts/$t/" -print_final_stats=1)
  [ "$fork" -gt 1 ] && flags+=(-fork="$fork" -ignore_crashes=0)
  "$build/fuzz/fuzz_$t" "${flags[@]}" "$build/corpus/$t" "${seeds[@]}" >"$build/fuzz_$t.log" 2>&1 &
  pids+=($!)
  echo "fuzz_$t: running for ${seconds}s, log in $build/fuzz_$t.log"
done

status=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || status=1
done

printf '\n%-16s %12s %8s %8s %s\n' target executions cov ft result
for t in "${targets[@]}"; do
  log=$build/fuzz_$t.log
  last=$(grep -E 'cov: [0-9]+' "$log" | tail -1 || true)
  cov=$(sed -nE 's/.*cov: ([0-9]+).*/\1/p' <<<"$last")
  ft=$(sed -nE 's/.*ft: ([0-9]+).*/\1/p' <<<"$last")
  execs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$log" | tail -1)
  [ -n "$execs" ] || execs=$(sed -nE 's/^Done ([0-9]+) runs.*/\1/p' "$log" | tail -1)
  [ -n "$execs" ] || execs=$(sed -nE 's/^#([0-9]+).*/\1/p' <<<"$last")
  result=ok
  if ls "$build/artifacts/$t"/crash-* "$build/artifacts/$t"/leak-* "$build/artifacts/$t"/timeout-* \
       "$build/artifacts/$t"/oom-* >/dev/null 2>&1; then
    result="FOUND: $(ls "$build/artifacts/$t" | tr '\n' ' ')"
    status=1
  fi
  printf '%-16s %12s %8s %8s %s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
exit $status
