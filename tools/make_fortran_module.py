#!/usr/bin/env python3
"""Writes the Fortran 2003 module `veltra` (fortran/veltra.f90) from
include/veltra.h.

Every `VELTRA_API` line of the header declares one routine. For each the
module gets a bind(c) interface c_<name> (bind(c, name="<name>")) and a
module procedure <name> that Fortran programs call with Fortran character
arguments and arrays:

  const char* keyword, name, ...   character(len=*): trailing blanks
                                   trimmed, c_null_char appended
  const char* text                 character(len=*): passed whole (the C
                                   routines ignore trailing blanks where
                                   they matter), c_null_char appended
  char* / const char* cbuf         the caller's legend buffer,
                                   character(len=*), passed in place
  int, float                       integer(c_int), real(c_float), by value
  const int*, const float*         input arrays, dimension(*)
  float*                           arrays updated in place, dimension(*)
  int*                             one output value, by reference; an
                                   output array when named in INT_ARRAYS_OUT
  (const) unsigned char*           pixel arrays, integer(c_signed_char)
  float (*f)(float, int, ...)      a callback: the module procedure takes a
                                   bind(c) procedure of the abstract
                                   interface <routine>_<name> (arguments
                                   by value) and passes c_funloc of it;
                                   the bind(c) interface a type(c_funptr)
  VeltraCallback, VeltraDataCallback  callbacks: type(c_funptr), by value
                                   (c_funloc of a bind(c) subroutine)
  void* data                       type(c_ptr), by value
  x* of an opaque type             type(c_ptr), by value (`typedef struct x x;`
                                   in the header)
  a function-pointer typedef       type(c_funptr), by value (c_funloc of a
                                   bind(c) procedure of that shape)
  char* text / file (gwgtxt, ...)  character(len=*), intent(out): the
                                   text the library writes, blank-padded
  char* list (append_item)         character(len=*), intent(inout): the
                                   list, its size at most len(list) + 1
  returns int                      integer(c_int) function
  returns float                    real(c_float) function
  returns const char*              character(len=:), allocatable function
  returns x* of an opaque type     type(c_ptr) function (c_null_ptr for NULL)

A declaration of any other form stops the generator, so the header and the
module cannot drift apart silently.

usage: make_fortran_module.py [--check] [HEADER [OUTPUT]]
  --check   compares OUTPUT with what would be written; exit 1 if it differs
"""
import re
import sys
from pathlib import Path

from c_arguments import split_arguments

ROOT = Path(__file__).resolve().parent.parent
DECLARATION = re.compile(
    r"^VELTRA_API\s+(?P<ret>void|int|float|const\s+char\s*\*|\w+\s*\*)\s*(?P<name>[A-Za-z_]\w*)\s*"
    r"\((?P<args>(?:[^()]|\([^()]*\))*)\)\s*;")
PARAMETER = re.compile(r"^(?P<type>(?:const\s+)?(?:unsigned\s+)?\w+\s*\*?)\s*(?P<name>[A-Za-z_]\w*)$")
CALLBACK = re.compile(r"^(?P<ret>int|float|void)\s*\(\s*\*\s*(?P<name>[A-Za-z_]\w*)\s*\)\s*\((?P<args>[^()]*)\)$")
CALLBACK_TYPES = {"int": "integer(c_int)", "float": "real(c_float)"}
OPAQUE_TYPEDEF = re.compile(r"^typedef\s+struct\s+(\w+)\s+(\w+)\s*;")
FUNCTION_TYPEDEF = re.compile(r"^typedef\s+\w+\s*\(\s*\*\s*(\w+)\s*\)\s*\(")
# Names in which keyword arguments would read badly or clash with Fortran
# statement keywords; the dummy argument gets a trailing underscore.
RENAMED = {"type", "kind", "len", "result"}
LINE = 100  # longer lines are continued with '&'


class Callback:
    """A function-pointer parameter and the abstract interface of its procedures."""

    def __init__(self, routine, m):
        self.cname = m.group("name")
        self.name = self.cname + "_" if self.cname.lower() in RENAMED else self.cname
        self.kind = "callback"
        self.ret = m.group("ret")
        self.interface = f"{routine}_{self.cname}"
        self.args = []
        for a in split_arguments(m.group("args")):
            p = PARAMETER.match(a)
            if not p or re.sub(r"\s+", " ", p.group("type")).strip() not in CALLBACK_TYPES:
                sys.exit(f"make_fortran_module: {routine}: callback argument '{a}' is not int or float")
            self.args.append((re.sub(r"\s+", " ", p.group("type")).strip(), p.group("name")))

    def abstract_interface(self):
        names = ", ".join(n for _, n in self.args)
        kinds = {CALLBACK_TYPES[t] for t, _ in self.args} | (
            {CALLBACK_TYPES[self.ret]} if self.ret != "void" else set())
        imports = sorted(re.findall(r"c_\w+", " ".join(kinds)))
        if self.ret == "void":
            out = [f"    subroutine {self.interface}({names}) bind(c)"]
        else:
            out = [f"    function {self.interface}({names}) bind(c)"]
        out.append("      import :: " + ", ".join(imports))
        for t, n in self.args:
            out.append(f"      {CALLBACK_TYPES[t]}, value :: {n}")
        if self.ret != "void":
            out.append(f"      {CALLBACK_TYPES[self.ret]} :: {self.interface}")
        out.append("    end subroutine" if self.ret == "void" else "    end function")
        return out


class Parameter:
    def __init__(self, routine, ctype, name):
        self.ctype = re.sub(r"\s+", " ", ctype.replace("*", " *")).strip()
        self.cname = name
        self.name = name + "_" if name.lower() in RENAMED else name
        if self.ctype not in KINDS:
            sys.exit(f"make_fortran_module: {routine}: parameter type '{ctype.strip()}' of '{name}' has no mapping")
        self.kind = KINDS[self.ctype]
        if self.kind in ("string", "buffer") and name == "cbuf":
            self.kind = "buffer_in" if self.ctype.startswith("const") else "buffer"
        elif self.kind == "string" and name == "text":
            self.kind = "text"
        elif self.kind == "int_out" and (routine, name) in INT_ARRAYS_OUT:
            self.kind = "int_array_out"
        elif self.kind == "buffer" and (routine, name) in TEXT_OUT:
            self.kind = "text_out"
        elif self.kind == "buffer" and (routine, name) in TEXT_INOUT:
            self.kind = "text_inout"
        elif self.kind == "buffer":
            sys.exit(f"make_fortran_module: {routine}: char* '{name}' is not the legend buffer cbuf")


# int* parameters that are arrays the library fills.
INT_ARRAYS_OUT = {("triang", "i1ray"), ("triang", "i2ray"), ("triang", "i3ray")}
# Texts the library writes (their buffer size) and lists it changes (the
# argument that gives their size).
TEXT_OUT = {("gwgtxt", "text"): 133, ("gwgfil", "file"): 133}
TEXT_INOUT = {("append_item", "list"): "size"}

KINDS = {
    "int": "int", "float": "float",
    "VeltraCallback": "funptr", "VeltraDataCallback": "funptr", "void *": "pointer",
    "const char *": "string", "char *": "buffer",
    "const int *": "int_array", "const float *": "float_array",
    "float *": "float_array_inout", "int *": "int_out",
    "const unsigned char *": "byte_array", "unsigned char *": "byte_array_out",
}

# The bind(c) interface's declaration of a parameter, and the module
# procedure's.
INTERFACE = {
    "int": "integer(c_int), value :: {n}",
    "float": "real(c_float), value :: {n}",
    "string": "character(kind=c_char), dimension(*), intent(in) :: {n}",
    "text": "character(kind=c_char), dimension(*), intent(in) :: {n}",
    "buffer": "character(kind=c_char), dimension(*), intent(inout) :: {n}",
    "buffer_in": "character(kind=c_char), dimension(*), intent(in) :: {n}",
    "int_array": "integer(c_int), dimension(*), intent(in) :: {n}",
    "float_array": "real(c_float), dimension(*), intent(in) :: {n}",
    "float_array_inout": "real(c_float), dimension(*), intent(inout) :: {n}",
    "int_out": "integer(c_int), intent(out) :: {n}",
    "int_array_out": "integer(c_int), dimension(*), intent(out) :: {n}",
    "byte_array": "integer(c_signed_char), dimension(*), intent(in) :: {n}",
    "byte_array_out": "integer(c_signed_char), dimension(*), intent(out) :: {n}",
    "callback": "type(c_funptr), value :: {n}",
    "funptr": "type(c_funptr), value :: {n}",
    "pointer": "type(c_ptr), value :: {n}",
    "text_out": "character(kind=c_char), dimension(*), intent(out) :: {n}",
    "text_inout": "character(kind=c_char), dimension(*), intent(inout) :: {n}",
}
WRAPPER = dict(INTERFACE)
WRAPPER.update({
    "int": "integer(c_int), intent(in) :: {n}",
    "float": "real(c_float), intent(in) :: {n}",
    "string": "character(len=*), intent(in) :: {n}",
    "text": "character(len=*), intent(in) :: {n}",
    "buffer": "character(len=*), intent(inout) :: {n}",
    "buffer_in": "character(len=*), intent(in) :: {n}",
    "funptr": "type(c_funptr), intent(in) :: {n}",
    "pointer": "type(c_ptr), intent(in) :: {n}",
    "text_out": "character(len=*), intent(out) :: {n}",
    "text_inout": "character(len=*), intent(inout) :: {n}",
})
# How the module procedure passes its argument on.
ACTUAL = {"string": "trim({n}) // c_null_char", "text": "{n} // c_null_char",
          "callback": "c_funloc({n})", "text_out": "buf_{n}", "text_inout": "buf_{n}"}


def add_typedefs(lines):
    """The header's own types: opaque structures (passed by pointer) and
    function pointers."""
    for line in lines:
        m = OPAQUE_TYPEDEF.match(line)
        if m:
            KINDS[m.group(2) + " *"] = "pointer"
            RESULTS[m.group(2) + "*"] = "pointer"
        m = FUNCTION_TYPEDEF.match(line)
        if m:
            KINDS.setdefault(m.group(1), "funptr")


# The results a routine returns besides void, int, float, const char*.
RESULTS = {}


class Routine:
    def __init__(self, ret, name, args, comment):
        self.ret = re.sub(r"\s+", "", ret)  # void, int, float, constchar*, x*
        if self.ret not in ("void", "int", "float", "constchar*"):
            if self.ret not in RESULTS:
                sys.exit(f"make_fortran_module: {name}: the result '{ret.strip()}' has no mapping")
            self.ret = RESULTS[self.ret]  # pointer
        self.name = name
        self.comment = comment
        args = args.strip()
        self.params = []
        if args and args != "void":
            for a in split_arguments(args):
                callback = CALLBACK.match(a)
                if callback:
                    self.params.append(Callback(name, callback))
                    continue
                m = PARAMETER.match(a.strip())
                if not m:
                    sys.exit(f"make_fortran_module: {name}: cannot read parameter '{a.strip()}'")
                self.params.append(Parameter(name, m.group("type"), m.group("name")))
        lowered = [p.name.lower() for p in self.params]
        if len(set(lowered)) != len(lowered) or name.lower() in lowered:
            sys.exit(f"make_fortran_module: {name}: parameter names clash in Fortran")


def read_header(path):
    routines = []
    lines = Path(path).read_text().splitlines()
    add_typedefs(lines)
    for number, line in enumerate(lines, 1):
        if not line.startswith("VELTRA_API"):
            continue
        m = DECLARATION.match(line)
        if not m:
            sys.exit(f"make_fortran_module: {path}:{number}: cannot read the declaration: {line}")
        comment = ""
        c = re.search(r"/\*\s*(.*?)\s*(\*/|$)", line[m.end():])
        if c:
            comment = c.group(1)
        elif number < len(lines) and lines[number].lstrip().startswith("/*"):
            # The comment of a long declaration is on the next line.
            comment = re.sub(r"^\s*/\*\s*|\s*\*/\s*$", "", lines[number])
        routines.append(Routine(m.group("ret"), m.group("name"), m.group("args"), comment))
    if not routines:
        sys.exit(f"make_fortran_module: no VELTRA_API declaration in {path}")
    names = [r.name.lower() for r in routines]
    if len(set(names)) != len(names):
        sys.exit("make_fortran_module: two routines have the same name in Fortran")
    return routines


def wrap(text, indent):
    """One Fortran statement, continued with '&' where it is too long."""
    out, line = [], " " * indent + text
    while len(line) > LINE:
        cut = line.rfind(", ", 0, LINE - 2)
        if cut <= indent:
            break
        out.append(line[:cut + 1] + " &")
        line = " " * (indent + 4) + line[cut + 2:]
    out.append(line)
    return out


def comment_lines(text, indent):
    lines, current = [], ""
    for word in text.split():
        if current and len(current) + 1 + len(word) > LINE - indent - 2:
            lines.append(current)
            current = word
        else:
            current = f"{current} {word}" if current else word
    if current:
        lines.append(current)
    return [" " * indent + "! " + l for l in lines]


def interface(r):
    names = ", ".join(p.name for p in r.params)
    if r.ret == "void":
        head, tail = f"subroutine c_{r.name}({names})", "end subroutine"
    else:
        head, tail = f"function c_{r.name}({names})", "end function"
    out = wrap(f'{head} bind(c, name="{r.name}")', 4)
    imports = sorted({w for p in r.params for w in re.findall(r"c_\w+", INTERFACE[p.kind])}
                     | ({"c_int"} if r.ret == "int" else set())
                     | ({"c_float"} if r.ret == "float" else set())
                     | ({"c_ptr"} if r.ret in ("constchar*", "pointer") else set()))
    if imports:
        out.append("      import :: " + ", ".join(imports))
    if r.ret == "int":
        out.append(f"      integer(c_int) :: c_{r.name}")
    elif r.ret == "float":
        out.append(f"      real(c_float) :: c_{r.name}")
    elif r.ret in ("constchar*", "pointer"):
        out.append(f"      type(c_ptr) :: c_{r.name}")
    for p in r.params:
        out.extend(wrap(INTERFACE[p.kind].format(n=p.name), 6))
    out.append(f"    {tail}")
    return out


def actual_of(r, p):
    for q in r.params:
        if q.kind == "text_inout" and TEXT_INOUT[(r.name, q.cname)] == p.cname:
            # Never more than the local copy of the list holds.
            return f"min({p.name}, len({q.name}) + 1)"
    return ACTUAL.get(p.kind, "{n}").format(n=p.name)


def buffers_in(r):
    """Local C copies of the texts the library writes, before and after the call."""
    declare, before, after = [], [], []
    for p in r.params:
        n = p.name
        if p.kind == "text_out":
            declare.append(f"character(kind=c_char) :: buf_{n}({TEXT_OUT[(r.name, p.cname)]})")
            before.append(f"buf_{n} = c_null_char")
        elif p.kind == "text_inout":
            declare.append(f"character(kind=c_char) :: buf_{n}(len({n}) + 1)")
            before += [f"do i_ = 1, len_trim({n})", f"  buf_{n}(i_) = {n}(i_:i_)", "end do",
                       f"buf_{n}(len_trim({n}) + 1) = c_null_char"]
        else:
            continue
        after += [f"{n} = ''", f"do i_ = 1, min(len({n}), ubound(buf_{n}, 1))",
                  f"  if (buf_{n}(i_) == c_null_char) exit", f"  {n}(i_:i_) = buf_{n}(i_)", "end do"]
    if declare:
        declare.append("integer :: i_")
    return declare, before, after


def procedure(r):
    names = ", ".join(p.name for p in r.params)
    actual = ", ".join(actual_of(r, p) for p in r.params)
    declare, before, after = buffers_in(r)
    out = comment_lines(r.comment, 2)
    if r.ret == "void":
        out.extend(wrap(f"subroutine {r.name}({names})", 2))
    else:
        out.extend(wrap(f"function {r.name}({names}) result(res)", 2))
    for p in r.params:
        if p.kind == "callback":
            out.append(f"    procedure({p.interface}) :: {p.name}")
        else:
            out.extend(wrap(WRAPPER[p.kind].format(n=p.name), 4))
    if r.ret == "int":
        out.append("    integer(c_int) :: res")
    elif r.ret == "float":
        out.append("    real(c_float) :: res")
    elif r.ret == "pointer":
        out.append("    type(c_ptr) :: res")
    out += ["    " + d for d in declare] + ["    " + b for b in before]
    if r.ret == "void":
        out.extend(wrap(f"call c_{r.name}({actual})", 4))
        out += ["    " + a for a in after]
        out.append(f"  end subroutine {r.name}")
    elif r.ret in ("int", "float", "pointer"):
        out.extend(wrap(f"res = c_{r.name}({actual})", 4))
        out += ["    " + a for a in after]
        out.append(f"  end function {r.name}")
    else:
        out.append("    character(len=:), allocatable :: res")
        out.extend(wrap(f"res = c_string(c_{r.name}({actual}))", 4))
        out.append(f"  end function {r.name}")
    return out


def module(routines, header_name):
    out = [
        f"! The Fortran 2003 module veltra: every routine of {header_name} under its",
        "! own name, with Fortran character arguments and arrays, and the bind(c)",
        "! interfaces c_<name> it calls.",
        "! Written by tools/make_fortran_module.py from the header; do not edit.",
        "module veltra",
        "  use, intrinsic :: iso_c_binding, only: c_char, c_int, c_float, c_signed_char, &",
        "      c_ptr, c_size_t, c_null_char, c_associated, c_f_pointer, c_funptr, c_funloc",
        "  implicit none",
        "  private",
    ]
    out.extend(wrap("public :: " + ", ".join(r.name for r in routines), 2))
    out.extend(wrap("public :: " + ", ".join("c_" + r.name for r in routines), 2))
    callbacks = [p for r in routines for p in r.params if p.kind == "callback"]
    if callbacks:
        out.extend(wrap("public :: " + ", ".join(p.interface for p in callbacks), 2))
        out += ["", "  ! The procedures a callback argument takes: bind(c), arguments by value.",
                "  abstract interface"]
        for p in callbacks:
            out.extend(p.abstract_interface())
        out.append("  end interface")
    out += ["", "  interface"]
    for r in routines:
        out.extend(interface(r))
    out += [
        "    function c_strlen(s) bind(c, name=\"strlen\")",
        "      import :: c_ptr, c_size_t",
        "      type(c_ptr), value :: s",
        "      integer(c_size_t) :: c_strlen",
        "    end function",
        "  end interface",
        "",
        "contains",
        "",
        "  ! A text the library returns, copied into a Fortran character value;",
        "  ! empty for a null pointer.",
        "  function c_string(p) result(res)",
        "    type(c_ptr), intent(in) :: p",
        "    character(len=:), allocatable :: res",
        "    character(kind=c_char), dimension(:), pointer :: chars",
        "    integer :: i, n",
        "    if (.not. c_associated(p)) then",
        "      res = ''",
        "      return",
        "    end if",
        "    n = int(c_strlen(p))",
        "    call c_f_pointer(p, chars, [n])",
        "    allocate(character(len=n) :: res)",
        "    do i = 1, n",
        "      res(i:i) = chars(i)",
        "    end do",
        "  end function c_string",
    ]
    for r in routines:
        out.append("")
        out.extend(procedure(r))
    out += ["", "end module veltra", ""]
    return "\n".join(out)


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    header = Path(args[0]) if args else ROOT / "include" / "veltra.h"
    output = Path(args[1]) if len(args) > 1 else ROOT / "fortran" / "veltra.f90"
    text = module(read_header(header), header.name)
    if check:
        if not output.exists() or output.read_text() != text:
            print(f"{output} is not what tools/make_fortran_module.py writes from {header}; "
                  "run the script and commit the result")
            return 1
        return 0
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
