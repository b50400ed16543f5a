#!/usr/bin/env bash
# T7: the Delaunay triangulation of 100,000 and 1,000,000 random points by
# triang (build/bench/t7_triang) and by qdelaunay of Debian's qhull-bin, in
# the same run, on every core and pinned to one (taskset -c 0). Both read
# the same text file of points and write the triangles as text; our
# program is also timed on points it makes itself (the triangulation
# alone, no parsing). Prints median wall time, CPU time and peak memory per
# program (measure.py of the peers' runner) and checks that both programs
# found the same triangles.
#
# usage: bench/triang_compare.sh [--runs 5] [--peers DIR] [--out DIR] [--cores all,1]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=5
peers="$here/../shared/bench-peers"
out=/tmp/veltra-bench-t7
cores="all,1"
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --peers) peers="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --cores) cores="$2"; shift 2 ;;
    *) echo "usage: $0 [--runs 5] [--peers DIR] [--out DIR] [--cores all,1]" >&2; exit 2 ;;
  esac
done
measure="$peers/measure.py"
[ -f "$measure" ] || { echo "triang_compare: measure.py is missing: $measure" >&2; exit 1; }
command -v qdelaunay >/dev/null || { echo "triang_compare: qdelaunay is missing (apt-get install qhull-bin)" >&2; exit 1; }
mkdir -p "$out"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build" -j 4 --target t7_triang >/dev/null
ours="$here/build/bench/t7_triang"

# One line of the table from measure.py's JSON.
row() {
  python3 -c '
import json, sys
m = json.loads(sys.stdin.read() or "null")
case, who = sys.argv[1], sys.argv[2]
if not m or m.get("timed_out") or m.get("rc") != [0]:
    print(f"{case:<10} {who:<14} (failed)")
else:
    wall, low, cpu, peak = m["wall"], m["wall_min"], m["cpu"], m["peak_kib"] / 1024
    print(f"{case:<10} {who:<14} {wall:>9.3f} {low:>8.3f} {cpu:>8.3f} {peak:>9.1f}")' "$1" "$2"
}

# The triangles of a facet list as sorted lines of sorted point numbers.
normalised() {
  tail -n +2 "$1" | awk '{ a = $1; b = $2; c = $3
    if (a > b) { t = a; a = b; b = t } if (b > c) { t = b; b = c; c = t } if (a > b) { t = a; a = b; b = t }
    print a, b, c }' | LC_ALL=C sort
}

for n in 100000 1000000; do
  "$ours" --points "$n" "$out/points-$n.txt"
done
for setting in ${cores//,/ }; do
  case "$setting" in
    all) pin=(); echo "== every core" ;;
    1) pin=(taskset -c 0); echo "== one core (taskset -c 0)" ;;
    *) echo "triang_compare: --cores takes all and 1" >&2; exit 2 ;;
  esac
  printf '%-10s %-14s %9s %8s %8s %9s\n' case program "median s" "min s" "cpu s" "peak MiB"
  for n in 100000 1000000; do
    case_id="t7-$((n / 1000))k"
    [ "$n" -ge 1000000 ] && case_id="t7-$((n / 1000000))m"
    points="$out/points-$n.txt"
    python3 "$measure" --runs "$runs" --warmup 1 -- "${pin[@]}" "$ours" "$out/veltra-$n.txt" "$points" |
      row "$case_id" "veltra (file)"
    python3 "$measure" --runs "$runs" --warmup 1 -- "${pin[@]}" "$ours" "$out/veltra-gen-$n.txt" "$n" |
      row "$case_id" "veltra (alone)"
    python3 "$measure" --runs "$runs" --warmup 1 -- "${pin[@]}" qdelaunay Qt i TI "$points" TO "$out/qhull-$n.txt" |
      row "$case_id" "qdelaunay"
  done
done
for n in 100000 1000000; do
  if cmp -s <(normalised "$out/veltra-$n.txt") <(normalised "$out/qhull-$n.txt"); then
    echo "$n points: the same triangles as qdelaunay"
  else
    echo "$n points: the triangles differ from qdelaunay's"
  fi
done
