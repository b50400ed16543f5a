#!/usr/bin/env bash
# The installed package serves other projects: cmake --install into a
# fresh prefix, then a CMake project with find_package(VELTRA) and a plain
# compiler command with pkg-config each build a program that plots.
# usage: install_test.sh CMAKE SOURCE_DIR BUILD_DIR C_COMPILER CXX_COMPILER
set -u
cmake_command="$1" source_dir="$2" build_dir="$3" cc="$4" cxx="$5"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "install_test: $*"; failed=1; }
"$cmake_command" --install "$build_dir" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 ||
  { echo "install_test: cmake --install failed"; tail -5 "$tmp/install.log"; exit 1; }
libdir=$(dirname "$(ls "$tmp"/prefix/lib*/libveltra.so | head -1)")

# The map data goes into the data directory's map folder.
for f in bdta1.dat bdta2.dat gshhs_c.b gshhs_l.b NOTICE COPYING.LGPL-3; do
  cmp -s "$source_dir/data/map/$f" "$tmp/prefix/share/veltra/map/$f" || fail "map/$f is not installed"
done

# find_package, shared and static.
if "$cmake_command" -S "$source_dir/tests/consumer" -B "$tmp/consumer" -DCMAKE_PREFIX_PATH="$tmp/prefix" \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_RPATH="$libdir" \
    >"$tmp/configure.log" 2>&1 &&
   "$cmake_command" --build "$tmp/consumer" -j4 >"$tmp/build.log" 2>&1; then
  for program in plot_shared plot_static; do
    (cd "$tmp" && rm -f veltra.pdf && "$tmp/consumer/$program" >/dev/null) || fail "$program did not run"
    head -c 8 "$tmp/veltra.pdf" | grep -q '%PDF-1.3' || fail "$program wrote no PDF"
  done
else
  fail "the find_package project did not build: $(tail -n 5 "$tmp/configure.log" "$tmp/build.log")"
fi

# pkg-config, as a user of the shared library writes it.
if command -v pkg-config >/dev/null; then
  export PKG_CONFIG_PATH="$libdir/pkgconfig"
  [ "$(pkg-config --modversion veltra)" = "7.5" ] || fail "pkg-config knows no veltra 7.5"
  if "$cc" "$source_dir/tests/consumer/plot.c" $(pkg-config --cflags --libs veltra) -Wl,-rpath,"$libdir" \
      -o "$tmp/plot_pc" 2>"$tmp/pc.log"; then
    (cd "$tmp" && rm -f veltra.pdf && ./plot_pc >/dev/null) || fail "the pkg-config program did not run"
    head -c 8 "$tmp/veltra.pdf" | grep -q '%PDF-1.3' || fail "the pkg-config program wrote no PDF"
  else
    fail "pkg-config flags do not build: $(cat "$tmp/pc.log")"
  fi
else
  [ "${CI:-}" = "true" ] && fail "pkg-config is missing"
fi
# The manual: HTML pages and man pages, found by man in the prefix.
if [ -f "$build_dir/manual/html/index.html" ]; then
  [ -f "$tmp/prefix/share/doc/veltra/html/index.html" ] || fail "no share/doc/veltra/html/index.html"
  ls "$tmp"/prefix/share/doc/veltra/html/pictures/*.png >/dev/null 2>&1 || fail "no pictures in the HTML manual"
  if command -v man >/dev/null; then
    for page in veltra curve; do
      MANWIDTH=80 man -M "$tmp/prefix/share/man" 3 "$page" 2>/dev/null | grep -q "^NAME" ||
        fail "man -M <prefix>/share/man 3 $page shows no page"
    done
  fi
fi
exit $failed
