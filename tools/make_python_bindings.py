#!/usr/bin/env python3
"""Writes python/veltra/_api.py, the Python bindings of every routine that
include/veltra.h declares.

    python3 tools/make_python_bindings.py           # writes the files
    python3 tools/make_python_bindings.py --check   # exit 1 if one is out of date

It also writes python/veltra/_version.py, the package's version: the text
of VELTRA_VERSION in the header (pyproject.toml reads it from there).

Each declaration is one line `VELTRA_API <type> <name>(<args>); /* comment */`
(the comment may instead be on the line after). Every routine gets its ctypes
argtypes and restype and a wrapper with type hints and the comment as its
docstring. A pointer argument the rules below cannot place stops the run, so
a new kind of routine in the header needs a decision here, not a guess.

Types the header declares become Python names of _api.py: an opaque
`typedef struct x x;` a ctypes structure `x` whose pointers the routines
take and return (a NULL pointer is falsy; None passes NULL), and a
function-pointer typedef its ctypes CFUNCTYPE prototype.
"""

from __future__ import annotations

import argparse
import difflib
import keyword
import os
import re
import sys
import textwrap
from dataclasses import dataclass
from typing import List, Optional, Tuple

from c_arguments import split_arguments

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEADER = os.path.join(ROOT, "include", "veltra.h")
OUTPUT = os.path.join(ROOT, "python", "veltra", "_api.py")
VERSION_FILE = "_version.py"  # beside the output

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
    ("triang", "i1ray"): "nmax",
    ("triang", "i2ray"): "nmax",
    ("triang", "i3ray"): "nmax",
    ("surmat", "zmat"): "ixdim * iydim",
}
# Arrays the library changes or fills (a pointer without const is an array
# only when it is named here or in OUTPUT_VALUES).
CHANGED_ARRAYS = {("sortr2", "x"), ("sortr2", "y"), ("rpixls", "iray"), ("rpxrow", "iray"),
                  ("triang", "i1ray"), ("triang", "i2ray"), ("triang", "i3ray")}
# Single values the library writes through a pointer: returned in Python.
OUTPUT_VALUES = {("trfdat", "day"), ("trfdat", "month"), ("trfdat", "year"), ("rpixel", "iclr"),
                 ("user_to_plot", "xp"), ("user_to_plot", "yp")}

# Texts the library writes into a buffer of the given size: returned in Python.
OUTPUT_TEXTS = {("gwgtxt", "text"): 133, ("gwgfil", "file"): 133}
# Texts the library changes in a buffer whose size is the named argument:
# passed as a str and returned with the change.
INOUT_TEXTS = {("append_item", "list"): "size"}
# Function-pointer types of callbacks: their ctypes prototype in the runtime.
CALLBACKS = {"VeltraCallback": "_r.Callback", "VeltraDataCallback": "_r.DataCallback"}
# Arguments of a function-pointer type of the header that the library keeps
# after the call, in the current context: the runtime keeps the C function
# object alive for as long as that context may call it.
KEPT_PER_CONTEXT = {("veltra_set_warning_handler", "handler")}
# What the runtime learns after a call (the routine's arguments and its
# _result are in scope); FREED_AFTER also when the call raises (a warning in
# "raise" mode), the C side having done its part.
AFTER_CALL = {"veltra_context_new": "_r.context_made(_result)"}
FREED_AFTER = {"veltra_context_free": "_r.context_freed(context)"}

# Scalar C types: ctypes type, Python type hint, converter.
SCALARS = {
    "int": ("_c.c_int", "int", "_r.integer"),
    "float": ("_c.c_float", "float", "_r.real"),
}
# Argument types of the function-pointer typedefs: ctypes type, hint.
TYPEDEF_ARGUMENTS = {
    "int": ("_c.c_int", "int"),
    "float": ("_c.c_float", "float"),
    "const char*": ("_c.c_char_p", "bytes"),
    "void*": ("_c.c_void_p", "Optional[int]"),
}
# Element types of arrays: ctypes type, hint, kind for the runtime.
ELEMENTS = {
    "float": ("_c.c_float", "_r.FloatArray"),
    "int": ("_c.c_int", "_r.IntArray"),
    "unsigned char": ("_c.c_ubyte", "_r.ByteArray"),
}

DECLARATION = re.compile(
    r"^VELTRA_API\s+(?P<ret>[\w\s\*]+?)\s*\b(?P<name>\w+)\s*\((?P<args>(?:[^()]|\([^()]*\))*)\)\s*;\s*"
    r"(?:/\*\s*(?P<comment>.*?)\s*\*/)?\s*$")
COMMENT_LINE = re.compile(r"^\s*/\*\s*(?P<comment>.*?)\s*\*/\s*$")
PARAMETER = re.compile(r"^(?P<type>(?:const\s+)?(?:unsigned\s+)?\w+\s*\**)\s*(?P<name>\w+)$")
# A function-pointer argument: "float (*zfun)(float u, float v, int iopt)".
CALLBACK = re.compile(r"^(?P<ret>\w+)\s*\(\s*\*\s*(?P<name>\w+)\s*\)\s*\((?P<args>[^()]*)\)$")
OPAQUE_TYPEDEF = re.compile(r"^typedef\s+struct\s+(?P<tag>\w+)\s+(?P<name>\w+)\s*;")
FUNCTION_TYPEDEF = re.compile(
    r"^typedef\s+(?P<ret>\w+)\s*\(\s*\*\s*(?P<name>\w+)\s*\)\s*\((?P<args>[^()]*)\)\s*;")
VERSION = re.compile(r'^#define\s+VELTRA_VERSION\s+"(?P<version>[^"]+)"')


@dataclass
class Param:
    ctype: str  # normalised: "int", "const float*", "char*", ...; "callback" for a function pointer
    name: str
    # Of a callback: the result type and the argument types.
    callback_ret: str = ""
    callback_args: Tuple[str, ...] = ()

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


def parse_argument(arg: str, where: str) -> Param:
    callback = CALLBACK.match(arg)
    if callback:
        types = []
        for a in split_arguments(callback.group("args")):
            p = PARAMETER.match(a)
            if not p or normalise(p.group("type")) not in SCALARS:
                sys.exit(f"{where}: a callback argument must be int or float: '{a}'")
            types.append(normalise(p.group("type")))
        if callback.group("ret") not in SCALARS and callback.group("ret") != "void":
            sys.exit(f"{where}: a callback must return int, float or void: '{arg}'")
        return Param("callback", callback.group("name"), callback.group("ret"), tuple(types))
    p = PARAMETER.match(arg)
    if not p:
        sys.exit(f"{where}: cannot read the argument '{arg}'")
    return Param(normalise(p.group("type")), p.group("name"))


def callback_type(routine: Routine, param: Param) -> str:
    """The module-level name of the ctypes prototype of a callback argument."""
    return f"{routine.name}_{param.name}_callback"


def callback_prototype(param: Param) -> str:
    result = "None" if param.callback_ret == "void" else SCALARS[param.callback_ret][0]
    return f"_c.CFUNCTYPE({', '.join([result] + [SCALARS[t][0] for t in param.callback_args])})"


@dataclass
class FunctionType:
    """A function-pointer typedef of the header."""
    name: str
    ret: str
    args: List[Tuple[str, str]]  # (C type, name)
    comment: str


@dataclass
class Header:
    routines: List[Routine]
    opaque: List[str]  # the names of `typedef struct x x;`
    functions: List[FunctionType]
    version: str

    def function(self, name: str) -> Optional[FunctionType]:
        return next((f for f in self.functions if f.name == name), None)


def comment_above(lines: List[str], number: int) -> str:
    """The comment that ends on the line before lines[number], joined."""
    end = number - 1
    if end < 0 or not lines[end].rstrip().endswith("*/"):
        return ""
    start = end
    while start > 0 and "/*" not in lines[start]:
        start -= 1
    text = " ".join(l.strip() for l in lines[start:end + 1])
    text = re.sub(r"^/\*+|\*/$", "", text)
    return re.sub(r"\s*\*\s+", " ", " " + text).strip()


def parse_function_type(match, where: str) -> FunctionType:
    args = []
    for a in split_arguments(match.group("args")):
        p = PARAMETER.match(a)
        if not p or normalise(p.group("type")) not in TYPEDEF_ARGUMENTS:
            sys.exit(f"{where}: no ctypes type for the argument '{a}' of {match.group('name')}")
        args.append((normalise(p.group("type")), p.group("name")))
    if match.group("ret") != "void" and match.group("ret") not in SCALARS:
        sys.exit(f"{where}: {match.group('name')} must return int, float or void")
    return FunctionType(match.group("name"), match.group("ret"), args, "")


def parse_header(path: str) -> Header:
    lines = open(path, encoding="utf-8").read().splitlines()
    routines, opaque, functions, version = [], [], [], ""
    for number, line in enumerate(lines):
        where = f"{path}:{number + 1}"
        if VERSION.match(line):
            version = VERSION.match(line).group("version")
        if OPAQUE_TYPEDEF.match(line):
            m = OPAQUE_TYPEDEF.match(line)
            if m.group("tag") != m.group("name"):
                sys.exit(f"{where}: an opaque type is 'typedef struct x x;': {line}")
            opaque.append(m.group("name"))
        elif FUNCTION_TYPEDEF.match(line) and FUNCTION_TYPEDEF.match(line).group("name") not in CALLBACKS:
            function = parse_function_type(FUNCTION_TYPEDEF.match(line), where)
            function.comment = comment_above(lines, number)
            functions.append(function)
        elif line.startswith("typedef") and not FUNCTION_TYPEDEF.match(line):
            sys.exit(f"{where}: a typedef the bindings have no rule for: {line}")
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
            for arg in split_arguments(args):
                params.append(parse_argument(arg, f"{path}:{number + 1}"))
        routines.append(Routine(normalise(match.group("ret")), match.group("name"), params,
                                comment))
    if not version:
        sys.exit(f"{path}: no '#define VELTRA_VERSION \"...\"'")
    return Header(routines, opaque, functions, version)


def array_size(routine: Routine, param: Param) -> Optional[str]:
    size = ARRAY_SIZES.get((routine.name, param.name))
    if size:
        return size
    names = [p.name for p in routine.params if p.ctype == "int"]
    for candidate in ("n", "count"):
        if candidate in names:
            return candidate
    return None


def pointer_type(name: str) -> str:
    """The ctypes pointer type of an opaque type of the header."""
    return f"{name}_p"


def ctypes_of(header: Header, routine: Routine, param: Param) -> str:
    if param.ctype == "callback":
        return callback_type(routine, param)
    if param.ctype in SCALARS:
        return SCALARS[param.ctype][0]
    if param.ctype in CALLBACKS:
        return CALLBACKS[param.ctype]
    if header.function(param.ctype):
        return param.ctype
    if param.pointer and param.base in header.opaque and param.ctype.count("*") == 1:
        return pointer_type(param.base)
    if param.ctype == "void*":
        return "_c.c_void_p"
    if param.base == "char":
        return "_c.c_char_p" if param.const else "_c.c_void_p"
    if param.base in ELEMENTS:
        return f"_c.POINTER({ELEMENTS[param.base][0]})"
    sys.exit(f"{routine.name}: no ctypes type for {param.ctype}")


def opaque_result(header: Header, routine: Routine) -> Optional[str]:
    """The opaque type a routine returns a pointer to, or None."""
    base = routine.ret.rstrip("*")
    return base if routine.ret == base + "*" and base in header.opaque else None


def restype_of(header: Header, routine: Routine) -> str:
    if opaque_result(header, routine):
        return pointer_type(opaque_result(header, routine))
    return {"void": "None", "int": "_c.c_int", "float": "_c.c_float",
            "const char*": "_c.c_char_p"}.get(routine.ret) or sys.exit(
        f"{routine.name}: no ctypes type for the result {routine.ret}")


def function_type_prototype(f: FunctionType) -> str:
    result = "None" if f.ret == "void" else SCALARS[f.ret][0]
    return f"_c.CFUNCTYPE({', '.join([result] + [TYPEDEF_ARGUMENTS[t][0] for t, _ in f.args])})"


def types_of(header: Header) -> List[str]:
    out = []
    for name in header.opaque:
        out += ["", "",
                f"class {name}(_c.Structure):",
                f'    """The library\'s opaque {name}: only pointers to it are used."""',
                "", "",
                f"{pointer_type(name)} = _c.POINTER({name})"]
    for f in header.functions:
        declaration = f"{f.ret} (*{f.name})({', '.join(f'{t} {n}' for t, n in f.args)})"
        about = (f.comment or "A function type of veltra.h.") + (
            " A Python function wrapped in it gets bytes for texts and an int or"
            f" None for pointers. C: typedef {declaration};")
        out += [""] + ["# " + line for line in textwrap.wrap(about, 76, break_long_words=False)]
        out.append(f"{f.name} = {function_type_prototype(f)}")
    return out


def generate(header: Header) -> str:
    routines = header.routines
    out = [
        '"""The routines of veltra.h. Generated by tools/make_python_bindings.py',
        'from include/veltra.h: do not edit, run the generator."""',
        "",
        "from __future__ import annotations",
        "",
        "import ctypes as _c",
        "from typing import Callable, Optional, Tuple",
        "",
        "from . import _runtime as _r",
        "",
        "_lib = _r.library()",
        "",
        "__all__ = [",
    ]
    out += [f'    "{r.name}",' for r in routines]
    callbacks = [(r, p) for r in routines for p in r.params if p.ctype == "callback"]
    out += ["]", ""]
    names = header.opaque + [pointer_type(n) for n in header.opaque] + [f.name for f in header.functions]
    if names:
        out += ["# The types of veltra.h the routines take and return.",
                "_TYPES = [" + ", ".join(f'"{n}"' for n in names) + "]"]
        out += types_of(header)
        out.append("")
    if callbacks:
        out += ["# Prototypes of the callback arguments: a Python function is wrapped in",
                "# its prototype for the call; a wrapped one is passed as it is."]
        out += [f"{callback_type(r, p)} = {callback_prototype(p)}" for r, p in callbacks]
    for r in routines:
        out += ["", "", *wrapper(header, r)]
    return "\n".join(out) + "\n"


def c_declaration(p: Param) -> str:
    if p.ctype == "callback":
        return f"{p.callback_ret} (*{p.name})({', '.join(p.callback_args)})"
    return f"{p.ctype} {p.name}"


def wrapper(header: Header, r: Routine) -> List[str]:
    argtypes = ", ".join(ctypes_of(header, r, p) for p in r.params)
    lines = [f"_lib.{r.name}.argtypes = ({argtypes}{',' if len(r.params) == 1 else ''})",
             f"_lib.{r.name}.restype = {restype_of(header, r)}"]
    signature, convert, after, call_args, results, hints = [], [], [], [], [], []
    # What the runtime must learn even when the call raises (a warning in
    # "raise" mode).
    always = []
    opaque = opaque_result(header, r)
    if opaque:
        # A NULL pointer comes back as None.
        results.append("_result or None")
        hints.append(f"Optional[{pointer_type(opaque)}]")
    elif r.ret != "void":
        results.append("_result" if r.ret != "const char*" else "_r.returned_text(_result)")
        hints.append({"int": "int", "float": "float", "const char*": "str"}[r.ret])
    if r.name in AFTER_CALL:
        after.append(AFTER_CALL[r.name])
    if r.name in FREED_AFTER:
        always.append(FREED_AFTER[r.name])
    arrays = []
    for p in r.params:
        function = header.function(p.ctype)
        if function:
            if (r.name, p.name) not in KEPT_PER_CONTEXT:
                sys.exit(f"{r.name}: does the library keep {p.name} after the call? (KEPT_PER_CONTEXT)")
            hint_args = ", ".join(TYPEDEF_ARGUMENTS[t][1] for t, _ in function.args)
            hint_ret = "None" if function.ret == "void" else SCALARS[function.ret][1]
            signature.append(f"{p.py}: Optional[Callable[[{hint_args}], {hint_ret}]]")
            convert.append(f"_arg_{p.py} = _r.function_pointer({p.py}, {p.name!r}, {p.ctype})")
            call_args.append(f"_arg_{p.py}")
            # Kept while the context current now may call it.
            always.append(f"_r.keep_for_context(_arg_{p.py})")
            continue
        if p.pointer and p.base in header.opaque:
            signature.append(f"{p.py}: Optional[{pointer_type(p.base)}]")
            call_args.append(p.py)
            continue
        if p.ctype == "callback":
            hint_args = ", ".join(SCALARS[t][1] for t in p.callback_args)
            hint_ret = "None" if p.callback_ret == "void" else SCALARS[p.callback_ret][1]
            signature.append(f"{p.py}: Callable[[{hint_args}], {hint_ret}]")
            cb = callback_type(r, p)
            convert.append(f"_arg_{p.py} = {p.py} if isinstance({p.py}, {cb}) else {cb}({p.py})")
            call_args.append(f"_arg_{p.py}")
            continue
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
    prototype = f"{r.ret} {r.name}({', '.join(c_declaration(p) for p in r.params) or 'void'})"
    doc = r.comment.replace("\\", "\\\\").replace('"""', '\\"\\"\\"')
    lines += [f"def {r.name}({', '.join(signature)}) -> {returns}:",
              f'    """{doc}.', "", f"    C: {prototype}", '    """']
    body = convert + arrays
    call = f"_r.call(_lib.{r.name}{''.join(', ' + a for a in call_args)})"
    call = f"_result = {call}" if r.ret != "void" else call
    if always:
        body += ["try:", "    " + call, "finally:"] + ["    " + a for a in always]
    else:
        body.append(call)
    body += after
    if results:
        body.append("return " + ", ".join(results))
    lines += ["    " + line for line in body]
    return lines


def version_file(header: Header) -> str:
    return "\n".join([
        '"""The package\'s version: VELTRA_VERSION of include/veltra.h. Generated by',
        'tools/make_python_bindings.py: do not edit, run the generator."""',
        "",
        f'__version__ = "{header.version}"',
        ""])


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="exit 1 if the file is out of date")
    parser.add_argument("--header", default=HEADER)
    parser.add_argument("--output", default=OUTPUT)
    options = parser.parse_args()
    header = parse_header(options.header)
    outputs = [(options.output, generate(header)),
               (os.path.join(os.path.dirname(options.output), VERSION_FILE), version_file(header))]
    stale = 0
    for path, text in outputs:
        try:
            current = open(path, encoding="utf-8").read()
        except FileNotFoundError:
            current = ""
        if current == text:
            continue
        if options.check:
            sys.stdout.writelines(difflib.unified_diff(current.splitlines(True), text.splitlines(True),
                                                       path, "generated"))
            print(f"{path} is out of date: run tools/make_python_bindings.py", file=sys.stderr)
            stale = 1
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    return stale


if __name__ == "__main__":
    sys.exit(main())
