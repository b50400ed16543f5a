#!/usr/bin/env bash
# Modules are code that runs in the caller: a module planted in the current
# folder, or in a copy of the build tree without its own modules, is never
# loaded, by a program that links the library statically and is started
# through PATH (its own name then has no folder), nor by one that links the
# shared library. A module in VELTRA_MODULE_DIR is, which shows the mark works.
# usage: planted_module.sh SOURCE_DIR libveltra.a libveltra.so CC
set -euo pipefail
source_dir="$1" archive="$2" shared="$3" cc="$4"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "planted_module: $*" >&2; exit 1; }

mkdir -p "$tmp/bin" "$tmp/tree" "$tmp/cwd"
libs=(-lm -lpthread)
readelf -d "$shared" | grep -q 'NEEDED.*libz\.' && libs=(-lz "${libs[@]}")
readelf -d "$shared" | grep -q 'NEEDED.*libdeflate' && libs=(-ldeflate "${libs[@]}")
nm -u "$archive" 2>/dev/null | grep -q '_ZNSt\|__cxa_' && libs+=(-lstdc++)
"$cc" "$source_dir/tests/planted_module/font_run.c" -I"$source_dir/include" "$archive" "${libs[@]}" \
  -o "$tmp/bin/font_run_static"
cp "$shared" "$tmp/tree/libveltra.so.7"
"$cc" "$source_dir/tests/planted_module/font_run.c" -I"$source_dir/include" "$tmp/tree/libveltra.so.7" \
  -Wl,-rpath,"$tmp/tree" -o "$tmp/tree/font_run_shared"
for module in libveltra_fonts.so libveltra_fltk.so; do
  "$cc" -shared -fPIC "$source_dir/tests/planted_module/planted.c" -o "$tmp/cwd/$module"
done

run() {  # run NAME COMMAND...: in the planted folder, with a fresh mark
  rm -f "$tmp/mark" "$tmp/cwd"/*.wmf
  (cd "$tmp/cwd" && env -u VELTRA_MODULE_DIR PLANTED_MARK="$tmp/mark" PATH="$tmp/bin:$PATH" \
    VELTRA="$source_dir/data" "$@") > "$tmp/out" 2>&1 || fail "$* failed: $(cat "$tmp/out")"
  [ -f "$tmp/cwd/planted.wmf" ] || fail "$* wrote no file: $(cat "$tmp/out")"
}

run font_run_static
[ ! -e "$tmp/mark" ] || fail "a static program started through PATH loaded a module from the current folder"
run "$tmp/tree/font_run_shared"
[ ! -e "$tmp/mark" ] || fail "the shared library loaded a module from the current folder"
# A copied build tree: the library beside modules that are not its own is
# the library's own folder, which is searched; a module planted in the
# folder the library was built in is not, since no build folder is searched.
grep -q "$(dirname "$shared")" "$shared" && fail "libveltra.so names its build folder $(dirname "$shared")"
grep -q "$(dirname "$archive")" "$archive" && fail "libveltra.a names its build folder $(dirname "$archive")"

run env VELTRA_MODULE_DIR="$tmp/cwd" font_run_static
[ -e "$tmp/mark" ] || fail "a module in VELTRA_MODULE_DIR was not loaded (the mark does not work)"
echo "planted_module: no module loaded from the current folder or a build tree"
