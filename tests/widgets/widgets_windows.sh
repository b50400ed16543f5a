#!/usr/bin/env bash
# The widget toolkit in real windows: runs the probe's dialogs under a
# virtual X server of each screen size, clicks and types with xdotool, and
# checks what the callbacks and queries report. Screenshots of every
# dialog are left in SHOTS (to be looked at).
# Usage: widgets_windows.sh PROBE SHOTS
set -euo pipefail
probe="$1"
shots="$2"

if [ -z "${WIDGETS_SCREEN:-}" ]; then
  missing=""
  for tool in xvfb-run xauth xdotool xwd xwdtopnm pnmtopng; do
    command -v "$tool" >/dev/null || missing+=" $tool"
  done
  if [ -n "$missing" ]; then
    echo "widgets_windows: missing$missing (Debian: xvfb xauth xdotool x11-apps netpbm)" >&2
    [ "${CI:-}" = "true" ] && exit 1
    exit 77
  fi
  mkdir -p "$shots"
  for screen in 1024x768x24 1920x1080x24; do
    echo "== screen $screen"
    WIDGETS_SCREEN="$screen" xvfb-run -a -s "-screen 0 $screen" bash "$0" "$probe" "$shots"
  done
  exit 0
fi

size="${WIDGETS_SCREEN%x*}"
work="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
log="$work/log"
unset VELTRA_HEADLESS
# Under the sanitizers: fontconfig's cache is no leak of ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp"

fail() {
  echo "FAIL ($size): $*" >&2
  echo "--- probe output:" >&2
  cat "$log" >&2
  exit 1
}

start() {
  : > "$log"
  "$probe" "$@" > "$log" 2> "$work/err" &
  pid=$!
}

# Waits until the probe printed a line matching the pattern.
wait_for() {
  for _ in $(seq 1 150); do
    grep -q -- "$1" "$log" && return 0
    kill -0 "$pid" 2>/dev/null || { grep -q -- "$1" "$log" && return 0; fail "probe ended before '$1'"; }
    sleep 0.1
  done
  fail "no '$1' within 15 s"
}

expect_line() { wait_for "^$1\$"; }

# Waits for the probe to end with status 0.
expect_exit() {
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "probe ended with status $status"
}

# The layout of widget ID: "x y w h".
rect_of() { awk -v id="$1" '$1 == "rect" && $2 == id { r = $4 " " $5 " " $6 " " $7 } END { print r }' "$log"; }
xid_of() { awk -v id="$1" '$1 == "window" && $2 == id { x = $3 } END { print x }' "$log"; }
top_of() { awk -v id="$1" '$1 == "window" && $2 == id { t = $4 } END { print t }' "$log"; }

# Clicks widget ID of main window MAIN at (dx, dy) from its corner;
# a negative dx counts from the right edge.
click() {
  local main="$1" id="$2" dx="$3" dy="$4" x y w h
  read -r x y w h <<< "$(rect_of "$id")"
  [ -n "$x" ] || fail "no rectangle of widget $id"
  [ "$dx" -lt 0 ] && dx=$((w + dx))
  xdotool mousemove --window "$(xid_of "$main")" $((x + dx)) $((y + $(top_of "$main") + dy)) click 1
  sleep 0.2
}

# The window whose title is the name (the ready-made dialogs and boxes).
window_named() {
  for _ in $(seq 1 50); do
    local w
    w="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1)" || true
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  fail "no window named '$1'"
}

keys() { xdotool key --delay 60 "$@"; sleep 0.2; }
typing() { xdotool type --delay 20 "$1"; sleep 0.2; }
shot() { sleep 0.4; xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$shots/$1-$size.png"; }

# The example browser: ids 1 main, 2 and 3 the columns, 4 label, 5 the
# examples, 6 label, 7 the devices, 8 Plot, 9 Quit.
start browser
wait_for "^ready 1"
shot browser
click 1 5 30 8
keys Down Down
click 1 7 30 8
keys Down Down Down
click 1 8 20 10
expect_line "plot 1 example=3 device=4 keyword='CGM '"
keys alt+h
sleep 0.3
[ "$(xdotool search --onlyvisible --name '^VELTRA Examples$' | wc -l)" -ge 2 ] ||
  fail "no help box over the browser"
shot browser-help
keys Return
click 1 9 20 10
expect_line "wgfin returned"
expect_exit

# Controls: 2 text, 3 and 4 labelled text, 5 check box, 6-8 the box,
# 9 title, 10 scale, 11 its value, 12 drop-down list, 13 button with data, 14 OK.
start controls
wait_for "^ready 1"
click 1 2 10 10
keys ctrl+a
typing "hello widgets"
# Tab goes from the text field to the labelled one.
keys Tab
typing "$(printf 'x%.0s' $(seq 1 200))"
click 1 5 8 8
expect_line "check 1"
click 1 8 8 8
expect_line "box 8 3"
click 1 10 -6 6
expect_line "scale 5.1"
click 1 12 20 10
keys Down Return
expect_line "drop 2"
click 1 13 20 10
expect_line "data 13 tag"
shot controls
click 1 14 20 10
expect_line "text 'hello widgets' 13"
expect_line "labelled '$(printf 'x%.0s' $(seq 1 132))'"
expect_line "values check=1 box=3 drop=2"
expect_exit

# A nested dialog from a callback: 2 opens it, 3 the outer list; inside,
# 4 main, 5 label, 6 its list, 7 OK.
start nested
wait_for "^ready 1"
click 1 2 20 10
wait_for "^ready 2"
shot nested
click 4 6 30 8
keys Down
click 4 7 20 10
expect_line "inner returned 2"
click 1 3 30 8
keys Down Down
keys alt+e o
expect_line "outer returned 3"
expect_exit

# send_mouse_click from a callback ends a screen plot's wait for its click:
# 2 starts the plot, 3 releases it, 4 OK.
start release
wait_for "^ready 1"
click 1 2 20 10
wait_for "^plot waits"
sleep 0.5
xdotool windowraise "$(xid_of 1)"
sleep 0.3
shot release
click 1 3 20 10
expect_line "release pressed"
expect_line "plot returned"
# The plot waited until the release, not less.
[ "$(grep -n -e '^release pressed$' -e '^plot returned$' "$log" | cut -d: -f2 | tr '\n' ,)" = \
  "release pressed,plot returned," ] || fail "the plot did not wait for the release"
click 1 4 20 10
expect_line "wgfin returned"
expect_exit

# The ready-made dialogs, each answered from the keyboard.
touch "$work/probe.dat" "$work/other.dat"
start dialogs "$work/probe.dat"
wait_for "^ready msg"
window_named "Dialog test" > /dev/null
shot dwgmsg
keys Return
expect_line "msg done"
wait_for "^ready but"
window_named "Dialog test" > /dev/null
shot dwgbut
keys Return
expect_line "but 0"
wait_for "^ready lis"
window_named "Dialog test" > /dev/null
shot dwglis
keys Down Down Return
expect_line "lis 3"
wait_for "^ready txt"
window_named "Dialog test" > /dev/null
keys ctrl+a
typing "Ada"
shot dwgtxt
keys Return
expect_line "txt 'Ada'"
wait_for "^ready fil"
window_named "Open a file" > /dev/null
sleep 1
shot dwgfil
keys Return
expect_line "fil '$work/probe.dat'"
wait_for "^ready cancel"
window_named "Open a file" > /dev/null
sleep 1
keys Escape
expect_line "cancel '$work/other.dat'"
expect_exit
echo "ok ($size)"
