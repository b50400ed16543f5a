#!/usr/bin/env bash
# demo_window_test.sh VELTRA_DEMO [SHOTS]
# The example browser in real windows under a virtual X server, driven
# with xdotool: it opens; an example and "PNG" are chosen and Plot writes
# the same PNG file as the batch gallery; on "CONS" Plot opens a plot
# window, Plot is ignored while it waits, a right-button release closes
# it and the browser plots again; example 25 asks for its colour table in
# a dialog of its own; Quit ends the program with status 0.
# The lists are found by their highlighted first rows in a screenshot
# (the layout's pixel sizes come from the fonts). With SHOTS, the browser's
# picture is left there as browser.png.
set -uo pipefail
# Under the sanitizers: fontconfig's cache (window fonts) lives until the end.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0:suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp"
demo="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
shots="${2:-}"

if [ -z "${DEMO_IN_XVFB:-}" ]; then
  missing=""
  for tool in xvfb-run xauth xdotool xwd xwdtopnm pnmtopng python3; do
    command -v "$tool" >/dev/null || missing+=" $tool"
  done
  if [ -n "$missing" ]; then
    echo "demo_window_test: missing$missing (Debian: xvfb xauth xdotool x11-apps netpbm)"
    [ "${CI:-}" = "true" ] && exit 1
    exit 77
  fi
  DEMO_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

unset VELTRA_HEADLESS
export SOURCE_DATE_EPOCH=1800000000
work="$(mktemp -d -t veltra-demo-window.XXXXXX)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*"
  echo "--- veltra-demo printed:"
  cat "$work/log"
  exit 1
}
cd "$work"

keys() { xdotool key --delay 40 "$@"; sleep 0.3; }
window_named() {
  for _ in $(seq 1 100); do
    local w
    w="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1)" || true
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
wait_for_file() {
  for _ in $(seq 1 100); do [ -s "$1" ] && return 0; sleep 0.1; done
  return 1
}
# The centres of the highlighted rows (the lists' selections) in the
# window, left list first: "x y" per line.
selected_rows() {
  xwd -id "$1" -silent | xwdtopnm 2>/dev/null | python3 -c '
import sys
data = sys.stdin.buffer.read()
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace(): at += 1
    end = at
    while not data[end:end + 1].isspace(): end += 1
    fields.append(data[at:end]); at = end
width, height = int(fields[1]), int(fields[2])
pixels = data[at + 1:]
boxes = {}
for y in range(height):
    row = pixels[3 * width * y:3 * width * (y + 1)]
    for x in range(width):
        if row[3 * x:3 * x + 3] == b"\x00\x00\x80":
            side = 0 if x < width // 2 else 1
            b = boxes.setdefault(side, [x, y, x, y])
            b[0], b[1], b[2], b[3] = min(b[0], x), min(b[1], y), max(b[2], x), max(b[3], y)
for side in sorted(boxes):
    b = boxes[side]
    print((b[0] + b[2]) // 2, (b[1] + b[3]) // 2)
'
}

# The reference page: example 3 as the batch writes it.
"$demo" --batch "$work/batch" >/dev/null 2>&1 || fail "veltra-demo --batch failed"

"$demo" >"$work/log" 2>&1 &
pid=$!
browser="$(window_named '^VELTRA Examples$')" || fail "the browser did not open"
sleep 0.5
mapfile -t rows < <(selected_rows "$browser")
[ "${#rows[@]}" -eq 2 ] || fail "not two lists with a selected first row: ${rows[*]}"
read -r ex_x ex_y <<<"${rows[0]}"
read -r dev_x dev_y <<<"${rows[1]}"
[ -n "$shots" ] && xwd -id "$browser" -silent | xwdtopnm 2>/dev/null | pnmtopng >"$shots/browser.png"

# Example 3 on PNG (entry 13), then Tab to Plot and Return.
xdotool mousemove --window "$browser" "$ex_x" "$ex_y" click 1
keys Down Down
xdotool mousemove --window "$browser" "$dev_x" "$dev_y" click 1
keys $(printf 'Down %.0s' $(seq 1 12))
keys Tab Return
wait_for_file "$work/veltra.png" || fail "Plot on PNG wrote no veltra.png"
sleep 0.3
cmp -s "$work/veltra.png" "$work/batch/example_log_axes.png" ||
  fail "the browser's PNG is not example 3 as the batch writes it"

# Back to CONS (entry 1; a click into the scrolled list, then Up to the
# top): the plot window opens and waits.
xdotool mousemove --window "$browser" "$dev_x" "$dev_y" click 1
keys $(printf 'Up %.0s' $(seq 1 14)) Tab Return
plot_window="$(window_named '^VELTRA 1')" || fail "Plot on CONS opened no window"
sleep 0.5
# Plot again while the window waits: nothing happens.
xdotool key --window "$browser" Return
sleep 0.5
[ "$(xdotool search --onlyvisible --name '^VELTRA 1' | wc -l)" -eq 1 ] || fail "a second plot window"
grep -q 'Fileformat: CONS' "$work/log" && fail "the screen plot ended before its click"
grep -q '<<<< Warning' "$work/log" && fail "Plot during the screen plot reached the library"
# A right-button release over the plot window ends the plot run.
xdotool mousemove --window "$plot_window" 300 200 click 3
for _ in $(seq 1 50); do grep -q 'Fileformat: CONS' "$work/log" && break; sleep 0.1; done
grep -q 'Fileformat: CONS' "$work/log" || fail "the right-button release did not end the screen plot"
[ "$(grep -c 'END OF VELTRA' "$work/log")" -eq 2 ] || fail "not two plot runs: $(grep -c 'END OF VELTRA' "$work/log")"
for _ in $(seq 1 50); do
  [ -z "$(xdotool search --onlyvisible --name '^VELTRA 1' 2>/dev/null)" ] && break
  sleep 0.1
done
[ -z "$(xdotool search --onlyvisible --name '^VELTRA 1' 2>/dev/null)" ] || fail "the plot window stays open"
sleep 0.5

# The browser works again: PNG once more.
xdotool mousemove --window "$browser" "$dev_x" "$dev_y" click 1
keys $(printf 'Down %.0s' $(seq 1 12)) Tab Return
wait_for_file "$work/veltra_1.png" || fail "after the screen plot, Plot on PNG wrote no veltra_1.png"

# Example 25 on PNG: its own dialog opens over the browser with RAINBOW
# chosen; GREY and OK give a page unlike the batch's RAINBOW page.
xdotool mousemove --window "$browser" "$ex_x" "$ex_y" click 1
keys $(printf 'Down %.0s' $(seq 1 24))
xdotool mousemove --window "$browser" "$dev_x" "$dev_y" click 1
keys $(printf 'Up %.0s' $(seq 1 14)) $(printf 'Down %.0s' $(seq 1 12)) Tab Return
nested=""
for _ in $(seq 1 50); do
  nested="$(xdotool search --onlyvisible --name '^VELTRA Examples$' | grep -vx "$browser" | tail -1)"
  [ -n "$nested" ] && break
  sleep 0.1
done
[ -n "$nested" ] || fail "example 25 opened no dialog"
sleep 0.5
mapfile -t table_rows < <(selected_rows "$nested")
# (one list across the window: its selected row may count as two halves)
[ "${#table_rows[@]}" -ge 1 ] || fail "the colour-table dialog has no selected row"
read -r table_x table_y <<<"${table_rows[0]}"
xdotool mousemove --window "$nested" "$table_x" "$table_y" click 1
keys Down Down Tab Return
wait_for_file "$work/veltra_2.png" || fail "example 25 wrote no veltra_2.png after its dialog"
sleep 0.3
cmp -s "$work/veltra_2.png" "$work/batch/example_colour_tables.png" &&
  fail "example 25 drew the RAINBOW table although GREY was chosen"

# Exit, Quit from the menu bar ends the program with status 0.
keys alt+e q
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Quit did not end the program"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "veltra-demo ended with status $status"
echo "demo_window_test: ok"
