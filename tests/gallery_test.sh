#!/usr/bin/env bash
# gallery_test.sh GALLERY SOURCE_DIR
# The gallery program and scripts/gallery.sh report at most one line per
# page and a summary, and fail when a page is not written, the folder is
# missing or a reader rejects a file.
set -uo pipefail
gallery="$1"
source_dir="$2"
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

# 2. A whole gallery: at most one line per page, the summary last.
mkdir "$tmp/pages"
"$gallery" "$tmp/pages" >"$tmp/out" 2>&1 || fail "a good run exits $?"
files=$(ls "$tmp/pages" | wc -l)
lines=$(wc -l <"$tmp/out")
[ "$files" -gt 100 ] || fail "only $files files written"
[ "$lines" -le $((files + 1)) ] || fail "$lines lines for $files pages"
grep -v '^warn \|^gallery: ' "$tmp/out" | head -n 3 | sed 's/^/  unexpected: /'
[ -z "$(grep -v '^warn \|^gallery: ' "$tmp/out")" ] || fail "lines other than warnings and the summary"
tail -n 1 "$tmp/out" |
  grep -Eq "^gallery: $files pages, $files files written into .*, [0-9]+ warnings, 0 failures, [0-9.]+ s$" ||
  fail "no summary: $(tail -n 1 "$tmp/out")"

# 3. A page that cannot be written where it belongs fails the run.
rm "$tmp/pages/example_curve.pdf"
mkdir -p "$tmp/pages/example_curve.pdf/blocked"
"$gallery" "$tmp/pages" >"$tmp/out" 2>&1 && fail "a page not written exits 0"
grep -q "^FAIL $tmp/pages/example_curve.pdf" "$tmp/out" || fail "no FAIL line for the page"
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
[ "$(wc -l <"$tmp/out")" -le $((files + 2)) ] || fail "gallery.sh prints $(wc -l <"$tmp/out") lines"

exit $failed
