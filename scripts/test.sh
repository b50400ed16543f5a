#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite, then
# builds and runs it again under AddressSanitizer and
# UndefinedBehaviorSanitizer. Any failure or sanitizer report fails.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/install-deps.sh
jobs="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELTRA_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
# The window tests run inside ctest on a virtual X display (xvfb-run -a).
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$here/tests/lsan.supp" \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"
