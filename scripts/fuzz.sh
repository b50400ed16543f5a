#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs each for a
# bounded time on a copy of its corpus; fails when a target finds a crash,
# a leak or undefined behaviour. usage: scripts/fuzz.sh [SECONDS per target]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
seconds="${1:-60}"
bash scripts/install-deps.sh
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRA_FUZZ=ON \
  -DVELTRA_TESTS=OFF -DVELTRA_GALLERY=OFF -DVELTRA_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target text_fuzzer image_fuzzer map_fuzzer
status=0
for target in text image map; do
  work="$build/fuzz-run/$target"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp fuzz/corpus/"$target"/* "$work/corpus/"
  echo "fuzz: $target for ${seconds}s"
  if ! "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -max_len=4096 -print_final_stats=1 -artifact_prefix="$work/artifacts/" "$work/corpus" \
      > "$work/log.txt" 2>&1; then
    echo "fuzz: $target FAILED; see $work/log.txt and $work/artifacts/"
    tail -40 "$work/log.txt"
    status=1
  else
    grep -E "stat::number_of_executed_units|stat::new_units_added" "$work/log.txt" | sed "s/^/fuzz: $target /"
  fi
done
exit "$status"
