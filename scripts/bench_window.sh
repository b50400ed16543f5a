#!/usr/bin/env bash
# The 1,000,000-point curve of bench/t1_curve.c in a CONS window on a
# virtual X display, timed until the end-of-page wait begins, beside the
# PNG device at the window's size: wall and CPU seconds, peak memory.
# usage: scripts/bench_window.sh [BUILD_DIR] [N]
set -euo pipefail
build="${1:-build}"
n="${2:-1000000}"
bench="$build/bench/t1_curve"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
tick=$(getconf CLK_TCK)
start=$(date +%s.%N)
"$bench" CONS "$n" >/dev/null &
pid=$!
until id=$(xdotool search --name "^VELTRA 1 / Click MB2" 2>/dev/null | head -n 1) && [ -n "$id" ]; do
  sleep 0.005
done
waiting=$(date +%s.%N)
read -r -a stat < "/proc/$pid/stat"
cpu=$(echo "(${stat[13]} + ${stat[14]}) / $tick" | bc -l)
peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
xdotool mousemove --window "$id" 20 20 click 3
wait "$pid"
printf 'CONS window: wall %.3f s, CPU %.3f s, peak %d MB\n' \
  "$(echo "$waiting - $start" | bc -l)" "$cpu" "$((peak / 1024))"
out=$(mktemp --suffix=.png)
/usr/bin/time -f 'PNG 1272x899: wall %e s, CPU %U+%S s, peak %M KB' "$bench" "$out" "$n" 1272x899 >/dev/null
rm -f "$out"
