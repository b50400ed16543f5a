#!/usr/bin/env bash
# demo_batch_test.sh VELTRA_DEMO CHECK_OUTPUT
# veltra-demo --batch writes the 25 examples on each of the 13 file
# devices of the browser's list (and as SVG), every one of those files is
# accepted by the external readers, and index.html links exactly the files
# that are there, with each example's PNG page as its picture.
set -uo pipefail
# Under the sanitizers: fontconfig's cache (window fonts) lives until the end.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0:suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp"
demo="$1"
checker="$2"
tmp="$(mktemp -d -t veltra-demo-batch.XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }
if [ ! -f "$checker" ]; then
  echo "the output validators ($checker) were not found"
  [ "${CI:-}" = "true" ] && exit 1
  exit 77
fi

out="$tmp/gallery"
"$demo" --batch "$out" >"$tmp/log" 2>&1 || { fail "veltra-demo --batch exits $?"; cat "$tmp/log"; }

# The file endings of the list's devices GKSL CGM HPGL POST PSCL PDF KYOC
# WMF JAVA TIFF PNG PPM IMAG.
endings=(met cgm hpg post.psc psc pdf kyo wmf java tif png ppm img)
# The 25 rows of the example table (the further pages follow it).
examples=$(awk '/example_catalogue\[\] = \{/ {on=1} on && /^};/ {exit} on' "$(dirname "$0")/../demo/catalogue.c" |
  grep -o '"example_[a-z0-9_]*", example_' | sed 's/"\([^"]*\)".*/\1/')
[ "$(wc -w <<<"$examples")" -eq 25 ] || fail "$(wc -w <<<"$examples") examples in the catalogue"
wanted=()
for e in $examples; do
  for x in "${endings[@]}"; do
    f="$out/$e.$x"
    if [ -s "$f" ]; then wanted+=("$f"); else fail "$e.$x not written"; fi
  done
  [ -s "$out/$e.svg" ] || fail "$e.svg not written"
done
[ "${#wanted[@]}" -eq $((25 * 13)) ] || fail "${#wanted[@]} of 25 x 13 files written"

# Every file read by its reader, a few checkers at a time.
printf '%s\0' "${wanted[@]}" | xargs -0 -n 25 -P 4 bash "$checker" --strict >"$tmp/checked" 2>&1
accepted=$(grep -c '^ok ' "$tmp/checked")
grep -v '^ok ' "$tmp/checked" | head -n 20
[ "$accepted" -eq $((25 * 13)) ] || fail "$accepted of $((25 * 13)) files accepted by check-output"
for e in $examples; do
  xmllint --noout "$out/$e.svg" 2>>"$tmp/xml" || fail "xmllint rejects $e.svg"
done

# index.html: each example's card holds its PNG as picture and a link for
# each of the 14 devices; every link and picture names a file that is
# there, and every file is linked.
index="$out/index.html"
[ -s "$index" ] || fail "no index.html"
grep -o '\(href\|src\)="[^"]*"' "$index" | sed 's/^[a-z]*="\(.*\)"$/\1/' | sort -u >"$tmp/linked"
while read -r f; do [ -f "$out/$f" ] || fail "index.html names $f, which is not there"; done <"$tmp/linked"
(cd "$out" && ls | grep -v '^index.html$' | sort) >"$tmp/present"
unlinked=$(comm -23 "$tmp/present" "$tmp/linked")
[ -z "$unlinked" ] || fail "files not linked from index.html: $(head -n 3 <<<"$unlinked")"
for e in $examples; do
  card=$(awk -v id="<figure id=\"$e\">" '$0 == id {on=1} on {print} on && /<\/figure>/ {exit}' "$index")
  grep -q "<img src=\"$e.png\"" <<<"$card" || fail "the card of $e has no picture $e.png"
  [ "$(grep -c "href=\"$e\.[a-z.]*\" title=" <<<"$card")" -eq 14 ] ||
    fail "the card of $e links $(grep -c "href=\"$e\." <<<"$card") files, not 14"
done
grep -q '<b>22\. Instruction Alphabet</b>' "$index" || fail "the title of example 22 is not in the index"
exit $failed
