#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given seconds on a copy of its
# seed corpus; prints the executions of every target and fails on the first crash or invariant.
set -euo pipefail
seconds=${1:-60}
build=$(realpath -m "${FUZZ_BUILD:-build-fuzz}")
CC=clang CXX=clang++ cmake -S . -B "$build" -DVELKOR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

top=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in "$build"/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  mkdir -p "$work/$name" "$work/$name-artifacts"
  log="$work/$name.log"
  # The targets write scratch files; run them in their own folder.
  if (cd "$work/$name-artifacts" && "$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$work/$name-artifacts/" "$work/$name" "$top/fuzz/corpus/$name" >"$log" 2>&1); then
    execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$')
    echo "fuzz $name: ${execs:-?} executions in ${seconds} s, no failure"
  else
    echo "fuzz $name: FAILED"; tail -n 40 "$log"
    for a in "$work/$name-artifacts"/crash-* "$work/$name-artifacts"/leak-* "$work/$name-artifacts"/timeout-*; do
      [ -e "$a" ] && { echo "input:"; od -c "$a" | head -n 20; }
    done
    status=1
  fi
done
exit $status
