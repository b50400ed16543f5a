#!/usr/bin/env bash
# gallery_test.sh GALLERY SOURCE_DIR VELTRA_DEMO
# The batch gallery (build/gallery FOLDER, veltra-demo --batch FOLDER) and
# scripts/gallery.sh report a line per example, at most one line per page
# and a summary, and fail when a page is not written, the folder is
# missing or a reader rejects a file.
set -uo pipefail
# Under the sanitizers: fontconfig's cache (window fonts) lives until the end.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0:suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp"
gallery="$1"
source_dir="$2"
demo="$3"
tmp="$(mktemp -d -t veltra-gallery-test.XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# 1. No folder: one line, a non-zero exit status.
"$gallery" "$tmp/missing" >"$tmp/out" 2>&1
status=$?
[ "$status" -ne 0 ] || fail "a missing folder exits 0"
[ "$(wc -l <"$tmp/out")" -le 1 ] || fail "a missing folder prints $(wc -l <"$tmp/out") lines"
[ ! -e "$tmp/missing" ] || fail "the missing folder was created"

# 2. A whole gallery: a line per example and per group of further pages,
# at most one line per page besides, the summary last.
mkdir "$tmp/pages"
"$gallery" "$tmp/pages" >"$tmp/out" 2>&1 || fail "a good run exits $?"
files=$(ls "$tmp/pages" | grep -vc '^index.html$')
lines=$(wc -l <"$tmp/out")
[ -f "$tmp/pages/index.html" ] || fail "no index.html"
[ "$files" -gt 100 ] || fail "only $files files written"
[ "$lines" -le $((files + 25 + 2)) ] || fail "$lines lines for $files pages"
[ "$(grep -c '^example [ 0-9]*/25 example_[a-z_0-9]* (.*): 14 of 14 files, [0-9]* warnings, [0-9.]* s$' \
  "$tmp/out")" -eq 25 ] || fail "not one progress line for each of the 25 examples"
grep -q '^example  1/25 example_curve (Demo of CURVE): ' "$tmp/out" || fail "no progress line of example 1"
unexpected() { grep -v '^warn \|^gallery: \|^example [ 0-9]*/25 \|^further pages: ' "$1"; }
unexpected "$tmp/out" | head -n 3 | sed 's/^/  unexpected: /'
[ -z "$(unexpected "$tmp/out")" ] || fail "lines other than progress, warnings and the summary"
tail -n 1 "$tmp/out" |
  grep -Eq "^gallery: $files pages, $files files written into .*, [0-9]+ warnings, 0 failures, [0-9.]+ s$" ||
  fail "no summary: $(tail -n 1 "$tmp/out")"

# veltra-demo --batch makes a missing folder (one level) and writes the
# same files.
"$demo" --batch "$tmp/batch" >"$tmp/batch.out" 2>&1 || fail "veltra-demo --batch exits $?"
[ "$(ls "$tmp/batch" | grep -vc '^index.html$')" -eq "$files" ] ||
  fail "veltra-demo --batch wrote $(ls "$tmp/batch" | wc -l) files, the gallery $files"
"$demo" --batch "$tmp/no/such" >"$tmp/out" 2>&1 && fail "--batch into a folder it cannot make exits 0"
grep -q "cannot create the folder $tmp/no/such" "$tmp/out" || fail "no message: $(cat "$tmp/out")"
for bad in "--batch" "--frobnicate" "-v"; do
  "$demo" $bad >"$tmp/out" 2>&1
  [ $? -eq 2 ] || fail "veltra-demo $bad does not exit 2"
  grep -q '^usage: veltra-demo' "$tmp/out" || fail "veltra-demo $bad prints no usage"
done
touch "$tmp/plain-file"
"$demo" --batch "$tmp/plain-file" >"$tmp/out" 2>&1 && fail "--batch into a plain file exits 0"
grep -q "is not a folder" "$tmp/out" || fail "no message for a plain file: $(cat "$tmp/out")"
# Without a display the browser cannot open: a message and status 1.
env -u DISPLAY "$demo" >"$tmp/out" 2>&1 && fail "the browser without a display exits 0"
grep -q -- "--batch FOLDER" "$tmp/out" || fail "no hint at --batch without a display: $(cat "$tmp/out")"
"$demo" --help >"$tmp/out" 2>&1 || fail "--help exits $?"
grep -q -- '--batch FOLDER' "$tmp/out" || fail "--help does not explain --batch"

# 3. A page that cannot be written where it belongs fails the run.
rm "$tmp/pages/example_curve.pdf"
mkdir -p "$tmp/pages/example_curve.pdf/blocked"
"$gallery" "$tmp/pages" >"$tmp/out" 2>&1 && fail "a page not written exits 0"
grep -q "^FAIL $tmp/pages/example_curve.pdf" "$tmp/out" || fail "no FAIL line for the page"
tail -n 1 "$tmp/out" | grep -q ", 1 failures, " || fail "summary: $(tail -n 1 "$tmp/out")"

# An index that cannot be written fails the run as well.
mkdir -p "$tmp/blocked/index.html/x"
"$demo" --batch "$tmp/blocked" >"$tmp/out" 2>&1 && fail "an index not written exits 0"
grep -q "^FAIL $tmp/blocked/index.html: not written" "$tmp/out" || fail "no FAIL line for the index"
tail -n 1 "$tmp/out" | grep -q ", 1 failures, " || fail "summary: $(tail -n 1 "$tmp/out")"

# 4. scripts/gallery.sh: a file a reader rejects fails it, accepted files
# print nothing, the summary counts the failure.
cat >"$tmp/check-output" <<'CHECK'
#!/usr/bin/env bash
status=0
for f in "$@"; do
  case $f in
    --*) ;;
    *example_legend.psc) echo "FAIL $f gs Error: /undefined"; status=1 ;;
    *) echo "ok   $f fake" ;;
  esac
done
exit $status
CHECK
build_dir="$(cd "$(dirname "$gallery")" && pwd)"
VELTRA_BUILD_DIR="$build_dir" VELTRA_CHECK_OUTPUT="$tmp/check-output" \
  bash "$source_dir/scripts/gallery.sh" --no-build "$tmp/script" >"$tmp/out" 2>&1 &&
  fail "gallery.sh exits 0 although a reader rejected a file"
grep -q "^FAIL $tmp/script/example_legend.psc" "$tmp/out" || fail "gallery.sh hides the rejection"
grep -q '^ok ' "$tmp/out" && fail "gallery.sh prints the accepted files"
tail -n 1 "$tmp/out" | grep -Eq '^gallery.sh: [0-9]+ pages, .* 1 failures, [0-9]+ s$' ||
  fail "gallery.sh summary: $(tail -n 1 "$tmp/out")"
[ "$(wc -l <"$tmp/out")" -le $((files + 25 + 3)) ] || fail "gallery.sh prints $(wc -l <"$tmp/out") lines"

exit $failed
