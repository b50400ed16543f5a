#!/usr/bin/env python3
"""Renders COUNT (1,000) small PDF pages, the plot of T6, with 1, 2, 4, 8
and 15 workers: VELTRA's threads in one process, each in a plot context of
its own (t8_threads), VELTRA's forked processes in the default context
(t8_threads ... procs), and matplotlib with a multiprocessing.Pool of the
same size, all in one run, and prints one table: median, min and max wall
time, pages per second, speed-up over one worker, speed-up per worker, CPU
time and peak memory.

usage: bench/threads_compare.py [--runs 7] [--mpl-runs 3] [--count 1000] [--workers 1,2,4,8,15]
                                [--bin DIR] [--out DIR] [--dirs] [--no-matplotlib]

--bin is the folder of t8_threads (default build/bench/), --out the folder
the pages go to (default /tmp/veltra-t8; what file system it is on matters,
see below). --dirs gives each worker a folder of its own under --out, for
VELTRA and matplotlib alike.

The wall time is that of the plotting: from the start of the first worker
to the end of the last. For matplotlib it leaves out the interpreter's start,
the import of matplotlib and one figure drawn before the pool starts, which
loads the fonts (the workers are forked from that process); for VELTRA it
has all, the loading of the fonts included. Peak memory is that of the
process for threads, and the sum of the workers' peaks for processes and
for the pool (pages shared after the fork count in every worker).

The goal judged: VELTRA's threads speed up at least 0.8 times their number
up to 8 threads, where the machine has that many cores (the load average
printed says how many of them others used meanwhile).

matplotlib is Debian's python3-matplotlib (apt-get install
python3-matplotlib); without it its rows are left out, or, when CI=true, the
script fails.
"""
import argparse
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
GOAL_EFFICIENCY = 0.8
GOAL_UP_TO = 8


# ---- matplotlib, run as `threads_compare.py --matplotlib OUTDIR COUNT WORKERS [dirs]`

def mpl_plot_share(share):
    """Worker of the pool: pages first..last, as t8_threads plots them."""
    outdir, first, last = share
    from matplotlib.figure import Figure
    x = list(range(1, 11))
    y = [i * i / 10 for i in x]
    for k in range(first, last + 1):
        path = os.path.join(outdir, "m8_%04d.pdf" % k)
        fig = Figure(figsize=(29.7 / 2.54, 21.0 / 2.54))
        # The axis rectangle of T6: 13 % to 90 % of the width, 12 % to 86 % of the height.
        ax = fig.add_axes((0.13, 0.12, 0.77, 0.74))
        ax.set_xlim(0, 10)
        ax.set_ylim(0, 10)
        ax.set_xticks(range(0, 11, 2))
        ax.set_yticks(range(0, 11, 2))
        ax.set_xlabel("X-axis")
        ax.set_ylabel("Y-axis")
        ax.set_title("T8 small plot %04d" % k)
        ax.plot(x, y)
        fig.savefig(path)
    return os.getpid(), resource.getrusage(resource.RUSAGE_SELF).ru_maxrss


def mpl_main(outdir, count, workers, dirs):
    import multiprocessing
    import matplotlib
    matplotlib.use("Agg")
    shares = []
    for w in range(workers):
        folder = os.path.join(outdir, "w%02d" % (w + 1)) if dirs else outdir
        os.makedirs(folder, exist_ok=True)
        shares.append((folder, w * count // workers + 1, (w + 1) * count // workers))
    # One figure before the pool: fonts and caches loaded once, inherited by the workers.
    mpl_plot_share((outdir, 0, 0))
    os.remove(os.path.join(outdir, "m8_0000.pdf"))
    context = multiprocessing.get_context("fork")
    start = time.perf_counter()
    with context.Pool(workers) as pool:
        peaks = pool.map(mpl_plot_share, shares, chunksize=1)
        pool.close()
        pool.join()
    wall = time.perf_counter() - start
    children = resource.getrusage(resource.RUSAGE_CHILDREN)
    peak = {}
    for pid, kb in peaks:
        peak[pid] = max(kb, peak.get(pid, 0))
    # The same form as t8_threads's line.
    sys.stderr.write("matplotlib %d pages %d workers wall %.4f s %.1f pages/s cpu %.4f s peak %d kB\n" %
                     (count, workers, wall, count / wall, children.ru_utime + children.ru_stime,
                      sum(peak.values())))


# ---- the driver

LINE = re.compile(r"(\w+) (\d+) pages (\d+) workers wall ([\d.]+) s [\d.]+ pages/s cpu ([\d.]+) s peak (\d+) kB")


def measure(argv):
    done = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    match = LINE.search(done.stderr)
    if done.returncode != 0 or not match:
        sys.exit(f"{' '.join(argv)} failed ({done.returncode}): {done.stderr[-800:]}")
    return float(match.group(4)), float(match.group(5)), int(match.group(6))


def matplotlib_python():
    """This interpreter, or Debian's, where it has matplotlib; None when neither has."""
    for python in (sys.executable, "/usr/bin/python3"):
        if os.access(python, os.X_OK) and subprocess.run(
                [python, "-c", "import matplotlib"], stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL).returncode == 0:
            return python
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--mpl-runs", type=int, default=3, help="runs of matplotlib, which takes far longer")
    parser.add_argument("--count", type=int, default=1000)
    parser.add_argument("--workers", default="1,2,4,8,15")
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "bench"))
    parser.add_argument("--out", default="/tmp/veltra-t8")
    parser.add_argument("--dirs", action="store_true")
    parser.add_argument("--no-matplotlib", action="store_true")
    parser.add_argument("--matplotlib", nargs="+", help=argparse.SUPPRESS)
    opts = parser.parse_args()
    if opts.matplotlib:
        outdir, count, workers = opts.matplotlib[0], int(opts.matplotlib[1]), int(opts.matplotlib[2])
        mpl_main(outdir, count, workers, opts.matplotlib[3:] == ["dirs"])
        return 0

    program = os.path.join(opts.bin, "t8_threads")
    if not os.access(program, os.X_OK):
        sys.exit(f"{program} is missing: build the library with its benchmarks (cmake --build build)")
    workers = [int(w) for w in opts.workers.split(",")]
    programs = ["VELTRA threads", "VELTRA processes"]
    python = None if opts.no_matplotlib else matplotlib_python()
    if opts.no_matplotlib:
        pass
    elif python:
        programs.append("matplotlib Pool")
    elif os.environ.get("CI") == "true":
        sys.exit("matplotlib is not installed (Debian: apt-get install python3-matplotlib)")
    else:
        print("matplotlib is not installed (Debian: apt-get install python3-matplotlib): its rows are left out")

    extra = ["dirs"] if opts.dirs else []
    commands = {
        "VELTRA threads": lambda out, w: [program, out, str(opts.count), str(w), "threads"] + extra,
        "VELTRA processes": lambda out, w: [program, out, str(opts.count), str(w), "procs"] + extra,
        "matplotlib Pool": lambda out, w: [python, os.path.abspath(__file__), "--matplotlib", out,
                                           str(opts.count), str(w)] + extra,
    }
    results = {(p, w): [] for p in programs for w in workers}
    load_before = open("/proc/loadavg").read().split()[:3]
    for r in range(max(opts.runs, opts.mpl_runs)):
        for w in workers:
            for p in programs:
                if r >= (opts.mpl_runs if p.startswith("matplotlib") else opts.runs):
                    continue
                out = os.path.join(opts.out, p.split()[0].lower())
                shutil.rmtree(out, ignore_errors=True)
                os.makedirs(out)
                results[(p, w)].append(measure(commands[p](out, w)))
    load_after = open("/proc/loadavg").read().split()[:3]
    fs = subprocess.run(["stat", "-f", "-c", "%T", opts.out], capture_output=True, text=True).stdout.strip()

    mpl_runs = f" ({opts.mpl_runs} of matplotlib)" if "matplotlib Pool" in programs else ""
    print(f"{opts.count} pages into {opts.out} ({fs}{', a folder per worker' if opts.dirs else ', one folder'}), "
          f"medians of {opts.runs} runs{mpl_runs}, {os.cpu_count()} cores, load average "
          f"{' '.join(load_before)} before, {' '.join(load_after)} after")
    print("| program | workers | wall median (min-max) s | pages/s | speed-up over 1 | speed-up / workers "
          "| CPU s | peak MB |")
    print("| --- | --- | --- | --- | --- | --- | --- | --- |")
    verdicts = []
    for p in programs:
        base = statistics.median(x[0] for x in results[(p, workers[0])]) * workers[0]
        for w in workers:
            walls = [x[0] for x in results[(p, w)]]
            wall = statistics.median(walls)
            cpu = statistics.median(x[1] for x in results[(p, w)])
            peak = statistics.median(x[2] for x in results[(p, w)]) / 1024
            speedup = base / wall
            print(f"| {p} | {w} | {wall:.4f} ({min(walls):.4f}-{max(walls):.4f}) | {opts.count / wall:,.0f} "
                  f"| {speedup:.2f} | {speedup / w:.2f} | {cpu:.3f} | {peak:.1f} |")
            if p == "VELTRA threads" and 1 < w <= GOAL_UP_TO and w <= (os.cpu_count() or 1):
                verdicts.append((w, speedup / w))
    if verdicts:
        failing = [f"{w} threads: {e:.2f}" for w, e in verdicts if e < GOAL_EFFICIENCY]
        print(f"goal: VELTRA's threads speed up >= {GOAL_EFFICIENCY} x their number up to {GOAL_UP_TO}: "
              + ("holds" if not failing else "fails (" + ", ".join(failing) + ")"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
