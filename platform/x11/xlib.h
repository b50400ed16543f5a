// Xlib opened at run time. Programs that only write files never load
// libX11 and its dependencies; the X11 backend opens it when it first
// needs a display. The headers give the types and prototypes only.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace veltra::platform {

// Every Xlib function the X11 backend calls.
#define VELTRA_XLIB_FUNCTIONS(F)                                                       \
  F(XOpenDisplay) F(XCloseDisplay) F(XFlush) F(XLoadQueryFont) F(XFreeFont)           \
  F(XTextWidth) F(XCreateSimpleWindow) F(XDestroyWindow) F(XStoreName) F(XInternAtom) \
  F(XSetWMProtocols) F(XSelectInput) F(XMapRaised) F(XClearWindow) F(XCreateGC)       \
  F(XFreeGC) F(XSetFont) F(XSetForeground) F(XDrawString) F(XDrawRectangle)           \
  F(XNextEvent) F(XLookupKeysym)

class Xlib {
 public:
  // The library named `library` with all its functions bound, or nullptr
  // when it cannot be opened or lacks one of them.
  static std::unique_ptr<Xlib> open(const char* library);
  ~Xlib();
  Xlib(const Xlib&) = delete;
  Xlib& operator=(const Xlib&) = delete;

#define VELTRA_XLIB_POINTER(name) decltype(&::name) name = nullptr;
  VELTRA_XLIB_FUNCTIONS(VELTRA_XLIB_POINTER)
#undef VELTRA_XLIB_POINTER

 private:
  explicit Xlib(void* handle) : handle_(handle) {}
  void* handle_;
};

}  // namespace veltra::platform
