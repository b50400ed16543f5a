#!/usr/bin/env bash
# Dialogs and screen plots when the program or the X server misbehaves:
# a queued button press whose callback makes a whole plot run while a
# screen plot opens its window, a dialog font of a height no font has,
# and the X server going away while the library waits in wgfin, dwgmsg
# or a screen plot's velfin. Each needs a virtual X server of its own.
# Usage: display_faults.sh PROBE [PART...]  (parts: deferred big_font lost)
set -euo pipefail
probe="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
shift
parts="${*:-deferred big_font lost}"

missing=""
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || missing+=" $tool"
done
if [ -n "$missing" ]; then
  echo "display_faults: missing$missing (Debian: xvfb xdotool)" >&2
  [ "${CI:-}" = "true" ] && exit 1
  exit 77
fi

work="$(mktemp -d)"
pid="" xpid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
log="$work/log"
unset VELTRA_HEADLESS
case "${LSAN_OPTIONS:-}" in
  *suppressions=*) ;;
  *) export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/../lsan.supp" ;;
esac

fail() {
  echo "FAIL: $*" >&2
  echo "--- probe output:" >&2
  cat "$log" "$work/err" >&2 2>/dev/null || true
  exit 1
}

# A virtual X server of its own, on the first free display.
start_server() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" > /dev/null 2> "$work/xvfb.log" &
  xpid=$!
  for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n 1 "$work/display")"
}

stop_server() {
  kill "$xpid" 2>/dev/null || true
  wait "$xpid" 2>/dev/null || true
  xpid=""
}

start() {
  : > "$log"
  "$probe" "$@" > "$log" 2> "$work/err" &
  pid=$!
}

wait_for() {
  for _ in $(seq 1 150); do
    grep -q -- "$1" "$log" && return 0
    kill -0 "$pid" 2>/dev/null || { grep -q -- "$1" "$log" && return 0; fail "probe ended before '$1'"; }
    sleep 0.1
  done
  fail "no '$1' within 15 s"
}

expect_exit() {
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "probe ended with status $status"
}

window_named() {
  for _ in $(seq 1 100); do
    local w
    w="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1)" || true
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  fail "no window named '$1'"
}

# The line number of the first line that is exactly the text, or 0.
line_of() { grep -n -x -F -m 1 -- "$1" "$log" | cut -d: -f1 || echo 0; }

rect_of() { awk -v id="$1" '$1 == "rect" && $2 == id { print $4, $5, $6, $7 }' "$log"; }

# Clicks widget ID of the dialog shown last (its window line: "window 1 XID TOP").
click() {
  local x y w h xid top
  read -r x y w h <<< "$(rect_of "$1" | tail -n 1)"
  read -r xid top <<< "$(awk '$1 == "window" { x = $3; t = $4 } END { print x, t }' "$log")"
  [ -n "$x" ] && [ -n "$xid" ] || fail "no rectangle of widget $1"
  xdotool mousemove --window "$xid" $((x + 10)) $((y + top + h / 2)) click 1
}

is_pdf() { [ "$(head -c 5 "$1")" = "%PDF-" ] && tail -c 7 "$1" | grep -q '%%EOF'; }

# A press of a dialog's button queued before a screen plot's velini: its
# callback, a whole PDF run, runs in wgfin's loop after the screen plot,
# never inside velini's window set-up.
part_deferred() {
start_server
start deferred
wait_for "^plot waits"
xdotool mousemove --window "$(window_named '^VELTRA 1 / Click')" 30 30 click 3
wait_for "^plot returned"
wait_for "^callback done"
[ "$(line_of 'velini returned at level 1')" -gt 0 ] || fail "velini did not return at level 1"
[ "$(line_of 'callback at level 0')" -gt "$(line_of 'plot returned')" ] ||
  fail "the callback ran before the screen plot ended"
is_pdf callback.pdf || fail "the callback's PDF file is missing"
click 3
wait_for "^wgfin returned"
expect_exit
stop_server
}

# swgfnt with a height no font has: the toolkit's message box, then the
# dialog in the standard font, laid out as the one before.
part_big_font() {
start_server
start big_font
wait_for "^ready 1"
before="$(rect_of 2)"
click 3
wait_for "^wgfin returned"
# The message box of SWGFNT (">>>> Font cannot be loaded").
box="$(window_named '^SWGFNT$')"
xdotool mousemove --window "$box" 10 10 click 1 key Return
wait_for "^swgfnt returned"
for _ in $(seq 1 50); do [ "$(grep -c '^ready 1' "$log")" -ge 2 ] && break; sleep 0.1; done
[ "$(grep -c '^ready 1' "$log")" -ge 2 ] || fail "no second dialog"
after="$(rect_of 2 | tail -n 1)"
[ "$before" = "$after" ] || fail "label at $after, in the standard font at $before"
click 3
expect_exit
[ "$(grep -c '^wgfin returned' "$log")" -eq 2 ] || fail "the second dialog did not end"
stop_server
}

# The X server ends while the probe waits: the wait returns with a
# warning, the dialogs and screen plots after it warn and show nothing, a
# PDF file is still written, and the program ends normally.
part_lost() {
lost="The window system's display is lost; windows and dialogs are not shown"
for how in wgfin dwgmsg velfin; do
  rm -f after.pdf
  start_server
  start lost "$how"
  wait_for "^ready"
  case "$how" in
    velfin) window_named '^VELTRA 1 / Click' > /dev/null ;;
    *) window_named '^Lost$' > /dev/null ;;
  esac
  sleep 0.3
  stop_server
  expect_exit
  for line in " <<<< Warning 101: $lost in $how!" "wait returned" \
              " <<<< Warning 101: $lost in dwgmsg!" " <<<< Warning 101: $lost in wgfin!" \
              "later dialog returned" " <<<< Warning 101: $lost in velini!" "later plot returned" \
              "done"; do
    grep -q -x -F -- "$line" "$log" || fail "$how: no line '$line'"
  done
  [ "$(line_of " <<<< Warning 101: $lost in $how!")" -lt "$(line_of 'wait returned')" ] ||
    fail "$how: the warning came after the wait"
  is_pdf after.pdf || fail "$how: no PDF file after the display went"
done
}

for part in $parts; do
  "part_$part"
  echo "ok $part"
done
