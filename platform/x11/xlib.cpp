#include "platform/x11/xlib.h"

#include <dlfcn.h>

namespace veltra::platform {

std::unique_ptr<Xlib> Xlib::open(const char* library) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  // Owned from here on: any early return closes the handle again.
  std::unique_ptr<Xlib> xlib(new Xlib(handle));
#define VELTRA_XLIB_BIND(name)                                                 \
  xlib->name = reinterpret_cast<decltype(xlib->name)>(dlsym(handle, #name)); \
  if (!xlib->name) return nullptr;
  VELTRA_XLIB_FUNCTIONS(VELTRA_XLIB_BIND)
#undef VELTRA_XLIB_BIND
  return xlib;
}

Xlib::~Xlib() { dlclose(handle_); }

}  // namespace veltra::platform
