#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given seconds on a copy of its
# seed corpus; prints the executions of every target and fails on the first crash or invariant.
# The targets run side by side, as many at once as there are processors (FUZZ_JOBS), since each
# uses one; their reports are printed in the targets' order.
set -euo pipefail
seconds=${1:-60}
build=$(realpath -m "${FUZZ_BUILD:-build-fuzz}")
jobs=${FUZZ_JOBS:-$(nproc)}
CC=clang CXX=clang++ cmake -S . -B "$build" -DVELKOR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

top=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs one target; its report goes to $work/NAME.report, its status to $work/NAME.status.
fuzz_one() {
  local target=$1 name log report
  name=$(basename "$target" _fuzz)
  mkdir -p "$work/$name" "$work/$name-artifacts"
  log="$work/$name.log"
  report="$work/$name.report"
  # The targets write scratch files; run them in their own folder.
  if (cd "$work/$name-artifacts" && "$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$work/$name-artifacts/" "$work/$name" "$top/fuzz/corpus/$name" >"$log" 2>&1); then
    execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$' || true)
    echo "fuzz $name: ${execs:-?} executions in ${seconds} s, no failure" >"$report"
    echo 0 >"$work/$name.status"
  else
    {
      echo "fuzz $name: FAILED"; tail -n 40 "$log"
      for a in "$work/$name-artifacts"/crash-* "$work/$name-artifacts"/leak-* "$work/$name-artifacts"/timeout-*; do
        [ -e "$a" ] && { echo "input:"; od -c "$a" | head -n 20; }
      done
    } >"$report"
    echo 1 >"$work/$name.status"
  fi
}

targets=("$build"/fuzz/*_fuzz)
running=0
for target in "${targets[@]}"; do
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
wait

status=0
for target in "${targets[@]}"; do
  name=$(basename "$target" _fuzz)
  cat "$work/$name.report"
  [ "$(cat "$work/$name.status" 2>/dev/null || echo 1)" = 0 ] || status=1
done
exit $status
