#!/usr/bin/env bash
# The reference manual: one man page and one HTML entry for every routine
# of veltra.h, the man pages clean for mandoc and groff, the HTML pages
# for tidy and xmllint, pictures in the pages, and the generator refusing
# a routine without an entry (one with a callback argument included).
#   manual_test.sh SOURCE_DIR MANUAL_DIR PYTHON
set -uo pipefail
source_dir="$1"; manual="$2"; python="$3"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
need() {
  command -v "$1" >/dev/null && return 0
  if [ "${CI:-}" = "true" ]; then fail "$1 is missing (scripts/install-deps.sh installs $2)"; else echo "SKIP: $1 missing"; fi
  return 1
}

routines=$(grep -o '^VELTRA_API [^(]*(' "$source_dir/include/veltra.h" | sed -E 's/.*[^A-Za-z0-9_]([A-Za-z0-9_]+)\($/\1/' | sort)
count=$(echo "$routines" | wc -l)
[ "$count" -gt 100 ] || fail "only $count routines read from veltra.h"
for r in $routines; do
  [ -f "$manual/man/man3/$r.3" ] || fail "no man page $r.3"
  grep -q "id=\"$r\"" "$manual"/html/*.html || fail "no HTML entry for $r"
  grep -q "href=\"[a-z0-9-]*.html#$r\"" "$manual/html/index.html" || fail "index.html does not list $r"
done
pages=$(ls "$manual"/man/man3/*.3 | wc -l)
[ "$pages" -eq $((count + 1)) ] || fail "$pages man pages for $count routines and veltra.3"

if need mandoc mandoc; then
  mandoc -T lint -W style "$manual"/man/man3/*.3 || fail "mandoc -T lint"
fi
if need groff groff-base; then
  for page in "$manual"/man/man3/*.3; do
    out=$(groff -man -ww -z "$page" 2>&1)
    [ -z "$out" ] || fail "groff: $out"
  done
  text=$(MANWIDTH=80 man -l "$manual/man/man3/curve.3" 2>/dev/null | tr -s " ")
  for want in "void curve(const float* x, const float* y, int n);" "Incorrect level" "Number of points"; do
    grep -qF "$want" <<<"$text" || fail "man curve lacks: $want"
  done
fi
if need tidy tidy; then
  for page in "$manual"/html/*.html; do
    out=$(tidy -e -q "$page" 2>&1)
    [ -z "$out" ] || fail "tidy $page: $out"
  done
fi
if need xmllint libxml2-utils; then
  xmllint --html --noout "$manual"/html/*.html || fail "xmllint --html"
fi
# Every picture a page shows is there, and a PNG.
for img in $(grep -ho 'src="pictures/[a-z_0-9]*.png"' "$manual"/html/*.html | sed 's/src="//; s/"$//' | sort -u); do
  head -c 8 "$manual/html/$img" | od -An -tx1 | grep -q "89 50 4e 47" || fail "$img is not a PNG"
done
[ "$(ls "$manual"/html/pictures/*.png | wc -l)" -ge 10 ] || fail "fewer than 10 pictures"

# A routine added to the header without an entry fails; with an entry
# (a function-pointer argument) it is written, also into the synopsis.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source_dir/docs/manual/routines" "$work/entries"
# The routine opens a group of its own, which has no entry file yet.
sed 's|^/\* ---- Dialogs ---.*|/* ---- Callback samples ------------------------------------------------ */\nVELTRA_API void surfcb(float (*zfun)(float x, float y), int n, const char* opt); /* a surface of a function */\n\n&|' \
  "$source_dir/include/veltra.h" > "$work/veltra.h"
grep -q surfcb "$work/veltra.h" || fail "the test header has no new routine"
out=$("$python" "$source_dir/tools/make_manual.py" --check --header "$work/veltra.h" --entries "$work/entries" 2>&1)
[ $? -ne 0 ] || fail "a routine without an entry was accepted"
grep -q "callback-samples.txt: missing" <<<"$out" || fail "no message naming the missing group file: $out"
printf '# Callback samples\n\n== surfcb\nzfun: the function\nn: number of points\nwarnings: none\n' \
  > "$work/entries/callback-samples.txt"
out=$("$python" "$source_dir/tools/make_manual.py" --check --header "$work/veltra.h" --entries "$work/entries" 2>&1)
[ $? -ne 0 ] || fail "an entry without its argument opt was accepted"
grep -q "no text for the argument 'opt'" <<<"$out" || fail "no message naming the argument: $out"
printf 'opt: the options\nlevel: 3\n' >> "$work/entries/callback-samples.txt"
"$python" "$source_dir/tools/make_manual.py" --header "$work/veltra.h" --entries "$work/entries" \
  --man "$work/man" --html "$work/html" >/dev/null || fail "the complete entry was refused"
grep -q 'float (\*zfun)(float x, float y)' "$work/html/callback-samples.html" || fail "HTML lacks the callback"
if command -v man >/dev/null; then
  MANWIDTH=100 man -l "$work/man/man3/surfcb.3" 2>/dev/null | tr -s " " | grep -qF "void surfcb(float (*zfun)(float x, float y), int n, const char* opt);" \
    || fail "the man page's synopsis lacks the callback"
fi
if command -v mandoc >/dev/null; then
  mandoc -T lint -W style "$work/man/man3/surfcb.3" || fail "mandoc -T lint of the callback's page"
fi

if [ "$failures" -ne 0 ]; then echo "manual: $failures failures"; exit 1; fi
echo "manual: $count routines, $pages man pages, $(ls "$manual"/html/*.html | wc -l) HTML pages checked"
