"""What the generated bindings in _api.py stand on: finding the shared
library, converting Python arguments to C ones with their sizes checked,
and catching the library's warnings."""

from __future__ import annotations

import atexit
import ctypes
import ctypes.util
import operator
import os
import re
import sys
import tempfile
import warnings as _warnings
from array import array as _array
from typing import Any, List, Optional, Sequence, Union

try:
    import numpy as _np
except ImportError:  # the bindings work on plain sequences without NumPy
    _np = None

FloatArray = Union["_np.ndarray", Sequence[float]]
IntArray = Union["_np.ndarray", Sequence[int]]
ByteArray = Union["_np.ndarray", bytes, bytearray, Sequence[int]]
Buffer = Union[ctypes.Array, bytearray]

# ---- The shared library ---------------------------------------------------

_LIBRARY_NAMES = ("libveltra.so", "libveltra.dylib", "veltra.dll")


def _library_path() -> str:
    """VELTRA_LIBRARY, else a library beside the package, else the loader's."""
    given = os.environ.get("VELTRA_LIBRARY")
    if given:
        return given
    here = os.path.dirname(os.path.abspath(__file__))
    for folder in (here, os.path.dirname(here)):
        for name in _LIBRARY_NAMES:
            candidate = os.path.join(folder, name)
            if os.path.exists(candidate):
                return candidate
    found = ctypes.util.find_library("veltra")
    if found:
        return found
    raise OSError("libveltra not found: set VELTRA_LIBRARY to the library's path, "
                  "or install the library where the system's loader finds it")


_lib: Optional[ctypes.CDLL] = None


def library() -> ctypes.CDLL:
    global _lib
    if _lib is None:
        _lib = ctypes.CDLL(_library_path())
    return _lib


# ---- Scalars and texts ----------------------------------------------------


def integer(value: Any, name: str) -> int:
    try:
        result = operator.index(value)
    except TypeError:
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}") from None
    if not -2**31 <= result < 2**31:
        raise OverflowError(f"{name} = {result} does not fit a C int")
    return result


def real(value: Any, name: str) -> float:
    try:
        return float(value)
    except (TypeError, ValueError):
        raise TypeError(f"{name} must be a number, not {type(value).__name__}") from None


def text(value: Any, name: str) -> bytes:
    """A str (Latin-1, which holds the library's character codes) or bytes."""
    if isinstance(value, str):
        try:
            data = value.encode("latin-1")
        except UnicodeEncodeError:
            raise ValueError(f"{name} holds characters outside Latin-1: {value!r}") from None
    elif isinstance(value, (bytes, bytearray)):
        data = bytes(value)
    else:
        raise TypeError(f"{name} must be a str, not {type(value).__name__}")
    if b"\0" in data:
        raise ValueError(f"{name} holds a NUL character: {value!r}")
    return data


def returned_text(value: Optional[bytes]) -> str:
    return "" if value is None else value.decode("latin-1")


# ---- Callbacks and text buffers ------------------------------------------

CallbackFunction = Any  # a Python callable taking the widget id (and the data)
Callback = ctypes.CFUNCTYPE(None, ctypes.c_int)
DataCallback = ctypes.CFUNCTYPE(None, ctypes.c_int, ctypes.c_void_p)
# The C function objects handed to the library live as long as the process:
# the library may call them until the end of any later dialog.
_callbacks: List[Any] = []


def callback(function: Any, name: str, prototype: Any) -> Any:
    """A Python callable as a C function of the prototype; None is no callback."""
    if function is None:
        return prototype()
    if not callable(function):
        raise TypeError(f"{name} must be callable, not {type(function).__name__}")
    wrapped = prototype(function)
    _callbacks.append(wrapped)
    return wrapped


def text_out(size: int) -> ctypes.Array:
    return ctypes.create_string_buffer(size)


def text_inout(value: Any, size: int, name: str) -> ctypes.Array:
    data = text(value, name)
    size = integer(size, "size")
    if len(data) + 1 > size:
        raise ValueError(f"{name} needs {len(data) + 1} bytes, more than size = {size}")
    buffer = ctypes.create_string_buffer(size)
    buffer.value = data
    return buffer


def buffer_text(buffer: ctypes.Array) -> str:
    return buffer.value.decode("latin-1")


# ---- Arrays ---------------------------------------------------------------
#
# A NumPy array of the C type that is C-contiguous is passed as it is; any
# other array or sequence is converted once. The count the caller gives
# (n in C) is checked against the array's length, so the library never reads
# or writes past the caller's data.

_KINDS = {
    # C type: (ctypes type, NumPy dtype name, array module code)
    "float": (ctypes.c_float, "float32", "f"),
    "int": (ctypes.c_int, "int32", "i"),
    "unsigned char": (ctypes.c_ubyte, "uint8", "B"),
}


def _check_length(length: int, needed: int, name: str) -> None:
    if needed > length:
        raise ValueError(f"{name} has {length} elements, the call needs {needed}")


class _Array:
    """A C array made from a Python argument: .pointer goes to the library
    (and keeps the data alive), .result is what Python gets back."""

    __slots__ = ("pointer", "result", "source")

    def __init__(self, pointer, result, source=None):
        self.pointer = pointer
        self.result = result
        self.source = source  # a list to update in place after the call

    def write_back(self):
        if self.source is not None:
            self.source[:] = list(self.result)
        return self.result


def _from_numpy(value, kind: str, writable: bool):
    ctype, dtype, _ = _KINDS[kind]
    if (value.dtype == _np.dtype(dtype) and value.flags.c_contiguous
            and (value.flags.writeable or not writable)):
        return value
    return _np.ascontiguousarray(value, dtype=dtype)


def array_in(value: Any, needed: int, name: str, kind: str) -> Any:
    """An input array of at least `needed` elements, as a C pointer."""
    ctype, dtype, code = _KINDS[kind]
    if value is None:
        if needed > 0:
            raise ValueError(f"{name} is None, the call needs {needed} elements")
        return None
    if _np is not None:
        if not isinstance(value, _np.ndarray):
            if isinstance(value, (bytes, bytearray)) and kind == "unsigned char":
                value = _np.frombuffer(value, dtype=_np.uint8)
            else:
                value = _np.asarray(value)
        data = _from_numpy(value, kind, writable=False)
        _check_length(data.size, needed, name)
        return data.ctypes.data_as(ctypes.POINTER(ctype))
    data = _array(code, value)
    _check_length(len(data), needed, name)
    if not data:
        return None
    return (ctype * len(data)).from_buffer(data)


def array_inout(value: Any, needed: int, name: str, kind: str) -> _Array:
    """An array the library changes: a writable NumPy array of the C type
    is changed in place, a list is updated after the call, and anything
    else is copied into a new array that the call returns."""
    ctype, dtype, code = _KINDS[kind]
    source = value if isinstance(value, list) else None
    if _np is not None:
        if isinstance(value, (bytearray, memoryview)) and kind == "unsigned char":
            data = _np.frombuffer(value, dtype=_np.uint8)  # shares the memory
            source = None
        else:
            data = _from_numpy(value if isinstance(value, _np.ndarray) else _np.asarray(value),
                               kind, writable=True)
        _check_length(data.size, needed, name)
        return _Array(data.ctypes.data_as(ctypes.POINTER(ctype)), data, source)
    if isinstance(value, bytearray) and kind == "unsigned char":
        data = value
        source = None
    else:
        data = _array(code, value)
    _check_length(len(data), needed, name)
    pointer = (ctype * max(len(data), 1)).from_buffer(data) if data else (ctype * 1)()
    return _Array(pointer, data, source)


def array_out(value: Any, needed: int, name: str, kind: str) -> _Array:
    """An array the library fills; None makes a new one of `needed` elements."""
    if value is None:
        count = max(needed, 0)
        ctype, dtype, code = _KINDS[kind]
        if _np is not None:
            value = _np.zeros(count, dtype=dtype)
        else:
            value = _array(code, bytes(count * ctypes.sizeof(ctype)))
    return array_inout(value, needed, name, kind)


# ---- Legend buffers -------------------------------------------------------
#
# legini keeps only the sizes; the lines go into a character buffer of the
# caller's that later calls pass again, and the library reads it up to
# lines x characters. The size of the last legini the library accepted is
# kept here and every later buffer is checked against it.

_LEGEND_LINES, _LEGEND_CHARS = 30, 80
_legend_size = 0


def legend_buffer(nlin: int = _LEGEND_LINES, nmax: int = _LEGEND_CHARS) -> ctypes.Array:
    """A zeroed buffer for the legend routines of nlin lines of nmax characters."""
    return ctypes.create_string_buffer(max(nlin * nmax, 0) + 1)


def _buffer_length(value) -> int:
    return ctypes.sizeof(value) if isinstance(value, ctypes.Array) else len(value)


def legend_in(value: Any, name: str, needed: Optional[int] = None):
    """A legend buffer the library reads (None is allowed, as in C)."""
    if value is None:
        return None
    needed = _legend_size if needed is None else needed
    if isinstance(value, ctypes.Array) and value._type_ is ctypes.c_char:
        _check_length(ctypes.sizeof(value), needed, name)
        return value
    if isinstance(value, bytearray):
        _check_length(len(value), needed, name)
        return (ctypes.c_char * len(value)).from_buffer(value)
    if isinstance(value, bytes):
        if b"\0" not in value:  # read up to its end only
            _check_length(len(value), needed, name)
        return value
    raise TypeError(f"{name} must be a legend buffer (veltra.legend_buffer() or legini's result)")


def legend_out(value: Any, name: str, needed: Optional[int] = None):
    """A legend buffer the library writes."""
    if isinstance(value, bytes):
        raise TypeError(f"{name} must be writable: a legend buffer or a bytearray")
    return legend_in(value, name, needed)


def legend_started(nlin: int, nmax: int, level: int) -> None:
    """Records the size of a legini call the library accepts."""
    global _legend_size
    if 1 <= level <= 3 and 1 <= nlin <= _LEGEND_LINES and 1 <= nmax <= _LEGEND_CHARS:
        _legend_size = nlin * nmax


# ---- Warnings -------------------------------------------------------------


class VeltraWarning(UserWarning):
    """A numbered warning of the library: .number, .message, .routine, .value."""

    def __init__(self, number: int, message: str, routine: str, value: Optional[str], line: str):
        super().__init__(line.strip())
        self.number, self.message, self.routine, self.value = number, message, routine, value


class VeltraError(Exception):
    """Raised after a call that warned, in warnings_as("raise") mode; .warnings lists them."""

    def __init__(self, found: List[VeltraWarning]):
        super().__init__("; ".join(str(w) for w in found))
        self.warnings = found


_WARNING_LINE = re.compile(r"^ <<<< Warning +(\d+): (.*) in (\S+)!(?:   \((.*)\))?$")
_mode = "print"
_capture_file = None
_libc = None


def warnings_as(mode: str) -> str:
    """How warnings of later calls reach Python; returns the previous mode.

    "print": the library prints them itself (its own behaviour, the default);
    "warn":  each becomes a veltra.VeltraWarning through Python's warnings;
    "raise": a call that warned raises veltra.VeltraError after it returns.

    In "warn" and "raise" mode standard output is caught around each call
    and whatever is not a warning is passed on unchanged. Warnings that go
    to an error file (after winini) are not seen.
    """
    global _mode, _capture_file, _libc
    if mode not in ("print", "warn", "raise"):
        raise ValueError(f'mode must be "print", "warn" or "raise", not {mode!r}')
    if mode != "print" and _capture_file is None:
        _capture_file = tempfile.TemporaryFile()
        atexit.register(_capture_file.close)
        _libc = ctypes.CDLL(None)
        _libc.fflush.argtypes = (ctypes.c_void_p,)
    previous, _mode = _mode, mode
    return previous


def call(function, *args):
    if _mode == "print":
        return function(*args)
    return _caught(function, args)


def _caught(function, args):
    sys.stdout.flush()
    _libc.fflush(None)
    saved = os.dup(1)
    try:
        os.dup2(_capture_file.fileno(), 1)
        try:
            result = function(*args)
        finally:
            _libc.fflush(None)
            os.dup2(saved, 1)
    finally:
        os.close(saved)
    _capture_file.seek(0)
    output = _capture_file.read()
    _capture_file.seek(0)
    _capture_file.truncate()
    if output:
        _report(output)
    return result


def _report(output: bytes) -> None:
    found, passed = [], []
    for line in output.decode("latin-1").splitlines(keepends=True):
        match = _WARNING_LINE.match(line.rstrip("\n"))
        if match:
            number, message, routine, value = match.groups()
            found.append(VeltraWarning(int(number), message, routine, value, line))
        else:
            passed.append(line)
    if passed:
        os.write(1, "".join(passed).encode("latin-1"))
    if not found:
        return
    if _mode == "raise":
        raise VeltraError(found)
    for w in found:
        _warnings.warn(w, stacklevel=5)  # the caller of the routine


ArrayResult = Union["_np.ndarray", _array]
