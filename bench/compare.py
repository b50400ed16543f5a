#!/usr/bin/env python3
"""Runs the T1 and T6 benchmark cases for VELTRA and for the peers on this
machine, side by side, and prints one table: median, min and max wall time,
peak memory and output size per program, and our time over the fastest
peer's time per case.

usage: bench/compare.py [--runs 5] [--peers DIR] [--out DIR] [--only REGEX]

Our programs come from build/bench/ (built in Release by this script). The peer
programs are built by the peers' own runner (run-all.sh in DIR, default
../shared/bench-peers) into --out (default /tmp/veltra-bench); install the
peers once with `run-all.sh --install`. Cases whose peer programs are
missing are measured for VELTRA alone.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# id, our arguments (output relative to the case folder), peer argument form
CASES = [
    ("t1-1m-ps", ["t1_curve", "{out}.ps", "1000000"], ["t1_curve", "{out}.ps", "1000000", "853x603"]),
    ("t1-1m-pdf", ["t1_curve", "{out}.pdf", "1000000"], ["t1_curve", "{out}.pdf", "1000000", "853x603"]),
    ("t1-1m-png", ["t1_curve", "{out}.png", "1000000", "853x603"],
     ["t1_curve", "{out}.png", "1000000", "853x603"]),
    ("t1-1m-pngxl", ["t1_curve", "{out}.png", "1000000", "3508x2480"],
     ["t1_curve", "{out}.png", "1000000", "3508x2480"]),
    ("t1-10m-ps", ["t1_curve", "{out}.ps", "10000000"], ["t1_curve", "{out}.ps", "10000000", "853x603"]),
    ("t1-10m-png", ["t1_curve", "{out}.png", "10000000", "853x603"],
     ["t1_curve", "{out}.png", "10000000", "853x603"]),
    ("t6-100", ["t6_small", "{dir}", "100"], ["t6_small", "{dir}", "100"]),
    ("t6-1", ["t6_small", "{dir}", "1"], ["t6_small", "{dir}", "1"]),
]
PEERS = ["plplot", "cairo"]


def measure(measure_py, command, runs):
    result = subprocess.run([sys.executable, measure_py, "--runs", str(runs), "--warmup", "1", "--"] + command,
                            capture_output=True, text=True)
    try:
        return json.loads(result.stdout)
    except json.JSONDecodeError:
        return None


def figure(m, key):
    if not m:
        return None, None, None
    return m.get(key), m.get(key + "_min"), m.get(key + "_max")


def output_size(path):
    if os.path.isdir(path):
        return sum(os.path.getsize(os.path.join(path, f)) for f in os.listdir(path))
    return os.path.getsize(path) if os.path.exists(path) else 0


def command_for(form, binary, out):
    folder = out + "-dir"
    os.makedirs(folder, exist_ok=True)
    return [binary] + [a.format(out=out, dir=folder) for a in form[1:]], (folder if "{dir}" in " ".join(form) else None)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--peers", default=os.path.join(ROOT, "..", "shared", "bench-peers"))
    parser.add_argument("--out", default="/tmp/veltra-bench")
    parser.add_argument("--only", default="")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    build = os.path.join(ROOT, "build")
    subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "-j", str(os.cpu_count() or 2), "--target", "t1_curve",
                    "t6_small"], check=True, stdout=subprocess.DEVNULL)
    measure_py = os.path.join(args.peers, "measure.py")
    runner = os.path.join(args.peers, "run-all.sh")
    peer_bin = os.path.join(args.out, "peers", "bin")
    if os.path.exists(runner):
        env = dict(os.environ, PEER_BENCH_OUT=os.path.join(args.out, "peers"))
        subprocess.run(["bash", runner, "--quick", "--only", "^(t1-1m-ps|t6-1)-(plplot|cairo)$"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not os.path.exists(measure_py):
        sys.exit("compare.py: measure.py of the peers is missing: " + measure_py)

    rows = []
    for case, ours, peer_form in CASES:
        if args.only and not re.search(args.only, case):
            continue
        entries = [("veltra", [os.path.join(build, "bench", ours[0])] + ours[1:])]
        for peer in PEERS:
            binary = os.path.join(peer_bin, f"{peer}_{peer_form[0]}")
            if os.path.exists(binary):
                entries.append((peer, [binary] + peer_form[1:]))
        figures = {}
        for who, form in entries:
            out = os.path.join(args.out, f"{case}-{who}")
            command, folder = command_for(form, form[0], out)
            m = measure(measure_py, command, args.runs)
            target = folder or command[1]
            wall = figure(m, "wall")
            peak = figure(m, "peak_kib")[0]
            figures[who] = wall[0]
            rows.append((case, who, wall, peak, output_size(target)))
        peers = [figures[p] for p in PEERS if figures.get(p)]
        if figures.get("veltra") and peers:
            rows.append((case, "ratio", (figures["veltra"] / min(peers),) * 3, None, None))

    print(f"{'case':<12} {'program':<8} {'median s':>9} {'min s':>8} {'max s':>8} {'peak MiB':>9} {'output MB':>10}")
    for case, who, wall, peak, size in rows:
        if who == "ratio":
            print(f"{case:<12} {'ratio':<8} {wall[0]:>9.3f}   (ours / fastest peer)")
            continue
        med, lo, hi = (w if w is not None else float("nan") for w in wall)
        peak_mib = peak / 1024 if peak else float("nan")
        print(f"{case:<12} {who:<8} {med:>9.3f} {lo:>8.3f} {hi:>8.3f} {peak_mib:>9.1f} {size / 1e6:>10.2f}")


if __name__ == "__main__":
    main()
