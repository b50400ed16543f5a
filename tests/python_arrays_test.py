"""Every array routine of the Python package, from the bindings' own table
(tools/make_python_bindings.py reads veltra.h), so that a routine added to
the header is covered here without a change:

- NumPy float32, float64, int32 and int64 arrays and plain lists give the
  same file and the same results as each other;
- an array one element short, None, or values of the wrong kind (texts,
  fractions for integers, integers too large) raise a Python error naming
  the argument before the library is called, never a crash.

Run by pytest (scripts/test.sh, and ctest through tests/python_test.py).
"""

import os
import re
import shutil
import sys
import tempfile

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import python_test as environment  # noqa: E402  (sets up the library and the package)

sys.path.insert(0, os.path.join(environment.SOURCE, "tools"))
import make_manual  # noqa: E402
import make_python_bindings as bindings  # noqa: E402

import veltra  # noqa: E402

try:
    import numpy as np
except ImportError:
    if environment.ON_CI:
        raise AssertionError("NumPy is missing (scripts/install-deps.sh installs python3-numpy)")
    pytest.skip("NumPy is missing", allow_module_level=True)

ROUTINES = bindings.parse_header(bindings.HEADER).routines


def is_array(routine, param):
    return (param.pointer and param.base in bindings.ELEMENTS
            and (routine.name, param.name) not in bindings.OUTPUT_VALUES)


ARRAY_ROUTINES = [r for r in ROUTINES if any(is_array(r, p) for p in r.params)]
LEVELS = make_manual.scan_code([(r.name, r.ret) for r in ARRAY_ROUTINES])


# ---- Calls that draw something a reader can compare -------------------------
# Routines named here get these arguments and surroundings; any other array
# routine gets the generic ones below (sizes 4, whole-number values).

def grid(n):
    return {"x": list(range(n)), "z": [float((i * 7 + j * 3) % 5) for i in range(n) for j in range(n)]}


G = grid(5)
RECIPES = {
    "myline": dict(args={"lengths": [10, 20, 30, 40], "count": 4}, after=lambda: veltra.line(0, 0, 900, 900)),
    "areaf": dict(args={"nx": [100, 400, 400, 100], "ny": [100, 100, 400, 400], "n": 4}),
    "curve": dict(args={"x": [1, 2, 3, 4, 5], "y": [3, 1, 4, 1, 5], "n": 5}),
    "shlpol": dict(args={"nx": [100, 900, 500], "ny": [100, 100, 800], "n": 3},
                   after=lambda: veltra.line(0, 400, 1200, 400)),
    "sortr2": dict(args={"x": [3, 1, 2, 5, 4], "y": [30, 10, 20, 50, 40], "n": 5, "order": "a"},
                   expect=([1, 2, 3, 4, 5], [10, 20, 30, 40, 50])),
    "bars": dict(args={"x": [1, 2, 3], "y1": [0, 0, 0], "y2": [3, 5, 2], "n": 3}),
    "piegrf": dict(args={"cbuf": None, "nlin": 0, "xray": [1, 2, 3], "n": 3}),
    "contur": dict(args={"xray": G["x"], "nx": 5, "yray": G["x"], "ny": 5, "zmat": G["z"], "zlev": 2.0}),
    "conclr": dict(args={"nclr": [10, 50, 100, 200], "n": 4}),
    "crvmat": dict(args={"zmat": G["z"][:16], "ixdim": 4, "iydim": 4, "ixpts": 1, "iypts": 1}),
    "conshd": dict(args={"xray": G["x"], "nx": 5, "yray": G["x"], "ny": 5, "zmat": G["z"],
                         "zlev": [1, 2, 3, 4], "nlev": 4}),
    "wpixls": dict(device="png", image=True, args={"iray": list(range(1, 13)), "ix": 3, "iy": 4, "nw": 4, "nh": 3}),
    "wpxrow": dict(device="png", image=True, args={"iray": [5, 6, 7, 8], "ix": 2, "iy": 2, "n": 4}),
    "rpixls": dict(device="png", image=True, args={"iray": [0] * 12, "ix": 3, "iy": 4, "nw": 4, "nh": 3},
                   before=lambda: veltra.wpixls(bytes(range(1, 13)), 3, 4, 4, 3),
                   expect=(list(range(1, 13)),)),
    "rpxrow": dict(device="png", image=True, args={"iray": [0] * 4, "ix": 2, "iy": 2, "n": 4},
                   before=lambda: veltra.wpxrow(bytes([5, 6, 7, 8]), 2, 2, 4),
                   expect=([5, 6, 7, 8],)),
}


def size_names(routine):
    names = set()
    for p in routine.params:
        if is_array(routine, p):
            names |= set(re.findall(r"[A-Za-z_]\w*", bindings.array_size(routine, p) or ""))
    return names


def generic_arguments(routine):
    """Sizes 4, other integers 1, reals 0.5, texts "a", callbacks that
    return 0, and arrays of whole numbers 1, 2, ... as long as needed."""
    sizes = size_names(routine)
    args = {}
    for p in routine.params:
        if "(" in p.ctype:
            args[p.name] = lambda *a: 0.0
        elif p.ctype == "int":
            args[p.name] = 4 if p.name in sizes else 1
        elif p.ctype == "float":
            args[p.name] = 0.5
        elif p.base == "char":
            args[p.name] = None if p.name == "cbuf" else "a"
    for p in routine.params:
        if is_array(routine, p):
            count = eval(bindings.array_size(routine, p), {}, dict(args))  # the bindings' size rule
            args[p.name] = [1 + i % 200 for i in range(count)]
    return args


def recipe(routine):
    found = dict(RECIPES.get(routine.name) or {"args": generic_arguments(routine)})
    found.setdefault("device", "svg")
    fact = LEVELS.get(routine.name)
    found.setdefault("level", max(1, fact.levels[0]) if fact and fact.levels else 1)
    if routine.name in ("crvmat",):
        found["level"] = 3
    return found


def as_kind(values, kind, param):
    if kind == "list":
        return list(values)
    return np.array(values, dtype=kind)


def run(routine, kind, folder):
    """One plot run calling the routine with its arrays in the given kind;
    the file's bytes, the results and the warnings."""
    spec = recipe(routine)
    path = os.path.join(folder, f"{routine.name}-{kind}.{spec['device']}")
    args = []
    for p in routine.params:
        value = spec["args"][p.name]
        args.append(as_kind(value, kind, p) if is_array(routine, p) else value)
    veltra.metafl(spec["device"])
    veltra.setpag("da4l")
    veltra.setfil(path)
    veltra.velini()
    try:
        if spec["level"] >= 2:
            veltra.axspos(400, 1700)
            veltra.axslen(1600, 1200)
        if spec["level"] == 2:
            veltra.graf(0, 10, 0, 2, 0, 10, 0, 2)
        elif spec["level"] == 3:
            veltra.autres(4, 4)
            veltra.graf3(0, 3, 0, 1, 0, 3, 0, 1, 0, 5, 0, 1)
        if spec.get("image"):
            veltra.imgini()
        if "before" in spec:
            spec["before"]()
        with _Warnings() as caught:
            result = getattr(veltra, routine.name)(*args)
        if "after" in spec:
            spec["after"]()
        if spec.get("image"):
            veltra.imgfin()
    finally:
        veltra.velfin()
    with open(path, "rb") as f:
        data = f.read()
    return data, normalise(result), caught.lines


class _Warnings:
    """The library's warnings of one call, as VeltraWarning lines."""

    def __enter__(self):
        import warnings
        self._previous = veltra.warnings_as("warn")
        self._catcher = warnings.catch_warnings(record=True)
        self._records = self._catcher.__enter__()
        warnings.simplefilter("always")
        self.lines = []
        return self

    def __exit__(self, *exc):
        self.lines = [str(w.message) for w in self._records if issubclass(w.category, veltra.VeltraWarning)]
        self._catcher.__exit__(*exc)
        veltra.warnings_as(self._previous)
        return False


def normalise(result):
    if result is None:
        return None
    if isinstance(result, tuple):
        return tuple(normalise(r) for r in result)
    if hasattr(result, "tolist"):
        return [float(v) for v in result.tolist()]
    if isinstance(result, (list, bytes, bytearray)) or hasattr(result, "__len__"):
        return [float(v) for v in list(result)]
    return result


KINDS = ["float32", "float64", "int32", "int64", "list"]


@pytest.fixture
def folder():
    path = tempfile.mkdtemp(prefix="veltra_arrays_")
    yield path
    shutil.rmtree(path)


def test_the_table_has_the_array_routines():
    names = {r.name for r in ARRAY_ROUTINES}
    assert {"curve", "areaf", "bars", "conshd", "wpixls", "rpixls", "sortr2"} <= names
    assert not set(RECIPES) - names, "recipes of routines the header no longer has"


@pytest.mark.parametrize("routine", ARRAY_ROUTINES, ids=lambda r: r.name)
def test_every_kind_of_array_gives_the_same_result(routine, folder):
    baseline = run(routine, "float32", folder)
    assert baseline[0], "no output"
    expect = RECIPES.get(routine.name, {}).get("expect")
    if expect is not None:
        want = tuple([float(v) for v in e] for e in expect)
        assert baseline[1] == (want[0] if len(want) == 1 else want)
    for kind in KINDS[1:]:
        assert run(routine, kind, folder) == baseline, f"{kind} differs from float32"


def bad_calls(routine):
    """(label, arguments, error) of calls that must be refused."""
    spec = recipe(routine)
    base = dict(spec["args"])
    for p in routine.params:
        if not is_array(routine, p):
            continue
        needed = len(base[p.name])
        integer = p.base != "float"
        cases = [("short", base[p.name][:needed - 1], ValueError),
                 ("texts", ["a"] * needed, TypeError),
                 ("nested", [[1, 2], [3]] + [1] * (needed - 2), TypeError)]
        if needed and p.const:
            cases.append(("None", None, ValueError))
        if integer:
            cases += [("fractions", [0.5] * needed, TypeError),
                      ("too large", [2**40] * needed, OverflowError),
                      ("numpy fractions", np.full(needed, 1.25), TypeError),
                      ("numpy too large", np.full(needed, 2**40, dtype=np.int64), OverflowError)]
        if p.base == "unsigned char":
            cases.append(("negative", [-1] * needed, OverflowError))
        for label, value, error in cases:
            yield f"{p.name} {label}", p.name, dict(base, **{p.name: value}), error


@pytest.mark.parametrize("routine", ARRAY_ROUTINES, ids=lambda r: r.name)
def test_wrong_arrays_raise_a_python_error_naming_the_argument(routine, folder):
    spec = recipe(routine)
    veltra.metafl(spec["device"])
    veltra.setfil(os.path.join(folder, "refused." + spec["device"]))
    veltra.velini()
    try:
        if spec.get("image"):
            veltra.imgini()
        for label, name, args, error in bad_calls(routine):
            with pytest.raises(error) as raised:
                getattr(veltra, routine.name)(*[args[p.name] for p in routine.params])
            assert name in str(raised.value), f"{label}: {raised.value}"
        if spec.get("image"):
            veltra.imgfin()
    finally:
        veltra.velfin()
