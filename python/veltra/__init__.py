"""VELTRA, the scientific plotting library, from Python.

Every routine of veltra.h is a function of this package with the same name
and arguments (texts as str, arrays as NumPy arrays or sequences); values
that C returns through pointers are returned. See help(veltra.curve).
"""

from ._api import *  # noqa: F401,F403
from ._api import __all__ as _routines
from ._runtime import VeltraError, VeltraWarning, legend_buffer, warnings_as

__version__ = "0.1.0"
__all__ = list(_routines) + ["VeltraError", "VeltraWarning", "legend_buffer", "warnings_as"]
