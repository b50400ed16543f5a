#!/usr/bin/env python3
"""Times the benchmark programs T1 to T7 of two builds on one core, the
runs of the two interleaved, and checks that both write the same bytes.

usage: bench/one_core_compare.py BEFORE_BIN AFTER_BIN [--runs 7] [--core 3]
                                 [--out DIR] [--only REGEX] [--slower 0.03]

BEFORE_BIN and AFTER_BIN are folders with the programs (build/bench/ of two
builds). Every program runs pinned to one core (taskset -c CORE) with
SOURCE_DATE_EPOCH=1700000000; each round runs every case once with each
build, in turn first and second. The outputs go to DIR/before/ and
DIR/after/, paths of equal length, since some formats hold their own file
name; after the first round the outputs of the two builds are compared byte
for byte. Prints per case the median, min and max wall time of both builds
and after / before, the same for the median CPU time (user and system, which
other load on the core disturbs less), and flags the cases more than
--slower (3 %) slower.
Exits 1 when outputs differ or a program fails.
"""
import argparse
import filecmp
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

# id, program and arguments; {out} is the output path without extension,
# {dir} an empty folder of the case.
CASES = [
    ("t1-1e6-ps", ["t1_curve", "{out}.ps", "1000000"]),
    ("t1-1e6-pdf", ["t1_curve", "{out}.pdf", "1000000"]),
    ("t1-1e6-png", ["t1_curve", "{out}.png", "1000000", "853x603"]),
    ("t2-ps", ["t2_contour", "{out}.ps"]),
    ("t2-pdf", ["t2_contour", "{out}.pdf"]),
    ("t3-pdf", ["t3_shade", "{out}.pdf"]),
    ("t3-png", ["t3_shade", "{out}.png", "853x603"]),
    ("t4-ps", ["t4_mesh", "{out}.ps"]),
    ("t4-pdf", ["t4_mesh", "{out}.pdf"]),
    ("t5-ps", ["t5_map", "{out}.ps"]),
    ("t5-pdf", ["t5_map", "{out}.pdf"]),
    ("t6-100", ["t6_small", "{dir}", "100"]),
    ("t7-1e6", ["t7_triang", "{out}.txt", "1000000"]),
]


def run_case(bin_dir, args, out_root, case, core, env):
    folder = os.path.join(out_root, case)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    out = os.path.join(folder, "out")
    argv = [os.path.join(bin_dir, args[0])] + [a.format(out=out, dir=folder) for a in args[1:]]
    start = time.perf_counter()
    child = subprocess.Popen(["taskset", "-c", str(core)] + argv, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{case}: {' '.join(argv)} failed ({child.returncode})")
    return wall, usage.ru_utime + usage.ru_stime, folder


def same_files(a, b):
    """The names of the files that differ or exist in one folder only."""
    names_a, names_b = sorted(os.listdir(a)), sorted(os.listdir(b))
    if names_a != names_b:
        return sorted(set(names_a) ^ set(names_b))
    return [n for n in names_a if not filecmp.cmp(os.path.join(a, n), os.path.join(b, n), shallow=False)]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--core", type=int, default=3)
    parser.add_argument("--out", default="/tmp/veltra-one-core")
    parser.add_argument("--only", default="")
    parser.add_argument("--slower", type=float, default=0.03)
    opts = parser.parse_args()
    env = dict(os.environ, SOURCE_DATE_EPOCH="1700000000")
    # "before" and "after/" differ in length; these two do not.
    roots = {"before": os.path.join(opts.out, "b"), "after": os.path.join(opts.out, "a")}
    bins = {"before": opts.before, "after": opts.after}
    cases = [c for c in CASES if re.search(opts.only, c[0])]
    times = {(c[0], side): [] for c in cases for side in bins}
    cpus = {(c[0], side): [] for c in cases for side in bins}
    differing = {}
    for r in range(opts.runs):
        for i, (case, args) in enumerate(cases):
            order = ["before", "after"] if (r + i) % 2 == 0 else ["after", "before"]
            folders = {}
            for side in order:
                wall, cpu, folders[side] = run_case(bins[side], args, roots[side], case, opts.core, env)
                times[(case, side)].append(wall)
                cpus[(case, side)].append(cpu)
            if r == 0:
                differing[case] = same_files(folders["before"], folders["after"])
    uptime = open("/proc/loadavg").read().split()[:3]
    print(f"{opts.runs} runs each, pinned to core {opts.core}, load average {' '.join(uptime)}")
    print("| case | before: wall median (min-max) s | after: wall median (min-max) s | after / before, wall "
          "| CPU before / after s | after / before, CPU | output |")
    print("| --- | --- | --- | --- | --- | --- | --- |")
    failed = False
    for case, _ in cases:
        b, a = times[(case, "before")], times[(case, "after")]
        ratio = statistics.median(a) / statistics.median(b)
        flag = " **slower**" if ratio > 1 + opts.slower else ""
        cb, ca = statistics.median(cpus[(case, "before")]), statistics.median(cpus[(case, "after")])
        cpu_ratio = ca / cb if cb > 0 else float("nan")
        cpu_flag = " **slower**" if cpu_ratio > 1 + opts.slower else ""
        same = "identical" if not differing[case] else "DIFFERS: " + ", ".join(differing[case][:5])
        failed |= bool(differing[case])
        print(f"| {case} | {statistics.median(b):.4f} ({min(b):.4f}-{max(b):.4f}) "
              f"| {statistics.median(a):.4f} ({min(a):.4f}-{max(a):.4f}) | {ratio:.3f}{flag} "
              f"| {cb:.4f} / {ca:.4f} | {cpu_ratio:.3f}{cpu_flag} | {same} |")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
