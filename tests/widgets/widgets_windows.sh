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
  for tool in xvfb-run xauth xdotool xwd xwdtopnm pnmtopng python3; do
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
# Under the sanitizers: fontconfig's lifetime memory is no leak of ours.
case "${LSAN_OPTIONS:-}" in
  *suppressions=*) ;;
  *) export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")/.." && pwd)/lsan.supp" ;;
esac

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
# The window has the model's outer size less the frames (4) and the
# caption (20) that a window manager adds around the client area.
read -r _ _ outer_w outer_h <<< "$(rect_of 1)"
shown="$(xdotool getwindowgeometry "$(xid_of 1)" | awk '/Geometry/ { print $2 }')"
[ "$shown" = "$((outer_w - 8))x$((outer_h - 28))" ] ||
  fail "window $shown, the layout says ${outer_w}x${outer_h} outside"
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
# 9 title, 10 scale, 11 its value, 12 drop-down list, 13 button with data,
# 14 OK, 15 a file field (its entry under "File", after "Exit" and "Help").
touch "$work/probe.dat" "$work/other.dat"
start controls "$work/other.dat"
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
keys alt+e Right Right Down Return
chooser="$(window_named "Open data")"
sleep 1
shot wgfil
# The chooser opens in the field's folder with other.dat chosen; a double
# click on the row below ("../", other.dat, probe.dat) takes probe.dat.
xdotool mousemove --window "$chooser" 40 93 click --repeat 2 --delay 80 1
sleep 0.3
click 1 14 20 10
expect_line "file '$work/probe.dat'"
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

# A screen plot into a draw widget: 2 the area, 3 Plot, 4 OK. The plot
# returns without a click and opens no window of its own; the area shows
# the black page with the axis system and the red curve inside its frame.
start draw
wait_for "^ready 1"
click 1 3 20 10
expect_line "plot returned"
sleep 0.5
[ -z "$(xdotool search --onlyvisible --name '^VELTRA 1' 2>/dev/null)" ] ||
  fail "the plot opened a window of its own"
shot draw-widget
read -r ax ay aw ah <<< "$(rect_of 2)"
xwd -id "$(xid_of 1)" -silent | xwdtopnm 2>/dev/null > "$work/draw.ppm"
verdict="$(python3 - "$work/draw.ppm" "$ax" "$((ay + $(top_of 1)))" "$aw" "$ah" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace(): pos += 1
    end = pos
    while not data[end:end + 1].isspace(): end += 1
    fields.append(data[pos:end]); pos = end
pos += 1
width = int(fields[1])
x0, y0, w, h = (int(v) for v in sys.argv[2:6])
def pixel(x, y):
    i = pos + 3 * (y * width + x)
    return tuple(data[i:i + 3])
# Inside the frame (2 pixels): black page, red curve, white axes.
inside = [pixel(x, y) for y in range(y0 + 4, y0 + h - 4) for x in range(x0 + 4, x0 + w - 4)]
black = sum(p == (0, 0, 0) for p in inside)
red = sum(p[0] > 200 and p[1] < 60 and p[2] < 60 for p in inside)
white = sum(min(p) > 200 for p in inside)
print("ok" if black > len(inside) // 2 and red > 50 and white > 50 else
      "black %d red %d white %d of %d" % (black, red, white, len(inside)))
PY
)"
[ "$verdict" = ok ] || fail "draw widget: $verdict"
click 1 4 20 10
expect_line "wgfin returned"
expect_exit

# The ready-made dialogs, each answered from the keyboard.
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
