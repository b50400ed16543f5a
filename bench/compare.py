#!/usr/bin/env python3
"""Runs the T1 and T6 benchmark cases for VELTRA and for the peers on this
machine, side by side, and prints one table: median, min and max wall time,
peak memory and output size per program, and our time over the fastest
peer's time per case.

usage: bench/compare.py [--runs 5] [--peers DIR] [--out DIR] [--only REGEX] [--cores all,2,1]
                        [--scaling]

--cores runs the whole table once per setting: on every core, pinned to the
first two cores (taskset -c 0,1) and to one (taskset -c 0). Every row shows
wall and CPU time; the goal lines say which of them they judge.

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

# The peer each case is measured against and our goal (our time over its
# time): PLplot writes every point of T1 (the peers that simplify the path
# are not the comparison), cairo is the fastest at T6.
REFERENCE = {"t1": "plplot", "t2": "plplot", "t3": "plplot", "t6": "cairo"}
GOALS = {"t1-1m-ps": 1 / 3, "t1-1m-pdf": 1 / 3, "t1-1m-png": 1 / 3, "t1-1m-pngxl": 1 / 3,
         "t1-10m-ps": 1 / 3, "t6-100": 1 / 3, "t6-1": 1 / 2,
         "t2-ps": 1 / 3, "t2-pdf": 1 / 3, "t3-pdf": 1 / 3, "t3-png": 1 / 3}
# Goals of a core setting, (case, cores) -> (figure judged, our / reference
# at most): CPU time counts where several processes share a machine.
CORE_GOALS = {("t1-1m-pdf", "1"): ("cpu", 1 / 2), ("t1-1m-pdf", "2"): ("wall", 1 / 3),
              ("t6-100", "1"): ("wall", 1 / 4), ("t1-1m-png", "1"): ("wall", 1 / 4),
              ("t1-1m-pngxl", "1"): ("wall", 1 / 4)}
PINNING = {"all": [], "2": ["taskset", "-c", "0,1"], "1": ["taskset", "-c", "0"]}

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
    ("t2-ps", ["t2_contour", "{out}.ps"], ["t2_contour", "{out}.ps"]),
    ("t2-pdf", ["t2_contour", "{out}.pdf"], ["t2_contour", "{out}.pdf"]),
    ("t3-pdf", ["t3_shade", "{out}.pdf"], ["t3_shade", "{out}.pdf"]),
    ("t3-png", ["t3_shade", "{out}.png", "853x603"], ["t3_shade", "{out}.png", "853x603"]),
    ("t6-100", ["t6_small", "{dir}", "100"], ["t6_small", "{dir}", "100"]),
    ("t6-1", ["t6_small", "{dir}", "1"], ["t6_small", "{dir}", "1"]),
]
PEERS = ["plplot", "cairo"]

# T5 world coastline map, Hammer, PS and PDF. Ours draws the library's own
# coastlines (data/map/bdta1.dat, 25,000 points); PLplot its "globe" data
# (8,259 points), GMT the GSHHG crude shorelines (13,557 points) and cairo
# GMT's export of them. The "-low" cases draw the same GSHHG low
# shorelines everywhere: ours from gshhs_l.b (mapres 1), GMT with -Dl and
# cairo from GMT's export. The "-crude" cases draw data of the peers'
# resolution: ours GSHHG's crude shorelines (gshhs_c.b, mapres 5, 13,129
# points), the data GMT draws, against the same peers. Judged against the
# fastest peer of a case.
CASES += [
    ("t5-ps", ["t5_map", "{out}.ps"], ["t5_map", "{out}.ps"]),
    ("t5-pdf", ["t5_map", "{out}.pdf"], ["t5_map", "{out}.pdf"]),
    ("t5-ps-low", ["t5_map", "{out}.ps", "1"], ["t5_map", "{out}.ps"]),
    ("t5-pdf-low", ["t5_map", "{out}.pdf", "1"], ["t5_map", "{out}.pdf"]),
    ("t5-ps-crude", ["t5_map", "{out}.ps", "5"], ["t5_map", "{out}.ps"]),
    ("t5-pdf-crude", ["t5_map", "{out}.pdf", "5"], ["t5_map", "{out}.pdf"]),
]
CASE_PEERS = {"t5": ["plplot", "gmt", "cairo"], "t5-low": ["gmt", "cairo"]}
PEER_FORMS = {  # commands of peers that take other arguments than ours
    ("t5", "cairo"): ["{bin}/cairo_t5_map", "{out}.{ext}", "{data}/coast_{res}.txt"],
    ("t5", "gmt"): ["sh", "{peers}/gmt/t5_map.sh", "{out}.{ext}", "{res}"],
}
REFERENCE["t5"] = "fastest"
GOALS.update({"t5-ps": 1 / 3, "t5-pdf": 1 / 3, "t5-ps-low": 1 / 3, "t5-pdf-low": 1 / 3,
              "t5-ps-crude": 1 / 3, "t5-pdf-crude": 1 / 3})


def peer_command(case, peer, peer_form, peer_bin, args):
    """The peer's command for a case, None when the peer is not there."""
    template = PEER_FORMS.get((case[:2], peer))
    if template is None:
        binary = os.path.join(peer_bin, f"{peer}_{peer_form[0]}")
        return [binary] + peer_form[1:] if os.path.exists(binary) else None
    if peer == "gmt" and not shutil.which("gmt"):
        return None
    fields = {"bin": peer_bin, "peers": args.peers, "data": os.path.join(args.out, "peers", "data"),
              "ext": case.split("-")[1], "res": "l" if case.endswith("-low") else "c",
              "out": "{out}", "dir": "{dir}"}
    command = [t.format(**fields) for t in template]
    program = command[1] if command[0] == "sh" else command[0]
    return command if os.path.exists(program) else None


def reference_of(case, figures):
    """The peer a case is judged against: a fixed one, or the fastest."""
    reference = REFERENCE[case[:2]]
    if reference != "fastest":
        return reference
    timed = [(f["wall"], who) for who, f in figures.items() if who != "veltra" and f["wall"]]
    return min(timed)[1] if timed else None


# T4, the mesh with hidden lines (PS, PDF) and our z-buffer shaded surface
# (PNG 3508 x 2480, no peer draws it), judged against the fastest of
# PLplot, gnuplot and matplotlib: commands of the peers that are no
# binaries, and the goal.
T4_CASES = [
    ("t4-ps", ["t4_mesh", "{out}.ps"], ["t4_mesh", "{out}.ps"]),
    ("t4-pdf", ["t4_mesh", "{out}.pdf"], ["t4_mesh", "{out}.pdf"]),
    ("t4-shaded-png", ["t4_mesh", "{out}.png", "3508x2480", "shaded"], None),
]
CASES += T4_CASES
REFERENCE["t4"] = "fastest"
GOALS.update({"t4-ps": 1 / 3, "t4-pdf": 1 / 3})


def matplotlib_python():
    """The first python3 on PATH with matplotlib and numpy, as the peers' runner takes it."""
    for folder in os.environ.get("PATH", "").split(os.pathsep) + ["/usr/bin"]:
        candidate = os.path.join(folder, "python3")
        if os.path.exists(candidate) and subprocess.run(
                [candidate, "-c", "import matplotlib, numpy"], capture_output=True).returncode == 0:
            return candidate
    return None


def t4_peer_entries(case, peer_form, peers_dir, peer_bin):
    """(peer, command) of the T4 peers; matplotlib draws its surface with the
    painter's method, which hides the lines behind it."""
    if peer_form is None:
        return []
    ext = peer_form[1].rsplit(".", 1)[1]
    entries = []
    plplot = os.path.join(peer_bin, "plplot_t4_mesh")
    if os.path.exists(plplot):
        entries.append(("plplot", [plplot, "{out}." + ext]))
    if shutil.which("gnuplot"):
        entries.append(("gnuplot", ["gnuplot", "-e", "out='{out}.%s'" % ext,
                                    os.path.join(peers_dir, "gnuplot", "t4_mesh.gp")]))
    python = matplotlib_python()
    if python:
        entries.append(("mplsurf", [python, os.path.join(peers_dir, "matplotlib", "t4_mesh.py"),
                                    "{out}." + ext, "surface"]))
    return entries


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


def zlib_alone(build, pdf):
    """Seconds one thread needs to deflate the content streams of pdf (a
    file, or a folder of them)."""
    program = os.path.join(build, "bench", "zlib_alone")
    if not os.path.exists(program) or not os.path.exists(pdf):
        return None
    files = [os.path.join(pdf, f) for f in sorted(os.listdir(pdf))] if os.path.isdir(pdf) else [pdf]
    result = subprocess.run([program] + files, capture_output=True, text=True)
    try:
        return json.loads(result.stdout)["seconds"]
    except (json.JSONDecodeError, KeyError):
        return None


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
    parser.add_argument("--cores", default="all", help="comma-separated: all, 2, 1")
    parser.add_argument("--scaling", action="store_true",
                        help="only the scaling table: ours at 1e5, 1e6 and 1e7 points")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    build = os.path.join(ROOT, "build")
    subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "-j", str(os.cpu_count() or 2), "--target", "t1_curve",
                    "t2_contour", "t3_shade", "t4_mesh", "t5_map", "t6_small", "zlib_alone"], check=True, stdout=subprocess.DEVNULL)
    measure_py = os.path.join(args.peers, "measure.py")
    if args.scaling:
        return scaling(build, measure_py, args)
    runner = os.path.join(args.peers, "run-all.sh")
    peer_bin = os.path.join(args.out, "peers", "bin")
    if os.path.exists(runner):
        env = dict(os.environ, PEER_BENCH_OUT=os.path.join(args.out, "peers"))
        subprocess.run(["bash", runner, "--quick", "--only", "^(t1-1m-ps|t2-ps|t3-pdf|t6-1)-(plplot|cairo)$"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not os.path.exists(measure_py):
        sys.exit("compare.py: measure.py of the peers is missing: " + measure_py)

    for cores in args.cores.split(","):
        if cores not in PINNING:
            sys.exit("compare.py: --cores takes all, 2 or 1")
        if PINNING[cores] and not shutil.which("taskset"):
            sys.exit("compare.py: taskset is missing")
        print(f"\n== {'every core' if cores == 'all' else cores + ' core' + ('s' if cores != '1' else '')}")
        table(build, measure_py, peer_bin, args, cores)


def table(build, measure_py, peer_bin, args, cores):
    rows = []
    for case, ours, peer_form in CASES:
        if args.only and not re.search(args.only, case):
            continue
        entries = [("veltra", [os.path.join(build, "bench", ours[0])] + ours[1:])]
        if case.startswith("t4"):
            entries += t4_peer_entries(case, peer_form, args.peers, peer_bin)
        for peer in CASE_PEERS.get("t5-low" if case.startswith("t5") and case.endswith("-low") else case[:2],
                                   PEERS) if not case.startswith("t4") else []:
            command = peer_command(case, peer, peer_form, peer_bin, args)
            if command:
                entries.append((peer, command))
        figures = {}
        for who, form in entries:
            out = os.path.join(args.out, f"{case}-{who}")
            command, folder = command_for(form, form[0], out)
            m = measure(measure_py, PINNING[cores] + command, args.runs)
            target = folder or next((a for a in command[1:] if a.startswith(out)), command[1])
            wall, cpu = figure(m, "wall"), figure(m, "cpu")[0]
            peak = figure(m, "peak_kib")[0]
            figures[who] = {"wall": wall[0], "cpu": cpu}
            rows.append((case, who, wall, cpu, peak, output_size(target)))
        reference = reference_of(case, figures)
        ours_f, ref_f = figures.get("veltra"), figures.get(reference)
        if ours_f and ref_f and ours_f["wall"] and ref_f["wall"]:
            metric, goal = CORE_GOALS.get((case, cores), ("wall", GOALS.get(case) if cores == "all" else None))
            if ours_f.get(metric) and ref_f.get(metric):
                rows.append((case, "ratio", ours_f[metric] / ref_f[metric], reference, goal, metric))
        if (case.endswith("-pdf") or case == "t6-100") and ours_f and ours_f["wall"]:
            target = f"{case}-veltra.pdf" if case.endswith("-pdf") else f"{case}-veltra-dir"
            zlib = zlib_alone(build, os.path.join(args.out, target))
            if zlib:
                rows.append((case, "zlib", ours_f["cpu"] / zlib, zlib, None, "cpu"))

    print(f"{'case':<12} {'program':<8} {'median s':>9} {'min s':>8} {'max s':>8} {'cpu s':>8} "
          f"{'peak MiB':>9} {'output MB':>10}")
    for row in rows:
        case, who = row[0], row[1]
        if who == "ratio":
            _, _, value, reference, goal, metric = row
            verdict = "" if goal is None else ("  goal <= %.3f %s" % (goal, "met" if value <= goal else "not met"))
            print(f"{case:<12} {'ratio':<8} {value:>9.3f}   ({metric}: ours / {reference}){verdict}")
            continue
        if who == "zlib":
            _, _, value, zlib, _, _ = row
            print(f"{case:<12} {'zlib':<8} {zlib:>9.3f}   zlib alone on our content, one thread; "
                  f"our cpu / zlib = {value:.2f}")
            continue
        _, _, wall, cpu, peak, size = row
        med, lo, hi = (w if w is not None else float("nan") for w in wall)
        cpu = cpu if cpu is not None else float("nan")
        peak_mib = peak / 1024 if peak else float("nan")
        print(f"{case:<12} {who:<8} {med:>9.3f} {lo:>8.3f} {hi:>8.3f} {cpu:>8.3f} {peak_mib:>9.1f} "
              f"{size / 1e6:>10.2f}")


def peak_kib(command):
    """Peak resident memory of command as /usr/bin/time sees it: started from
    a small process, so that the figure is not the forking Python's."""
    if not os.path.exists("/usr/bin/time"):
        return None
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, capture_output=True, text=True)
    try:
        return int(result.stderr.strip().splitlines()[-1])
    except (ValueError, IndexError):
        return None


def scaling(build, measure_py, args):
    """Time and peak memory of T1 for 1e5, 1e6 and 1e7 points (the caller's
    two float arrays take 8 bytes a point; what is left is the library's),
    and of T2 and T3 for grids of 100, 400 and 2000 a side."""
    print(f"{'output':<8} {'points':>10} {'median s':>9} {'s / 1e6 pts':>12} {'peak MiB':>9} "
          f"{'peak - arrays':>14}")
    for ext, size in (("ps", []), ("png", ["853x603"])):
        for n in (100000, 1000000, 10000000):
            out = os.path.join(args.out, f"scaling-{n}.{ext}")
            m = measure(measure_py, [os.path.join(build, "bench", "t1_curve"), out, str(n)] + size, args.runs)
            wall, peak = figure(m, "wall")[0], peak_kib([os.path.join(build, "bench", "t1_curve"), out,
                                                         str(n)] + size)
            if wall is None or peak is None:
                print(f"{ext:<8} {n:>10}   (no measurement)")
                continue
            library = peak / 1024 - 8 * n / 2 ** 20
            print(f"{ext:<8} {n:>10} {wall:>9.3f} {wall / n * 1e6:>12.3f} {peak / 1024:>9.1f} {library:>14.1f}")
    # Contours: the cost follows the cells a line crosses, the grid's side.
    print(f"\n{'task':<12} {'grid':>10} {'median s':>9} {'s / side':>12} {'peak MiB':>9}")
    for task, program, ext in (("t2 ps", "t2_contour", "ps"), ("t3 pdf", "t3_shade", "pdf")):
        for side in (100, 400, 2000):
            out = os.path.join(args.out, f"scaling-{program}-{side}.{ext}")
            command = [os.path.join(build, "bench", program), out, str(side)]
            m = measure(measure_py, command, args.runs)
            wall, peak = figure(m, "wall")[0], peak_kib(command)
            if wall is None or peak is None:
                print(f"{task:<12} {side:>10}   (no measurement)")
                continue
            print(f"{task:<12} {str(side) + chr(178):>10} {wall:>9.3f} {wall / side * 1e3:>12.4f} "
                  f"{peak / 1024:>9.1f}")


if __name__ == "__main__":
    main()
