#!/usr/bin/env bash
# The libraries carry their C++ runtime privately: libveltra.a defines no
# global symbol but the C API, neither library needs libstdc++.so or
# libgcc_s.so, a C program links the archive with no C++ runtime, and a C++
# program links it next to its own runtime (exceptions, threads, the same
# inline functions) and plots.
# usage: private_runtime.sh SOURCE_DIR libveltra.a libveltra.so CC CXX
set -euo pipefail
source_dir="$1" archive="$2" shared="$3" cc="$4" cxx="$5"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "private_runtime: $*" >&2; exit 1; }

nm -D --defined-only --format=posix "$shared" | awk '{ sub(/@.*/, "", $1); print $1 }' | sort -u > "$tmp/api"
[ -s "$tmp/api" ] || fail "$shared exports nothing"
# Renamed unique symbols (the statics of inline functions) may stay global.
nm -g --defined-only --format=posix "$archive" | awk 'NF >= 2 && $1 !~ /:$/ { print $1 }' |
  grep -v '^_veltra_private_' | sort -u > "$tmp/global"
extra="$(comm -13 "$tmp/api" "$tmp/global")"
[ -z "$extra" ] || fail "libveltra.a defines global symbols beyond the C API:$(printf ' %s' $extra | head -c 2000)"
missing="$(comm -23 "$tmp/api" "$tmp/global")"
[ -z "$missing" ] || fail "libveltra.a lacks routines of the C API:$(printf ' %s' $missing | head -c 2000)"

needs_cxx_runtime() { readelf -d "$1" | grep -E 'NEEDED.*(libstdc\+\+|libgcc_s)' || true; }
[ -z "$(needs_cxx_runtime "$shared")" ] || fail "libveltra.so needs the shared C++ runtime"

# zlib and libdeflate are inside too where their archives were found: the
# shared library then needs neither, and a program links neither.
libs=(-lm -lpthread)
readelf -d "$shared" | grep -q 'NEEDED.*libz\.' && libs=(-lz "${libs[@]}")
readelf -d "$shared" | grep -q 'NEEDED.*libdeflate' && libs=(-ldeflate "${libs[@]}")
"$cc" "$source_dir/tests/consumer/plot.c" -I"$source_dir/include" "$archive" "${libs[@]}" -o "$tmp/plot_c" \
  2> "$tmp/c.log" || fail "a C program does not link libveltra.a without the C++ runtime: $(cat "$tmp/c.log")"
[ -z "$(needs_cxx_runtime "$tmp/plot_c")" ] || fail "the C program needs the shared C++ runtime"
(cd "$tmp" && ./plot_c > /dev/null) || fail "the C program did not run"
head -c 8 "$tmp/veltra.pdf" | grep -q '%PDF-1.3' || fail "the C program wrote no PDF"

# A program with zlib of its own keeps it: the library's copy is private.
printf '#include <zlib.h>\n#include "veltra.h"\nint main(void) { metafl("pdf"); setfil("own.pdf");\n'\
'  velini(); velfin(); return zlibVersion()[0] == ZLIB_VERSION[0] ? 0 : 1; }\n' > "$tmp/own_zlib.c"
"$cc" "$tmp/own_zlib.c" -I"$source_dir/include" "$archive" "${libs[@]}" -lz -o "$tmp/own_zlib" \
  2> "$tmp/z.log" || fail "a program with its own zlib does not link libveltra.a: $(cat "$tmp/z.log")"
(cd "$tmp" && ./own_zlib > /dev/null) || fail "the program with its own zlib did not run"
head -c 8 "$tmp/own.pdf" | grep -q '%PDF-1.3' || fail "the program with its own zlib wrote no PDF"

"$cxx" -std=c++17 "$source_dir/tests/private_runtime/cxx_user.cpp" -I"$source_dir/include" "$archive" \
  "${libs[@]}" -o "$tmp/cxx_user" 2> "$tmp/cxx.log" ||
  fail "a C++ program does not link libveltra.a: $(cat "$tmp/cxx.log")"
"$tmp/cxx_user" "$tmp/cxx.pdf" > /dev/null || fail "the C++ program failed"
head -c 8 "$tmp/cxx.pdf" | grep -q '%PDF-1.3' || fail "the C++ program wrote no PDF"
echo "private_runtime: libveltra.a holds only the C API globally; C and C++ programs link and plot"
