#!/usr/bin/env python3
"""Writes python/veltra/_api.py, the Python bindings of every routine that
include/veltra.h declares.

    python3 tools/make_python_bindings.py           # writes the file
    python3 tools/make_python_bindings.py --check   # exit 1 if it is out of date

Each declaration is one line `VELTRA_API <type> <name>(<args>); /* comment */`
(the comment may instead be on the line after). Every routine gets its ctypes
argtypes and restype and a wrapper with type hints and the comment as its
docstring. A pointer argument the rules below cannot place stops the run, so
a new kind of routine in the header needs a decision here, not a guess.
"""

from __future__ import annotations

import argparse
import difflib
import keyword
import os
import re
import sys
from dataclasses import dataclass
from typing import List, Optional

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEADER = os.path.join(ROOT, "include", "veltra.h")
OUTPUT = os.path.join(ROOT, "python", "veltra", "_api.py")

# The number of elements an array argument needs, where it is not simply
# the routine's `n` or `count` argument.
ARRAY_SIZES = {
    ("wpixls", "iray"): "nw * nh",
    ("rpixls", "iray"): "nw * nh",
    ("contur", "xray"): "nx",
    ("contur", "yray"): "ny",
    ("contur", "zmat"): "nx * ny",
    ("crvmat", "zmat"): "ixdim * iydim",
    ("conshd", "xray"): "nx",
    ("conshd", "yray"): "ny",
    ("conshd", "zmat"): "nx * ny",
    ("conshd", "zlev"): "nlev",
}
# Arrays the library changes or fills (a pointer without const is an array
# only when it is named here or in OUTPUT_VALUES).
CHANGED_ARRAYS = {("sortr2", "x"), ("sortr2", "y"), ("rpixls", "iray"), ("rpxrow", "iray")}
# Single values the library writes through a pointer: returned in Python.
OUTPUT_VALUES = {("trfdat", "day"), ("trfdat", "month"), ("trfdat", "year"), ("rpixel", "iclr")}

# Texts the library writes into a buffer of the given size: returned in Python.
OUTPUT_TEXTS = {("gwgtxt", "text"): 133, ("gwgfil", "file"): 133}
# Texts the library changes in a buffer whose size is the named argument:
# passed as a str and returned with the change.
INOUT_TEXTS = {("append_item", "list"): "size"}
# Function-pointer types of callbacks: their ctypes prototype in the runtime.
CALLBACKS = {"VeltraCallback": "_r.Callback", "VeltraDataCallback": "_r.DataCallback"}

# Scalar C types: ctypes type, Python type hint, converter.
SCALARS = {
    "int": ("_c.c_int", "int", "_r.integer"),
    "float": ("_c.c_float", "float", "_r.real"),
}
# Element types of arrays: ctypes type, hint, kind for the runtime.
ELEMENTS = {
    "float": ("_c.c_float", "_r.FloatArray"),
    "int": ("_c.c_int", "_r.IntArray"),
    "unsigned char": ("_c.c_ubyte", "_r.ByteArray"),
}

DECLARATION = re.compile(
    r"^VELTRA_API\s+(?P<ret>[\w\s\*]+?)\s*\b(?P<name>\w+)\s*\((?P<args>[^)]*)\)\s*;\s*"
    r"(?:/\*\s*(?P<comment>.*?)\s*\*/)?\s*$")
COMMENT_LINE = re.compile(r"^\s*/\*\s*(?P<comment>.*?)\s*\*/\s*$")
PARAMETER = re.compile(r"^(?P<type>(?:const\s+)?(?:unsigned\s+)?\w+\s*\**)\s*(?P<name>\w+)$")


@dataclass
class Param:
    ctype: str  # normalised: "int", "const float*", "char*", ...
    name: str

    @property
    def base(self) -> str:
        return self.ctype.replace("const ", "").rstrip("*").strip()

    @property
    def pointer(self) -> bool:
        return self.ctype.endswith("*")

    @property
    def const(self) -> bool:
        return self.ctype.startswith("const ")

    @property
    def py(self) -> str:
        return self.name + "_" if keyword.iskeyword(self.name) else self.name


@dataclass
class Routine:
    ret: str
    name: str
    params: List[Param]
    comment: str


def normalise(ctype: str) -> str:
    ctype = re.sub(r"\s+", " ", ctype.strip())
    return re.sub(r"\s*\*", "*", ctype)


def parse_header(path: str) -> List[Routine]:
    lines = open(path, encoding="utf-8").read().splitlines()
    routines = []
    for number, line in enumerate(lines):
        if not line.startswith("VELTRA_API "):
            continue
        match = DECLARATION.match(line)
        if not match:
            sys.exit(f"{path}:{number + 1}: not a one-line declaration: {line}")
        comment = match.group("comment")
        if comment is None and number + 1 < len(lines):
            below = COMMENT_LINE.match(lines[number + 1])
            comment = below.group("comment") if below else None
        if not comment:
            sys.exit(f"{path}:{number + 1}: {match.group('name')} has no comment")
        params = []
        args = match.group("args").strip()
        if args != "void":
            for arg in args.split(","):
                p = PARAMETER.match(arg.strip())
                if not p:
                    sys.exit(f"{path}:{number + 1}: cannot read the argument '{arg.strip()}'")
                params.append(Param(normalise(p.group("type")), p.group("name")))
        routines.append(Routine(normalise(match.group("ret")), match.group("name"), params,
                                comment))
    return routines


def array_size(routine: Routine, param: Param) -> Optional[str]:
    size = ARRAY_SIZES.get((routine.name, param.name))
    if size:
        return size
    names = [p.name for p in routine.params if p.ctype == "int"]
    for candidate in ("n", "count"):
        if candidate in names:
            return candidate
    return None


def ctypes_of(routine: Routine, param: Param) -> str:
    if param.ctype in SCALARS:
        return SCALARS[param.ctype][0]
    if param.ctype in CALLBACKS:
        return CALLBACKS[param.ctype]
    if param.ctype == "void*":
        return "_c.c_void_p"
    if param.base == "char":
        return "_c.c_char_p" if param.const else "_c.c_void_p"
    if param.base in ELEMENTS:
        return f"_c.POINTER({ELEMENTS[param.base][0]})"
    sys.exit(f"{routine.name}: no ctypes type for {param.ctype}")


def restype_of(routine: Routine) -> str:
    return {"void": "None", "int": "_c.c_int", "float": "_c.c_float",
            "const char*": "_c.c_char_p"}.get(routine.ret) or sys.exit(
        f"{routine.name}: no ctypes type for the result {routine.ret}")


def generate(routines: List[Routine]) -> str:
    out = [
        '"""The routines of veltra.h. Generated by tools/make_python_bindings.py',
        'from include/veltra.h: do not edit, run the generator."""',
        "",
        "from __future__ import annotations",
        "",
        "import ctypes as _c",
        "from typing import Optional, Tuple",
        "",
        "from . import _runtime as _r",
        "",
        "_lib = _r.library()",
        "",
        "__all__ = [",
    ]
    out += [f'    "{r.name}",' for r in routines]
    out += ["]", ""]
    for r in routines:
        out += ["", "", *wrapper(r)]
    return "\n".join(out) + "\n"


def wrapper(r: Routine) -> List[str]:
    argtypes = ", ".join(ctypes_of(r, p) for p in r.params)
    lines = [f"_lib.{r.name}.argtypes = ({argtypes}{',' if len(r.params) == 1 else ''})",
             f"_lib.{r.name}.restype = {restype_of(r)}"]
    signature, convert, after, call_args, results, hints = [], [], [], [], [], []
    if r.ret != "void":
        results.append("_result" if r.ret != "const char*" else "_r.returned_text(_result)")
        hints.append({"int": "int", "float": "float", "const char*": "str"}[r.ret])
    arrays = []
    for p in r.params:
        if p.ctype in CALLBACKS:
            # The C function object is kept alive by the runtime.
            signature.append(f"{p.py}: Optional[_r.CallbackFunction]")
            convert.append(f"{p.py} = _r.callback({p.py}, {p.name!r}, {CALLBACKS[p.ctype]})")
            call_args.append(p.py)
        elif p.ctype == "void*":
            signature.append(f"{p.py}: Optional[int]")
            call_args.append(p.py)
        elif (r.name, p.name) in OUTPUT_TEXTS:
            arrays.append(f"_arg_{p.py} = _r.text_out({OUTPUT_TEXTS[(r.name, p.name)]})")
            call_args.append(f"_arg_{p.py}")
            results.append(f"_r.buffer_text(_arg_{p.py})")
            hints.append("str")
        elif (r.name, p.name) in INOUT_TEXTS:
            size = INOUT_TEXTS[(r.name, p.name)]
            signature.append(f"{p.py}: str")
            arrays.append(f"_arg_{p.py} = _r.text_inout({p.py}, {size}, {p.name!r})")
            call_args.append(f"_arg_{p.py}")
            results.append(f"_r.buffer_text(_arg_{p.py})")
            hints.append("str")
        elif not p.pointer:
            hint, convert_fn = SCALARS[p.ctype][1], SCALARS[p.ctype][2]
            signature.append(f"{p.py}: {hint}")
            convert.append(f"{p.py} = {convert_fn}({p.py}, {p.name!r})")
            call_args.append(p.py)
        elif p.base == "char" and p.name == "cbuf":
            # A legend buffer: lines of characters, not a NUL-ended text.
            if r.name == "legini":
                signature.append(f"{p.py}: Optional[_r.Buffer]")
                arrays.append(f"if {p.py} is None:\n        {p.py} = _r.legend_buffer(nlin, nmax)")
                arrays.append(f"_arg_{p.py} = _r.legend_out({p.py}, {p.name!r}, nlin * nmax)")
                arrays.append("_level = _lib.getlev()")
                after.append("_r.legend_started(nlin, nmax, _level)")
                results.append(p.py)
                hints.append("_r.Buffer")
            else:
                signature.append(f"{p.py}: Optional[_r.Buffer]")
                fn = "legend_in" if p.const else "legend_out"
                arrays.append(f"_arg_{p.py} = _r.{fn}({p.py}, {p.name!r})")
            call_args.append(f"_arg_{p.py}")
        elif p.ctype == "const char*":
            signature.append(f"{p.py}: str")
            convert.append(f"{p.py} = _r.text({p.py}, {p.name!r})")
            call_args.append(p.py)
        elif p.base in ELEMENTS:
            hint = ELEMENTS[p.base][1]
            if (r.name, p.name) in OUTPUT_VALUES:
                # An output value: returned instead of passed.
                ctype = ELEMENTS[p.base][0]
                arrays.append(f"_arg_{p.py} = {ctype}()")
                call_args.append(f"_c.byref(_arg_{p.py})")
                results.append(f"_arg_{p.py}.value")
                hints.append(SCALARS[p.base][1])
                continue
            if not p.const and (r.name, p.name) not in CHANGED_ARRAYS:
                sys.exit(f"{r.name}: is {p.name} an output value or an array the library changes?")
            size = array_size(r, p)
            if size is None:
                sys.exit(f"{r.name}: no size for the array {p.name}")
            if p.const:
                signature.append(f"{p.py}: {hint}")
                arrays.append(f"_arg_{p.py} = _r.array_in({p.py}, {size}, {p.name!r}, {p.base!r})")
                call_args.append(f"_arg_{p.py}")
            else:
                signature.append(f"{p.py}: Optional[{hint}]")
                arrays.append(f"_arg_{p.py} = _r.array_out({p.py}, {size}, {p.name!r}, {p.base!r})")
                call_args.append(f"_arg_{p.py}.pointer")
                results.append(f"_arg_{p.py}.write_back()")
                hints.append("_r.ArrayResult")
        else:
            sys.exit(f"{r.name}: no rule for the argument {p.ctype} {p.name}")
    if not hints:
        returns = "None"
    elif len(hints) == 1:
        returns = hints[0]
    else:
        returns = f"Tuple[{', '.join(hints)}]"
    prototype = f"{r.ret} {r.name}({', '.join(f'{p.ctype} {p.name}' for p in r.params) or 'void'})"
    doc = r.comment.replace("\\", "\\\\").replace('"""', '\\"\\"\\"')
    lines += [f"def {r.name}({', '.join(signature)}) -> {returns}:",
              f'    """{doc}.', "", f"    C: {prototype}", '    """']
    body = convert + arrays
    call = f"_r.call(_lib.{r.name}{''.join(', ' + a for a in call_args)})"
    body.append(f"_result = {call}" if r.ret != "void" else call)
    body += after
    if results:
        body.append("return " + ", ".join(results))
    lines += ["    " + line for line in body]
    return lines


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="exit 1 if the file is out of date")
    parser.add_argument("--header", default=HEADER)
    parser.add_argument("--output", default=OUTPUT)
    options = parser.parse_args()
    text = generate(parse_header(options.header))
    try:
        current = open(options.output, encoding="utf-8").read()
    except FileNotFoundError:
        current = ""
    if options.check:
        if current == text:
            return 0
        sys.stdout.writelines(difflib.unified_diff(current.splitlines(True), text.splitlines(True),
                                                   options.output, "generated"))
        print(f"{options.output} is out of date: run tools/make_python_bindings.py", file=sys.stderr)
        return 1
    if current != text:
        with open(options.output, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
