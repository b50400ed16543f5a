#!/usr/bin/env bash
# readme_test.sh SOURCE_DIR BUILD_DIR
# The README's first C example, built and run with each command block of
# its section exactly as written: in a fresh folder that holds first.c and
# the include/ and build/ folders of the clone, as the README describes.
# Then `cmake --install` puts the libraries, the header, the manual, the
# map data and the demonstration program in place and nothing else (the
# README says nothing else is installed).
set -uo pipefail
source_dir="$(cd "$1" && pwd)"
build_dir="$(cd "$2" && pwd)"
readme="$source_dir/README.md"
tmp="$(mktemp -d -t veltra-readme.XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# The section "## A first plot" up to the next heading.
awk '/^## A first plot/{on=1; next} /^## /{on=0} on' "$readme" >"$tmp/section"
awk '/^```c$/{on=1; next} /^```$/{if (on) exit} on' "$tmp/section" >"$tmp/first.c"
[ -s "$tmp/first.c" ] || { echo "FAILED: no C example in the README's first plot"; exit 1; }
blocks=$(grep -c '^```sh$' "$tmp/section")
[ "$blocks" -ge 2 ] || fail "$blocks command blocks, the shared and the static build expected"

for ((i = 1; i <= blocks; ++i)); do
  awk -v want="$i" '/^```sh$/{n++; if (n == want) {on=1; next}} /^```$/{on=0} on' "$tmp/section" \
    >"$tmp/commands-$i.sh"
  dir="$tmp/run-$i"
  mkdir "$dir"
  cp "$tmp/first.c" "$dir/"
  ln -s "$source_dir/include" "$dir/include"
  ln -s "$build_dir" "$dir/build"
  echo "--- block $i:"
  cat "$tmp/commands-$i.sh"
  # Without LD_LIBRARY_PATH, as a user's fresh shell has it.
  if ! (cd "$dir" && env -u LD_LIBRARY_PATH bash -e "$tmp/commands-$i.sh") >"$tmp/out-$i" 2>&1; then
    fail "block $i does not work as written:"
    cat "$tmp/out-$i"
    continue
  fi
  head -c 15 "$dir/first.psc" 2>/dev/null | grep -q '^%!PS-Adobe' || fail "block $i wrote no first.psc"
  grep -q "first.psc" "$tmp/out-$i" || fail "block $i: the protocol does not name first.psc"
  if command -v gs >/dev/null 2>&1; then
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage "$dir/first.psc" >"$tmp/gs-$i" 2>&1 ||
      fail "block $i: Ghostscript rejects first.psc: $(head -n 3 "$tmp/gs-$i")"
  fi
done

# What cmake --install puts in place.
if cmake --install "$build_dir" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1; then
  [ -f "$tmp/prefix/include/veltra.h" ] || fail "the header is not installed"
  ls "$tmp"/prefix/lib*/libveltra.so* >/dev/null 2>&1 || fail "the shared library is not installed"
  ls "$tmp"/prefix/lib*/libveltra.a >/dev/null 2>&1 || fail "the static library is not installed"
  [ -x "$tmp/prefix/bin/veltra-demo" ] || fail "veltra-demo is not installed"
  [ -f "$tmp/prefix/share/man/man1/veltra-demo.1" ] || fail "the manual page of veltra-demo is not installed"
  # The installed program finds the installed library on its own.
  usage="$(env -u LD_LIBRARY_PATH "$tmp/prefix/bin/veltra-demo" --help 2>&1)"
  grep -q -- '--batch FOLDER' <<<"$usage" || fail "the installed veltra-demo does not run: $(head -n 2 <<<"$usage")"
  others=$(cd "$tmp/prefix" && find . -type f ! -path './include/veltra.h' ! -path './lib*/libveltra.*' \
    ! -path './lib*/cmake/VELTRA/*' ! -path './lib*/pkgconfig/veltra.pc' \
    ! -path './include/veltra.mod' ! -path './lib*/libveltra_fortran.a' ! -path './share/veltra/map/*' \
    ! -path './share/doc/veltra/html/*' ! -path './share/man/man3/*.3' \
    ! -path './bin/veltra-demo' ! -path './share/man/man1/veltra-demo.1' \
    ! -path './lib*/libveltra_fltk.so' ! -path './lib*/libveltra_fonts.so')
  [ -z "$others" ] || fail "installed besides the libraries, the header and the package files: $others"
else
  fail "cmake --install failed: $(tail -n 5 "$tmp/install.log")"
fi
exit $failed
