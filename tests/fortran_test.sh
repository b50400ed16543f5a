#!/usr/bin/env bash
# The Fortran module.
#   fortran_test.sh current SOURCE_DIR PYTHON
#     fortran/veltra.f90 is exactly what tools/make_fortran_module.py
#     writes from include/veltra.h.
#   fortran_test.sh plot LIBVELTRA_SO MODULE_OBJECT FORTRAN_PLOT C_PLOT CHECK_OUTPUT
#     The compiled module calls every routine libveltra.so exports and
#     defines a module procedure of the same name for each; the Fortran
#     program and its C twin write plot.psc and plot.pdf, a reader accepts
#     them, and the two PostScript files are equal byte for byte.
#   fortran_test.sh readme SOURCE_DIR BUILD_DIR
#     the README's Fortran program builds with its command as written and
#     writes a PDF.
#   fortran_test.sh missing
#     fails: CI builds without a Fortran compiler.
set -uo pipefail
fail() { echo "fortran_test: $*"; failed=1; }
failed=0
case "${1:-}" in
current)
  source_dir="$2" python="${3:-}"
  if [ -z "$python" ] || ! command -v "$python" >/dev/null 2>&1; then
    echo "fortran_test: python3 is missing"; exit 1
  fi
  "$python" "$source_dir/tools/make_fortran_module.py" --check \
    "$source_dir/include/veltra.h" "$source_dir/fortran/veltra.f90"
  exit $?
  ;;
readme)
  source_dir="$2" build_dir="$3"
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  awk '/^## Fortran/{on=1; next} /^## /{on=0} on' "$source_dir/README.md" >"$tmp/section"
  awk '/^```fortran$/{on=1; next} /^```$/{on=0} on' "$tmp/section" >"$tmp/plot.f90"
  awk '/^```sh$/{on=1; next} /^```$/{on=0} on' "$tmp/section" >"$tmp/build.sh"
  [ -s "$tmp/plot.f90" ] && [ -s "$tmp/build.sh" ] || { echo "fortran_test: no Fortran example in the README"; exit 1; }
  ln -s "$build_dir" "$tmp/build"
  (cd "$tmp" && env -u LD_LIBRARY_PATH bash -e build.sh && ./plot) >"$tmp/log" 2>&1 ||
    { echo "fortran_test: the README's Fortran example does not work as written:"; cat "$tmp/log"; exit 1; }
  head -c 8 "$tmp/veltra.pdf" | grep -q '%PDF-1.3' || { echo "fortran_test: the README's example wrote no PDF"; exit 1; }
  exit 0
  ;;
missing)
  echo "fortran_test: no Fortran compiler was found (scripts/install-deps.sh installs gfortran)"
  exit 1
  ;;
plot) ;;
*) echo "usage: fortran_test.sh current|plot|missing ..."; exit 2 ;;
esac

lib="$2" object="$3" fortran_plot="$4" c_plot="$5" check_output="$6"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
command -v nm >/dev/null || { echo "fortran_test: nm is missing"; exit 1; }

# Every exported routine: called by the module object (an undefined
# symbol of it) and defined there as the module procedure __veltra_MOD_<name>.
nm -D --defined-only --format=posix "$lib" | awk '{ sub(/@.*/, "", $1); print $1 }' | sort -u >"$tmp/exported"
[ -s "$tmp/exported" ] || { echo "fortran_test: no symbol exported by $lib"; exit 1; }
nm --undefined-only --format=posix "$object" | awk '{ print $1 }' | sort -u >"$tmp/called"
nm --defined-only --format=posix "$object" | awk '$1 ~ /^__veltra_MOD_/ { sub(/^__veltra_MOD_/, "", $1); print $1 }' |
  sort -u >"$tmp/procedures"
not_called="$(comm -23 "$tmp/exported" "$tmp/called")"
no_procedure="$(comm -23 "$tmp/exported" "$tmp/procedures")"
[ -z "$not_called" ] || fail "routines the module never calls: $(echo $not_called)"
[ -z "$no_procedure" ] || fail "routines without a module procedure: $(echo $no_procedure)"

# The same plot from Fortran and from C, in folders of their own (the file
# names are written into the files).
export SOURCE_DATE_EPOCH=1700000000
for program in fortran c; do
  mkdir "$tmp/$program"
  binary="$fortran_plot"
  [ "$program" = c ] && binary="$c_plot"
  (cd "$tmp/$program" && "$binary" >"$tmp/$program.log" 2>&1)
  status=$?
  [ "$status" -eq 0 ] || fail "the $program program failed (status $status): $(tail -n 5 "$tmp/$program.log")"
  grep -qE "Warnings: *[1-9]" "$tmp/$program.log" && fail "the $program program warns: $(cat "$tmp/$program.log")"
  for file in plot.psc plot.pdf; do
    [ -s "$tmp/$program/$file" ] || fail "the $program program wrote no $file"
  done
done
if [ -s "$tmp/fortran/plot.psc" ] && [ -s "$tmp/c/plot.psc" ]; then
  cmp -s "$tmp/fortran/plot.psc" "$tmp/c/plot.psc" ||
    fail "the Fortran program's PostScript differs from the C program's: $(diff "$tmp/fortran/plot.psc" "$tmp/c/plot.psc" | head -n 8)"
fi

# A reader accepts the Fortran program's files.
files=("$tmp/fortran/plot.psc" "$tmp/fortran/plot.pdf")
if [ -x "$check_output" ]; then
  "$check_output" "${files[@]}" || fail "check-output rejects the Fortran program's files"
else
  if command -v gs >/dev/null; then
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage "${files[0]}" >"$tmp/gs.log" 2>&1 ||
      fail "Ghostscript rejects plot.psc: $(head -n 3 "$tmp/gs.log")"
  else
    fail "neither check-output nor gs is there to read plot.psc"
  fi
  if command -v qpdf >/dev/null; then
    qpdf --check "${files[1]}" >"$tmp/qpdf.log" 2>&1 || fail "qpdf rejects plot.pdf: $(tail -n 3 "$tmp/qpdf.log")"
  else
    fail "neither check-output nor qpdf is there to read plot.pdf"
  fi
fi
[ "$failed" -eq 0 ] && echo "fortran_test: $(wc -l <"$tmp/exported") routines called through the module; Fortran and C plots agree"
exit $failed
