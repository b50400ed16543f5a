#!/usr/bin/env bash
# gallery.sh [--no-build] [FOLDER]
#
# Installs what is missing, builds the library and the demonstration
# program, and renders every example on every file device and the further
# sample pages into FOLDER (default gallery/) with FOLDER/index.html
# (veltra-demo --batch), then has a real reader check every file. Prints a
# line per example, a line for a page or file with a problem, then one
# summary line; the exit status is 1 when anything failed (a page not
# written, a reader rejecting a file, the build).
#
#   --no-build           use the veltra-demo program already built
#   VELTRA_BUILD_DIR     the build folder (default build)
#   VELTRA_CHECK_OUTPUT  the check-output script (default ../shared/tools/check-output)
#   VELTRA_CHECK_JOBS    how many checkers read files at the same time (default 4)
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
start=$SECONDS
build=1
out=gallery
for arg in "$@"; do
  case $arg in
    --no-build) build=0 ;;
    -*) echo "usage: scripts/gallery.sh [--no-build] [FOLDER]" >&2; exit 2 ;;
    *) out=$arg ;;
  esac
done
build_dir="${VELTRA_BUILD_DIR:-build}"
log="$(mktemp -t veltra-gallery.XXXXXX)"
trap 'rm -f "$log"' EXIT

if [ "$build" -eq 1 ]; then
  if ! { bash scripts/install-deps.sh &&
         cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release &&
         cmake --build "$build_dir" -j"$(nproc)"; } >"$log" 2>&1; then
    tail -n 30 "$log"
    echo "gallery.sh: installing or building failed"
    exit 1
  fi
fi

mkdir -p "$out"
rendered=0
"$build_dir/veltra-demo" --batch "$out" >"$log" 2>&1 || rendered=$?
# The gallery's own lines: one per page with a problem, then its summary.
grep -v '^gallery: ' "$log"
summary="$(grep '^gallery: ' "$log" | tail -n 1)"
pages=$(sed -n 's/^gallery: \([0-9]*\) pages, \([0-9]*\) files.* \([0-9]*\) warnings, \([0-9]*\) failures.*/\1 \2 \3 \4/p' <<<"$summary")
read -r n_pages n_files n_warnings n_failures <<<"${pages:-0 0 0 0}"
if [ -z "$pages" ]; then
  cat "$log"
  n_failures=1
fi

checker="${VELTRA_CHECK_OUTPUT:-}"
if [ -z "$checker" ]; then
  for c in "$here/../shared/tools/check-output" "$here/../../shared/tools/check-output"; do
    if [ -f "$c" ]; then checker="$c"; break; fi
  done
fi
shopt -s nullglob
files=()
svgs=()
for f in "$out"/*; do
  case $f in *.svg) svgs+=("$f") ;; */index.html) ;; *) files+=("$f") ;; esac
done
checked=0
rejected=0
# The SVG pages: well-formed XML (xmllint) that rsvg-convert renders
# without a message.
for f in "${svgs[@]}"; do
  if xmllint --noout "$f" >"$log" 2>&1 && rsvg-convert "$f" 2>>"$log" >/dev/null &&
     [ ! -s "$log" ]; then
    checked=$((checked + 1))
  else
    rejected=$((rejected + 1))
    echo "FAIL $f xmllint/rsvg-convert $(head -n 1 "$log")"
  fi
done
if [ -n "$checker" ] && [ "${#files[@]}" -gt 0 ]; then
  # --strict: a file that no reader could open counts as rejected. The
  # files are read in groups by a few checkers at a time.
  printf '%s\0' "${files[@]}" |
    xargs -0 -n 25 -P "${VELTRA_CHECK_JOBS:-4}" bash "$checker" --strict >"$log" 2>&1
  checked=$((checked + $(grep -c '^ok ' "$log")))
  rejected=$((rejected + $(grep -vc '^ok ' "$log")))
  grep -v '^ok ' "$log"
elif [ "${#files[@]}" -gt 0 ]; then
  echo "gallery.sh: check-output not found; only the PostScript pages are read (Ghostscript)"
  for f in "$out"/*.psc; do
    if gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage "$f" >"$log" 2>&1; then
      checked=$((checked + 1))
    else
      rejected=$((rejected + 1))
      echo "FAIL $f gs $(head -n 1 "$log")"
    fi
  done
fi

failures=$((n_failures + rejected))
[ "$rendered" -ne 0 ] && [ "$failures" -eq 0 ] && failures=1
echo "gallery.sh: $n_pages pages, $n_files files in $out/ (index: $out/index.html), $n_warnings warnings, $checked files" \
  "accepted by the readers, $failures failures, $((SECONDS - start)) s"
[ "$failures" -eq 0 ]
