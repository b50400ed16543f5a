"""VELTRA, the scientific plotting library, from Python.

Every routine of veltra.h is a function of this package with the same name
and arguments (texts as str, arrays as NumPy arrays or sequences); values
that C returns through pointers are returned. See help(veltra.curve).
veltra.warnings_as chooses how the library's warnings reach Python, and
veltra.Context gives a thread a plot context of its own.
"""

from . import _api
from ._api import *  # noqa: F401,F403
from ._api import __all__ as _routines
from ._runtime import Context, VeltraError, VeltraWarning, legend_buffer, warnings_as
from ._version import __version__

# The types of veltra.h (veltra_context_p, veltra_warning_handler, ...).
globals().update({_name: getattr(_api, _name) for _name in _api._TYPES})

__all__ = list(_routines) + list(_api._TYPES) + [
    "Context", "VeltraError", "VeltraWarning", "legend_buffer", "warnings_as"]
