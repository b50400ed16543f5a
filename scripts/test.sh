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
# A clone outside the usual layout has no ../shared/tools/check-output:
# the tests that need it were skipped (on CI they fail), and this says so.
if [ -f build/tests/validators-missing.txt ] && [ "${CI:-}" != "true" ]; then
  echo "test.sh: $(cat build/tests/validators-missing.txt)"
fi
# The Python package's tests, run by pytest with Debian's python3 (NumPy).
python=/usr/bin/python3
[ -x "$python" ] || python=python3
if "$python" -c "import pytest" 2>/dev/null; then
  VELTRA_SOURCE_DIR="$here" VELTRA_LIBRARY="$here/build/libveltra.so" \
    "$python" -m pytest -q -p no:cacheprovider tests/python_test.py tests/python_arrays_test.py \
      tests/svg_browser_test.py
elif [ "${CI:-}" = "true" ]; then
  echo "test.sh: pytest is missing (scripts/install-deps.sh installs python3-pytest)" >&2
  exit 1
else
  echo "test.sh: pytest is missing; the Python tests ran under ctest alone"
fi
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELTRA_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
# The window tests run inside ctest on a virtual X display (xvfb-run -a).
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0" \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"
# ThreadSanitizer over what runs threads: plots in contexts of their own,
# a shared context, the PDF compression pool and concurrent processes.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRA_TSAN=ON -DVELTRA_GALLERY=OFF \
  -DVELTRA_BENCH=OFF -DVELTRA_FORTRAN=OFF >/dev/null
cmake --build build-tsan -j"$jobs" --target veltra_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan --output-on-failure -j"$jobs" -R 'ContextTest|ConcurrentRuns|Pdf' -E 'Gallery'
# A fresh clone of the committed tree: set-up, installation, a project
# against the installed copy, the README's Python and Fortran examples.
bash scripts/fresh-check.sh
