#!/usr/bin/python3
"""The Python package over the shared library.

    python3 -m pytest tests/python_test.py tests/python_arrays_test.py
    python3 tests/python_test.py SOURCE_DIR LIBRARY CHECK_OUTPUT   (ctest: runs the same with pytest)

Under pytest the library, the source and check-output come from the
environment: VELTRA_LIBRARY (else build/libveltra.so of the source),
VELTRA_SOURCE_DIR (else this file's project), VELTRA_CHECK_OUTPUT (else
../shared/tools/check-output). NumPy, pip and check-output are needed:
without one the tests that use it fail when CI=true and are skipped
otherwise; so does the whole run without pytest.
"""

import ctypes
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
import warnings

ON_CI = os.environ.get("CI") == "true"
if __name__ == "__main__" and len(sys.argv) > 1:  # ctest's arguments
    for variable, value in zip(("VELTRA_SOURCE_DIR", "VELTRA_LIBRARY", "VELTRA_CHECK_OUTPUT"), sys.argv[1:4]):
        os.environ[variable] = os.path.abspath(value)
    del sys.argv[1:]
SOURCE = os.environ.get("VELTRA_SOURCE_DIR") or os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIBRARY = os.environ.get("VELTRA_LIBRARY") or os.path.join(SOURCE, "build", "libveltra.so")
CHECK_OUTPUT = os.environ.get("VELTRA_CHECK_OUTPUT") or os.path.join(
    os.path.dirname(SOURCE), "shared", "tools", "check-output")
os.environ["VELTRA_LIBRARY"] = LIBRARY
os.environ["SOURCE_DATE_EPOCH"] = "1700000000"  # the same dates in every file
sys.path.insert(0, os.path.join(SOURCE, "python"))

import veltra  # noqa: E402
from veltra import _runtime  # noqa: E402

try:
    import numpy as np
except ImportError:
    np = None


def need(available, what):
    if available:
        return
    if ON_CI:
        raise AssertionError(f"{what} is missing (scripts/install-deps.sh installs it)")
    raise unittest.SkipTest(f"{what} is missing")


def header_routines():
    """(name, number of arguments, comment) of each routine, read plainly."""
    with open(os.path.join(SOURCE, "include", "veltra.h"), encoding="utf-8") as f:
        lines = f.read().splitlines()
    found = []
    for i, line in enumerate(lines):
        # An argument may be a function pointer with its own parentheses.
        m = re.match(r"VELTRA_API [^(]*?(\w+)\(((?:[^()]|\([^()]*\))*)\);\s*(?:/\*(.*)\*/)?", line)
        if not m:
            continue
        comment = m.group(3) or re.match(r"\s*/\*(.*)\*/", lines[i + 1]).group(1)
        args = re.sub(r"\([^()]*\)", "", m.group(2)).strip()
        found.append((m.group(1), 0 if args == "void" else args.count(",") + 1, comment.strip()))
    return found


def header_version():
    with open(os.path.join(SOURCE, "include", "veltra.h"), encoding="utf-8") as f:
        return re.search(r'#define VELTRA_VERSION "(.*)"', f.read()).group(1)


class Bindings(unittest.TestCase):
    def test_version_is_the_headers(self):
        self.assertEqual(veltra.__version__, header_version())
        self.assertEqual(veltra.veltra_version(), header_version())

    def test_generated_file_is_up_to_date(self):
        run = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "make_python_bindings.py"),
                              "--check"], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout[-3000:] + run.stderr)

    def test_every_routine_of_the_header(self):
        routines = header_routines()
        self.assertGreater(len(routines), 100)
        self.assertEqual(sorted(veltra._api.__all__), sorted(r[0] for r in routines))
        for name, count, comment in routines:
            with self.subTest(name):
                self.assertIn(comment, getattr(veltra, name).__doc__)
                self.assertEqual(len(getattr(veltra._api._lib, name).argtypes), count)


    def test_get_level_answers_in_and_out_of_a_run(self):
        folder = tempfile.mkdtemp(prefix="veltra_python_level_")
        self.addCleanup(shutil.rmtree, folder)
        veltra.metafl("pdf")
        veltra.setfil(os.path.join(folder, "level.pdf"))
        seen = [veltra.get_level()]
        veltra.velini()
        seen.append(veltra.get_level())
        veltra.graf(0.0, 1.0, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0)
        seen.append(veltra.get_level())
        veltra.velfin()
        seen.append(veltra.get_level())
        self.assertEqual(seen, [0, 1, 2, 0])

def draw_page(path, as_numpy, title="From Python"):
    """One whole plot run; the arrays are NumPy arrays of several kinds or lists."""
    xs = [i * 0.25 for i in range(41)]
    ys = [((i * 37) % 17) / 4.0 - 2.0 for i in range(41)]
    bar_x, bar_top = [1.0, 3.0, 5.0, 7.0], [1.5, -0.5, 1.0, 0.25]
    polygon_x, polygon_y = [2300, 2600, 2450], [300, 300, 550]
    if as_numpy:
        xs = np.array(xs, dtype=np.float32)               # passed as it is
        ys = np.repeat(np.array(ys, dtype=np.float64), 2)[::2]  # strided float64: converted
        bar_x, bar_top = np.array(bar_x, dtype=np.float32), np.array(bar_top)
        polygon_x = np.array(polygon_x, dtype=np.int32)
        polygon_y = np.array(polygon_y, dtype=np.int64)
    bottom = [0.0] * 4
    veltra.metafl("pdf")
    veltra.setpag("da4l")
    veltra.setfil(path)
    veltra.velini()
    veltra.pagera()
    veltra.name("Time t", "x")
    veltra.name("Signal ä", "y")
    veltra.titlin(title, 1)
    veltra.graf(0.0, 10.0, 0.0, 2.0, -2.0, 2.0, -2.0, 1.0)
    veltra.title()
    veltra.incmrk(3)
    veltra.curve(xs, ys, 41)
    veltra.curve(xs, [y / 2 for y in ys], 41)
    veltra.bars(bar_x, bottom, bar_top, 4)
    cbuf = veltra.legini(None, 2, 12)
    veltra.leglin(cbuf, "signal", 1)
    veltra.leglin(cbuf, "half", 2)
    veltra.legend(cbuf, 3)
    veltra.end_axis_system()
    veltra.shdpat(16)
    veltra.areaf(polygon_x, polygon_y, 3)
    veltra.velfin()


class PlotRun(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="veltra_python_")
        self.addCleanup(shutil.rmtree, self.folder)

    def test_numpy_arrays_and_lists_write_the_same_valid_pdf(self):
        need(np is not None, "NumPy")
        files = {}
        for as_numpy in (True, False):
            os.mkdir(os.path.join(self.folder, str(as_numpy)))
            path = os.path.join(self.folder, str(as_numpy), "page.pdf")
            draw_page(path, as_numpy)
            with open(path, "rb") as f:
                files[as_numpy] = f.read()
        self.assertTrue(files[True].startswith(b"%PDF-"))
        self.assertEqual(files[True], files[False])
        need(CHECK_OUTPUT and os.path.exists(CHECK_OUTPUT), "check-output")
        check = subprocess.run([CHECK_OUTPUT, os.path.join(self.folder, "True", "page.pdf")],
                               capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)

    def test_python_function_as_surface_callback(self):
        """surfcp calls a Python function for every corner; its page equals
        the page of the same function wrapped in the prototype."""
        calls = []

        def plane(u, v, component):
            calls.append(component)
            return (u, v, u * v)[component - 1]

        pages = []
        for name, function in (("plain", plane),
                               ("wrapped", veltra._api.surfcp_zfun_callback(plane))):
            os.mkdir(os.path.join(self.folder, name))
            path = os.path.join(self.folder, name, "surface.psc")
            veltra.metafl("post")
            veltra.setfil(path)
            veltra.velini()
            veltra.graf3d(-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1)
            veltra.surfcp(function, -1, 1, 0.5, -1, 1, 0.5)
            veltra.velfin()
            with open(path, "rb") as f:
                pages.append(f.read().replace(name.encode(), b""))
        self.assertEqual(set(calls), {1, 2, 3})
        self.assertGreaterEqual(len(calls), 2 * 16 * 4 * 3)
        self.assertEqual(pages[0], pages[1])

    def test_pixels_and_values_come_back(self):
        need(np is not None, "NumPy")
        veltra.metafl("png")
        veltra.setfil(os.path.join(self.folder, "pixels.png"))
        veltra.velini()
        veltra.imgini()
        block = np.arange(12, dtype=np.uint8).reshape(3, 4)
        veltra.wpixls(block, 10, 20, 4, 3)
        into = np.full(12, 255, dtype=np.uint8)
        self.assertIs(veltra.rpixls(into, 10, 20, 4, 3), into)  # filled in place
        self.assertEqual(into.tolist(), list(range(12)))
        veltra.wpxrow(bytes([5, 6, 7]), 0, 0, 3)
        self.assertEqual(list(veltra.rpxrow(None, 0, 0, 3)), [5, 6, 7])
        self.assertEqual(veltra.rpixel(11, 20), 1)
        veltra.imgfin()
        veltra.basdat(1, 1, 2000)
        self.assertEqual(veltra.trfdat(31), (1, 2, 2000))
        self.assertEqual(veltra.getmfl().lower(), "png")
        veltra.velfin()

    def test_arrays_the_library_changes(self):
        need(np is not None, "NumPy")
        x, y = np.array([3, 1, 2], dtype=np.float32), np.array([30, 10, 20], dtype=np.float32)
        sx, sy = veltra.sortr2(x, y, 3, "a")
        self.assertIs(sx, x)
        self.assertEqual((x.tolist(), y.tolist()), ([1, 2, 3], [10, 20, 30]))
        lx, ly = [3.0, 1.0, 2.0], [30.0, 10.0, 20.0]
        veltra.sortr2(lx, ly, 3, "d")
        self.assertEqual((lx, ly), ([3, 2, 1], [30, 20, 10]))
        # An input array of the C type is passed without a copy, others are converted.
        for value, shared in [(x, True), (x.astype(np.float64), False), (np.repeat(x, 2)[::2], False)]:
            pointer = _runtime.array_in(value, 3, "x", "float")
            self.assertEqual(ctypes.addressof(pointer.contents) == value.ctypes.data, shared)
        tx, ty = veltra.sortr2((2, 1), (20, 10), 2, "a")
        self.assertEqual((list(tx), list(ty)), ([1, 2], [10, 20]))
        # Output arrays: made when None is given, filled in place otherwise.
        given = np.zeros(9, dtype=np.intc)
        count, i1, i2, i3 = veltra.triang([0, 2, 2, 0], [0, 0, 1, 1.5], 4, given, None, None, 9)
        self.assertEqual(count, 2)
        self.assertIs(i1, given)
        corners = sorted(sorted((i1[t], i2[t], i3[t])) for t in range(count))
        self.assertEqual(corners, [[1, 2, 3], [1, 3, 4]])


class GalleryCurve(unittest.TestCase):
    """The gallery's curve example written from Python is byte for byte the
    C program's page."""

    def test_example_curve_equals_the_c_page(self):
        gallery = os.path.join(os.path.dirname(LIBRARY), "gallery")
        need(os.path.exists(gallery), "the gallery program")
        folder = tempfile.mkdtemp(prefix="veltra_python_curve_")
        self.addCleanup(shutil.rmtree, folder)
        c_pages = os.path.join(folder, "c")
        os.mkdir(c_pages)
        subprocess.run([gallery, c_pages], capture_output=True, check=False,
                       env=dict(os.environ, SOURCE_DATE_EPOCH="1700000000"))
        # The C example's points, in single precision through the C library's
        # own sinf, so that every point is the C program's.
        libm = ctypes.CDLL("libm.so.6")
        libm.sinf.restype = libm.cosf.restype = ctypes.c_float
        libm.sinf.argtypes = libm.cosf.argtypes = [ctypes.c_float]
        degree = ctypes.c_float(0.017453292222222222).value
        xs = [ctypes.c_float(ctypes.c_float(float(i)).value * ctypes.c_float(360.0).value).value for i in range(100)]
        xs = [ctypes.c_float(x / ctypes.c_float(99.0).value).value for x in xs]
        y1 = [libm.sinf(ctypes.c_float(x * degree).value) for x in xs]
        y2 = [libm.cosf(ctypes.c_float(x * degree).value) for x in xs]
        page = os.path.join(folder, "python.psc")
        veltra.metafl("pscl")
        veltra.setpag("da4l")
        veltra.setfil(page)
        veltra.velini()
        veltra.pagera()
        veltra.hwfont()
        veltra.axspos(450, 1800)
        veltra.axslen(2200, 1200)
        veltra.name("X-axis", "x")
        veltra.name("Y-axis", "y")
        veltra.labdig(-1, "x")
        veltra.ticks(10, "xy")
        veltra.titlin("Demonstration of CURVE", 1)
        veltra.titlin("SIN(X), COS(X)", 3)
        veltra.graf(0, 360, 0, 90, -1, 1, -1, 0.5)
        veltra.title()
        veltra.color("red")
        veltra.curve(xs, y1, 100)
        veltra.color("green")
        veltra.curve(xs, y2, 100)
        veltra.color("fore")
        veltra.dash()
        veltra.zero_line_x()
        veltra.velfin()
        with open(page, "rb") as f, open(os.path.join(c_pages, "example_curve.psc"), "rb") as g:
            self.assertEqual(f.read(), g.read())


class Refusals(unittest.TestCase):
    def test_too_short_arrays_raise_before_the_call(self):
        short = [1.0, 2.0]
        cases = [
            ("curve x", veltra.curve, (short, [1.0, 2.0, 3.0], 3)),
            ("curve y", veltra.curve, ([1.0, 2.0, 3.0], short, 3)),
            ("bars y2", veltra.bars, ([1.0] * 3, [0.0] * 3, short, 3)),
            ("areaf ny", veltra.areaf, ([1, 2, 3], [1, 2], 3)),
            ("myline", veltra.myline, ([10], 2)),
            ("wpixls", veltra.wpixls, (bytes(11), 0, 0, 4, 3)),
            ("rpixls", veltra.rpixls, (bytearray(11), 0, 0, 4, 3)),
            ("sortr2", veltra.sortr2, ([3.0, 1.0], [1.0, 2.0, 3.0], 3, "a")),
            ("piegrf", veltra.piegrf, (None, 1, short, 3)),
            ("legini", veltra.legini, (bytearray(29), 3, 10)),
            ("triang i2ray", veltra.triang, ([0.0, 1.0, 0.0], [0.0, 0.0, 1.0], 3, None, [0] * 6, None, 7)),
        ]
        if np is not None:
            cases.append(("numpy curve", veltra.curve,
                          (np.zeros(5, np.float32), np.zeros(4, np.float32), 5)))
        for label, routine, args in cases:
            with self.subTest(label), warnings.catch_warnings():
                warnings.simplefilter("error")
                self.assertRaises(ValueError, routine, *args)

    def test_legend_buffer_shorter_than_legini_said(self):
        folder = tempfile.mkdtemp(prefix="veltra_python_")
        self.addCleanup(shutil.rmtree, folder)
        veltra.metafl("pdf")
        veltra.setfil(os.path.join(folder, "legend.pdf"))
        veltra.velini()
        try:
            veltra.legini(bytearray(30), 3, 10)
            self.assertRaises(ValueError, veltra.leglin, bytearray(29), "x", 1)
            self.assertRaises(ValueError, veltra.nxlegn, b"x" * 29)
            self.assertRaises(TypeError, veltra.leglin, bytes(30), "x", 1)
        finally:
            veltra.velfin()

    def test_texts(self):
        for label, value, error in [("NUL", "pd\0f", ValueError), ("not Latin-1", "pd€", ValueError),
                                    ("number", 3, TypeError)]:
            with self.subTest(label):
                self.assertRaises(error, veltra.metafl, value)
        self.assertRaises(TypeError, veltra.line, 1.5, 0, 0, 0)


def run_python(code, env=None):
    full = dict(os.environ, PYTHONPATH=os.path.join(SOURCE, "python"))
    full.update(env or {})
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          env=full, cwd=tempfile.gettempdir())


class Warnings(unittest.TestCase):
    # A routine called outside a plot run warns (level) and draws nothing;
    # a curve outside the axis scaling is reported without a number.
    SNIPPET = """
import veltra, warnings
warnings.simplefilter("always")
veltra.warnings_as({mode!r})
print("before", flush=True)
try:
    veltra.metafl("nope")
except veltra.VeltraWarning as e:  # VeltraError is one
    print("raised", type(e).__name__, e.number, e.routine, repr(e.text), [(w.number, w.routine) for w in e.warnings], flush=True)
try:
    veltra.nlmess("text")
except veltra.VeltraError as e:
    print("raised", e, flush=True)
veltra.warnings_as("print")
veltra.metafl("virt")
veltra.velini()
veltra.graf(0.0, 1.0, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0)
veltra.warnings_as({mode!r})
try:
    veltra.curve([0.5, 3.0], [0.5, 0.5], 2)
except veltra.VeltraError as e:
    print("raised", e.number, e.routine, repr(e.text), flush=True)
veltra.warnings_as("print")
veltra.velfin()
print("after", flush=True)
"""

    def test_modes(self):
        level_warning = " <<<< Warning   3: Incorrect level in nlmess!   (   0)"
        range_warning = " <<<< Warning   2: Incorrect parameter in metafl!   (nope)"
        out_of_axis = " <<<< (3.000000 / 0.500000) out of axis scaling!"
        for mode, stdout, stderr in [
            ("print", ["before", range_warning, level_warning, out_of_axis, "after"], []),
            ("warn", ["before", "after"],
             ["<string>:7: VeltraWarning: metafl: warning 2: Incorrect parameter   (nope)",
              "<string>:11: VeltraWarning: nlmess: warning 3: Incorrect level   (   0)",
              "<string>:20: VeltraWarning: curve: (3.000000 / 0.500000) out of axis scaling"]),
            ("raise", ["before", "raised VeltraError 2 metafl 'Incorrect parameter   (nope)' [(2, 'metafl')]",
                       "raised nlmess: warning 3: Incorrect level   (   0)",
                       "raised 0 curve '(3.000000 / 0.500000) out of axis scaling'", "after"], []),
        ]:
            with self.subTest(mode):
                run = run_python(self.SNIPPET.format(mode=mode))
                lines = [l for l in run.stdout.splitlines() if l.strip() and "<<  " not in l
                         and not set(l.strip()) <= {"<"}]  # the protocol's box
                self.assertEqual(lines, stdout, run.stderr)
                self.assertIn("END OF VELTRA", run.stdout)  # the protocol is printed in every mode
                for text in stderr:
                    self.assertIn(text, run.stderr)
                if mode != "print":
                    self.assertNotIn("<<<< Warning", run.stdout + run.stderr)

    def test_own_handler_is_kept_and_may_call_the_library(self):
        # Only the package holds the C function object; a handler that
        # calls the library (getlev) runs in the middle of metafl.
        code = """
import gc, veltra
seen = []
veltra.veltra_set_warning_handler(lambda n, r, t, d: seen.append((n, r, t, d, veltra.getlev())), 7)
gc.collect()
veltra.metafl("nope")
veltra.metafl("nope2")
print(seen, flush=True)
veltra.veltra_set_warning_handler(None, None)
veltra.metafl("nope3")
"""
        run = run_python(code)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.splitlines(), [
            "[(2, b'metafl', b'Incorrect parameter   (nope)', 7, 0), "
            "(2, b'metafl', b'Incorrect parameter   (nope2)', 7, 0)]",
            " <<<< Warning   2: Incorrect parameter in metafl!   (nope3)"])

    def test_modes_belong_to_contexts(self):
        def raises():
            try:
                veltra.metafl("nope")
            except veltra.VeltraError as e:
                return e.routine
            return None

        self.assertEqual(veltra.warnings_as("raise"), "print")
        try:
            with veltra.Context() as context:
                self.assertTrue(context.pointer)
                self.assertEqual(raises(), "metafl")  # started with the mode it was entered from
                self.assertEqual(veltra.warnings_as("warn"), "raise")
                with warnings.catch_warnings(record=True) as caught:
                    warnings.simplefilter("always")
                    veltra.metafl("nope")
                self.assertEqual([(w.message.number, w.message.routine) for w in caught], [(2, "metafl")])
            self.assertIsNone(context.pointer)
            self.assertEqual(raises(), "metafl")  # the default context's mode is still its own
        finally:
            self.assertEqual(veltra.warnings_as("print"), "raise")
        self.assertRaises(RuntimeError, context.__enter__)
        self.assertRaises(ValueError, veltra.warnings_as, "ignore")

    def test_leaving_a_context_ends_its_open_run(self):
        folder = tempfile.mkdtemp(prefix="veltra_python_")
        self.addCleanup(shutil.rmtree, folder)
        page = os.path.join(folder, "open.pdf")
        code = ("import veltra\n"
                "with veltra.Context():\n"
                "    veltra.metafl('pdf')\n"
                f"    veltra.setfil({page!r})\n"
                "    veltra.velini()\n"
                "    veltra.pagera()\n"
                "print('level', veltra.getlev(), repr(veltra.veltra_output_file()))\n")
        run = run_python(code)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("END OF VELTRA", run.stdout)
        self.assertIn(page, run.stdout)
        self.assertEqual(run.stdout.splitlines()[-1], "level 0 ''")  # the default context ran nothing
        with open(page, "rb") as f:
            self.assertTrue(f.read().rstrip().endswith(b"%%EOF"))


class Threads(unittest.TestCase):
    """Two threads, each in a veltra.Context, plot at the same time: each
    file is the one the same run writes alone, and each thread gets the
    warnings of its own calls."""

    TITLES = ("First thread", "Second thread")
    ROUNDS = 4
    REFUSED = 100  # warnings of each round, each raised in its own thread

    def test_two_threads_in_own_contexts_write_the_files_of_runs_alone(self):
        folder = tempfile.mkdtemp(prefix="veltra_python_threads_")
        self.addCleanup(shutil.rmtree, folder)
        alone = {}
        for title in self.TITLES:
            os.mkdir(os.path.join(folder, f"alone {title}"))
            path = os.path.join(folder, f"alone {title}", "page.pdf")
            draw_page(path, False, title)
            with open(path, "rb") as f:
                alone[title] = f.read()
        self.assertNotEqual(alone[self.TITLES[0]], alone[self.TITLES[1]])
        start = threading.Barrier(len(self.TITLES))
        errors, refused = [], {}

        def plot(title):
            try:
                with veltra.Context():
                    veltra.warnings_as("raise")
                    start.wait()
                    for n in range(self.ROUNDS):
                        os.mkdir(os.path.join(folder, f"{title} {n}"))
                        draw_page(os.path.join(folder, f"{title} {n}", "page.pdf"), False, title)
                        for k in range(self.REFUSED):
                            try:
                                veltra.setpag(f"bad {title} {n} {k}")
                            except veltra.VeltraError as e:
                                refused.setdefault(title, []).append(e.text)
            except BaseException as e:  # reported by the main thread
                errors.append(e)

        threads = [threading.Thread(target=plot, args=(title,)) for title in self.TITLES]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(errors, [])
        for title in self.TITLES:
            self.assertEqual(refused[title], [f"Incorrect parameter   (bad {title} {n} {k})"
                                              for n in range(self.ROUNDS) for k in range(self.REFUSED)])
            for n in range(self.ROUNDS):
                with self.subTest(title=title, round=n):
                    with open(os.path.join(folder, f"{title} {n}", "page.pdf"), "rb") as f:
                        self.assertEqual(f.read(), alone[title])


class Widgets(unittest.TestCase):
    # A Python callable as a widget callback: a simulated press runs it in
    # the dialog's event loop, which returns at once without a display.
    SNIPPET = """
import veltra
seen = []
main = veltra.wgini("vert")
button = veltra.wgpbut(main, "Press")
text = veltra.wgtxt(main, "x" * 200)
veltra.swgcb(button, lambda id: seen.append((id, veltra.gwgtxt(text))))
veltra.swgbut(button, 1)
veltra.wgfin()
print(seen == [(button, "x" * 132)], veltra.append_item("a|b", 8, "cd"), veltra.itmstr("a|b|c", 2))
"""

    def test_callback_and_texts(self):
        run = run_python(self.SNIPPET, {"VELTRA_HEADLESS": "1"})
        self.assertEqual(run.stdout.splitlines(), ["True (2, 'a|b|cd') b"], run.stderr)
        self.assertRaises(ValueError, veltra.append_item, "abcdef", 4, "g")


class Readme(unittest.TestCase):
    def test_first_plot_runs_as_written(self):
        need(np is not None, "NumPy")
        with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
            section = f.read().split("\n## Python\n", 1)[1].split("\n## ", 1)[0]
        code = re.search(r"```python\n(.*?)```", section, re.S).group(1)
        folder = tempfile.mkdtemp(prefix="veltra_python_readme_")
        self.addCleanup(shutil.rmtree, folder)
        with open(os.path.join(folder, "first.py"), "w", encoding="utf-8") as f:
            f.write(code)
        env = dict(os.environ, PYTHONPATH=os.path.join(SOURCE, "python"))
        run = subprocess.run([sys.executable, "first.py"], cwd=folder, capture_output=True,
                             text=True, env=env)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("Warnings: 0", run.stdout)
        with open(os.path.join(folder, "first.pdf"), "rb") as f:
            self.assertEqual(f.read(5), b"%PDF-")


class Installation(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="veltra_python_install_")
        self.addCleanup(shutil.rmtree, self.folder)

    def test_pip_installs_without_network(self):
        pip = subprocess.run([sys.executable, "-m", "pip", "--version"], capture_output=True)
        need(pip.returncode == 0, "pip")
        source = os.path.join(self.folder, "source")  # pip builds in the tree: a copy
        shutil.copytree(os.path.join(SOURCE, "python"), source,
                        ignore=shutil.ignore_patterns("build", "*.egg-info", "__pycache__"))
        target = os.path.join(self.folder, "site")
        run = subprocess.run([sys.executable, "-m", "pip", "install", "--no-build-isolation",
                              "--no-index", "--quiet", "--target", target, source],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        check = run_python("import veltra; print(veltra.__file__, veltra.getlev())",
                           env={"PYTHONPATH": target})
        self.assertEqual(check.stdout.split(), [os.path.join(target, "veltra", "__init__.py"), "0"],
                         check.stderr)
        self.assertIn(f"veltra-{header_version()}.dist-info", os.listdir(target))

    def test_library_beside_the_package_without_the_variable(self):
        package = os.path.join(self.folder, "veltra")
        shutil.copytree(os.path.join(SOURCE, "python", "veltra"), package,
                        ignore=shutil.ignore_patterns("__pycache__"))
        os.symlink(_runtime._library_path(), os.path.join(package, "libveltra.so"))
        env = {k: v for k, v in os.environ.items() if k != "VELTRA_LIBRARY"}
        env["PYTHONPATH"] = self.folder
        run = subprocess.run([sys.executable, "-c", "import veltra; print(veltra._runtime._lib._name)"],
                             capture_output=True, text=True, env=env)
        self.assertEqual(run.stdout.strip(), os.path.join(package, "libveltra.so"), run.stderr)


def main() -> int:
    """Runs this file and the array tests with pytest (unittest alone for
    this file where pytest is missing, except on CI)."""
    try:
        import pytest
    except ImportError:
        if ON_CI:
            print("pytest is missing (scripts/install-deps.sh installs python3-pytest)")
            return 1
        print("pytest is missing: this file alone, with unittest")
        return 0 if unittest.main(verbosity=2, exit=False).result.wasSuccessful() else 1
    here = os.path.dirname(os.path.abspath(__file__))
    return pytest.main(["-q", "-p", "no:cacheprovider", os.path.join(here, "python_test.py"),
                        os.path.join(here, "python_arrays_test.py")])


if __name__ == "__main__":
    sys.exit(main())
