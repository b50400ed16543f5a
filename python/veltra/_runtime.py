"""What the generated bindings in _api.py stand on: finding the shared
library, converting Python arguments to C ones with their sizes checked,
the library's warnings through its warning handler, and plot contexts."""

from __future__ import annotations

import ctypes
import ctypes.util
import operator
import os
import threading
import warnings as _warnings
from array import array as _array
from typing import Any, Dict, List, Optional, Sequence, Tuple, Union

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


# The values an integer element type holds; a value outside, or a float
# that is not a whole number, is refused rather than wrapped or cut.
_INTEGER_LIMITS = {"int": (-2**31, 2**31 - 1), "unsigned char": (0, 255)}


def _as_numpy(value, name: str):
    try:
        return _np.asarray(value)
    except (ValueError, TypeError) as e:  # ragged nesting, objects NumPy cannot hold
        raise TypeError(f"{name} must be an array or a sequence of numbers ({e})") from None


def _check_values(value, kind: str, name: str) -> None:
    """Refuses what the conversion to the C type would change silently."""
    if value.dtype.kind not in "biuf":
        raise TypeError(f"{name} must hold numbers, not {value.dtype} values")
    limits = _INTEGER_LIMITS.get(kind)
    if limits is None or value.size == 0:
        return
    if value.dtype.kind == "f" and not (_np.isfinite(value).all() and (value == _np.trunc(value)).all()):
        raise TypeError(f"{name} must hold whole numbers for its C type {kind}")
    low, high = value.min(), value.max()
    if low < limits[0] or high > limits[1]:
        bad = low if low < limits[0] else high
        raise OverflowError(f"{name} holds {bad}, outside {limits[0]}..{limits[1]} of its C type {kind}")


def _from_numpy(value, kind: str, writable: bool, name: str = "array"):
    ctype, dtype, _ = _KINDS[kind]
    if (value.dtype == _np.dtype(dtype) and value.flags.c_contiguous
            and (value.flags.writeable or not writable)):
        return value
    if value.dtype != _np.dtype(dtype):
        _check_values(value, kind, name)
    return _np.ascontiguousarray(value, dtype=dtype)


def _plain_array(code: str, value: Any, name: str):
    """An array module array of the sequence (without NumPy)."""
    try:
        return _array(code, value)
    except (TypeError, OverflowError) as e:
        raise type(e)(f"{name}: {e}") from None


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
                value = _as_numpy(value, name)
        data = _from_numpy(value, kind, writable=False, name=name)
        _check_length(data.size, needed, name)
        return data.ctypes.data_as(ctypes.POINTER(ctype))
    data = _plain_array(code, value, name)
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
            data = _from_numpy(value if isinstance(value, _np.ndarray) else _as_numpy(value, name),
                               kind, writable=True, name=name)
        _check_length(data.size, needed, name)
        return _Array(data.ctypes.data_as(ctypes.POINTER(ctype)), data, source)
    if isinstance(value, bytearray) and kind == "unsigned char":
        data = value
        source = None
    else:
        data = _plain_array(code, value, name)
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
#
# The library gives a context's warnings to the warning handler set in it,
# in the thread that made the call. In "warn" and "raise" mode the context
# gets one C function object of ours, kept in _handlers for as long as the
# context may call it; it only records the warning for the calling thread,
# and `call` hands the records over once the routine has returned: as
# Python warnings pointing at the caller's line, or as one exception.
# Nothing is done to standard output: what the library prints (the
# protocol, and every warning in "print" mode) it prints itself.

_MODES = ("print", "warn", "raise")


def _describe(number: int, routine: str, text: str) -> str:
    return f"{routine}: warning {number}: {text}" if number else f"{routine}: {text}"


class VeltraWarning(UserWarning):
    """A warning of the library: .number (0 for a report without one, such as
    points out of the axis scaling), .routine that gave it and its .text."""

    def __init__(self, number: int, routine: str, text: str):
        super().__init__(_describe(number, routine, text))
        self.number, self.routine, self.text = number, routine, text


class VeltraError(VeltraWarning):
    """Raised after a call that warned, in warnings_as("raise") mode: .number,
    .routine and .text of its first warning, .warnings all of them (each a
    VeltraWarning). A VeltraWarning itself, so `except veltra.VeltraWarning`
    catches it too."""

    def __init__(self, found: List[VeltraWarning]):
        Exception.__init__(self, "; ".join(str(w) for w in found))
        self.number, self.routine, self.text = found[0].number, found[0].routine, found[0].text
        self.warnings = found


# The handler of each context we set one in, by the context's address (0:
# the default context): (mode, C function object). The mode is None for a
# handler of the caller's own (veltra_set_warning_handler).
_handlers: Dict[int, Tuple[Optional[str], Any]] = {}
# The handlers of freed contexts: kept alive until a new context has the
# address, since a refused free leaves the context (and its handler) in use.
_retired: Dict[int, Any] = {}
# Warnings not yet handed over, by thread: [(mode, VeltraWarning)].
_pending: Dict[int, List[Tuple[str, VeltraWarning]]] = {}


def _address(context: Any) -> int:
    return ctypes.cast(context, ctypes.c_void_p).value or 0 if context else 0


def current_context() -> int:
    """The address of the context current in this thread, 0 for the default."""
    lib = library()
    previous = lib.veltra_context_use(None)
    if previous:
        lib.veltra_context_use(previous)  # back to it, nothing else changes
    return _address(previous)


def _handler(mode: str) -> Any:
    from ._api import veltra_warning_handler

    def record(number, routine, text, data):
        # Never raises: an exception here would only be printed by ctypes.
        found = VeltraWarning(number, (routine or b"").decode("latin-1"), (text or b"").decode("latin-1"))
        _pending.setdefault(threading.get_ident(), []).append((mode, found))

    return veltra_warning_handler(record)


def warnings_as(mode: str) -> Optional[str]:
    """How the warnings of the context current in this thread reach Python
    (outside a veltra.Context the default context, shared by every such
    thread); returns the previous mode (None after a handler of one's own).

    "print": the library prints them itself (its own behaviour, the default);
    "warn":  each becomes a veltra.VeltraWarning through Python's warnings,
             pointing at the line that called the routine;
    "raise": a call that warned raises veltra.VeltraError after it returns.

    "warn" and "raise" set the library's warning handler in the context;
    nothing is printed for a warning then (the protocol of velfin still is).
    A veltra.Context starts with the mode of the context it was entered from.
    """
    if mode not in _MODES:
        raise ValueError(f'mode must be "print", "warn" or "raise", not {mode!r}')
    lib = library()
    address = current_context()
    previous = _handlers.get(address, ("print", None))[0]
    if mode == "print":
        from ._api import veltra_warning_handler
        lib.veltra_set_warning_handler(veltra_warning_handler(), None)
        _handlers.pop(address, None)  # after the library let go of it
    else:
        function = _handler(mode)
        lib.veltra_set_warning_handler(function, None)
        _handlers[address] = (mode, function)
    return previous


def function_pointer(function: Any, name: str, prototype: Any) -> Any:
    """A Python callable as a C function of the prototype; None is NULL."""
    if function is None:
        return prototype()
    if isinstance(function, prototype):
        return function
    if not callable(function):
        raise TypeError(f"{name} must be callable, not {type(function).__name__}")
    return prototype(function)


def keep_for_context(function: Any) -> None:
    """Keeps a warning handler of the caller's alive while the current
    context has it (veltra_set_warning_handler); NULL lets go of the last."""
    address = current_context()
    if function:
        _handlers[address] = (None, function)
    else:
        _handlers.pop(address, None)


def context_made(context: Any) -> None:
    """A new context: whatever was kept for a freed one at its address goes."""
    address = _address(context)
    _retired.pop(address, None)
    _handlers.pop(address, None)


def context_freed(context: Any) -> None:
    address = _address(context)
    if address in _handlers:
        _retired[address] = _handlers.pop(address)[1]


def call(function, *args):
    result = function(*args)
    if _pending:
        _hand_over()
    return result


def _hand_over() -> None:
    found = _pending.pop(threading.get_ident(), None)
    if not found:
        return
    raised = [w for mode, w in found if mode == "raise"]
    for mode, w in found:
        if mode == "warn":
            _warnings.warn(w, stacklevel=4)  # the caller of the routine
    if raised:
        raise VeltraError(raised)


# ---- Plot contexts --------------------------------------------------------


class Context:
    """A plot context of its own for this thread:

        with veltra.Context():
            veltra.metafl("pdf")
            ...

    makes a new context (every setting at its default, no plot run) current
    in the calling thread, and at the end makes the previous one current
    again and frees it; a plot run still open then ends as velfin ends it.
    Threads without one share the library's default context, so threads
    that plot at the same time each use a Context. It starts with the
    warnings_as mode of the context it is entered from. .pointer is the
    library's veltra_context* while it is entered (None before and after).
    A Context is entered once, in one thread.
    """

    def __init__(self) -> None:
        self.pointer = None
        self._previous = None
        self._used = False

    def __enter__(self) -> "Context":
        from . import _api
        if self._used:
            raise RuntimeError("a veltra.Context is entered only once")
        self._used = True
        mode = _handlers.get(current_context(), ("print", None))[0] or "print"
        self.pointer = _api.veltra_context_new()
        if not self.pointer:
            raise MemoryError("the library made no context")
        self._previous = _api.veltra_context_use(self.pointer)
        if mode != "print":
            warnings_as(mode)
        return self

    def __exit__(self, kind, value, traceback) -> None:
        from . import _api
        pointer, self.pointer = self.pointer, None
        try:
            _api.veltra_context_use(self._previous)
            _api.veltra_context_free(pointer)  # its warnings come as set in it
        except VeltraError:
            if kind is None:
                raise


ArrayResult = Union["_np.ndarray", _array]
