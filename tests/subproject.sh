#!/usr/bin/env bash
# Configures and builds tests/subproject, which takes the library in with
# add_subdirectory, then runs its two programs (shared and static library).
# GoogleTest is made unfindable: configuring must not look for it.
# Usage: subproject.sh <cmake> <library source folder> [<C compiler> <C++ compiler>]
set -euo pipefail
cmake="$1"
source="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
compilers=()
[ -n "${3:-}" ] && compilers+=("-DCMAKE_C_COMPILER=$3")
[ -n "${4:-}" ] && compilers+=("-DCMAKE_CXX_COMPILER=$4")

"$cmake" -S "$source/tests/subproject" -B "$tmp/build" -DVELTRA_SOURCE="$source" \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DGTest_DIR="$tmp/nowhere" \
  "${compilers[@]}" > "$tmp/configure.log" 2>&1 || { cat "$tmp/configure.log"; exit 1; }
if grep -q '^GTEST_' "$tmp/build/CMakeCache.txt"; then
  echo "subproject: configuring looked for GoogleTest"; exit 1
fi
"$cmake" --build "$tmp/build" -j"$(nproc)" > "$tmp/build.log" 2>&1 || { cat "$tmp/build.log"; exit 1; }
leftovers="$(find "$tmp/build" -type f \( -name veltra_tests -o -name gallery -o -name veltra-demo -o -path '*/bench/*' \))"
if [ -n "$leftovers" ]; then
  echo "subproject: built what only the top-level project should:"; echo "$leftovers"; exit 1
fi
# The shared program must run against the library built here.
# (ldd read whole: grep -q stopping early would fail the pipe under pipefail)
if ! grep -q "$tmp/build/veltra/libveltra.so" <<<"$(ldd "$tmp/build/plot_shared")"; then
  echo "subproject: plot_shared does not load the library built beside it:"; ldd "$tmp/build/plot_shared"; exit 1
fi

status=0
for program in plot_shared plot_static; do
  mkdir "$tmp/$program"
  if ! (cd "$tmp/$program" && "$tmp/build/$program" > run.log 2>&1); then
    echo "subproject: $program failed:"; cat "$tmp/$program/run.log"; status=1; continue
  fi
  pdf="$tmp/$program/veltra.pdf"
  if [ ! -s "$pdf" ] || [ "$(head -c 5 "$pdf")" != "%PDF-" ] || ! tail -c 16 "$pdf" | grep -q '%%EOF'; then
    echo "subproject: $program wrote no complete PDF file"; ls -l "$tmp/$program"; status=1
  fi
done
[ "$status" -eq 0 ] && echo "subproject: both programs built and wrote their page"
exit "$status"
