// The module's entry point and its registry of interfaces, and the one
// display connection that every part of the module shares.
#include "platform/fltk/module.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace veltra::fltk {

namespace {

struct Registered {
  const char* name;
  int abi;
  InterfaceFactory make;
  bool made = false;
  void* made_interface = nullptr;
};

std::vector<Registered>& registry() {
  static std::vector<Registered> entries;
  return entries;
}

// FLTK ends the process on a fatal error by default; a library must not.
void report(const char* kind, const char* format, va_list args) {
  std::fprintf(stderr, " <<<< Window system %s: ", kind);
  std::vfprintf(stderr, format, args);
  std::fprintf(stderr, "\n");
}
void on_warning(const char* format, ...) {
  va_list args;
  va_start(args, format);
  report("warning", format, args);
  va_end(args);
}
void on_error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  report("error", format, args);
  va_end(args);
}

// Xlib's own handler ends the process on any error, such as a request on
// a window that another client destroyed; such an error only loses that
// request.
int on_x_error(Display* display, XErrorEvent* e) {
  char text[128] = "";
  XGetErrorText(display, e->error_code, text, sizeof text);
  std::fprintf(stderr, " <<<< Window system warning: %s (request %d)\n", text, e->request_code);
  return 0;
}

}  // namespace

InterfaceRegistration::InterfaceRegistration(const char* name, int abi, InterfaceFactory make) {
  registry().push_back({name, abi, make});
}

bool display_ready() {
  static const bool ready = [] {
    Fl::warning = on_warning;
    Fl::error = on_error;
    Fl::fatal = on_error;
    // Opened here first, so that a missing display is an answer, not
    // FLTK's fatal error.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    fl_open_display(display);
    XSetErrorHandler(on_x_error);
    return true;
  }();
  return ready;
}

void copy_picture(std::vector<unsigned char>& copy, const unsigned char* rgb, int stride,
                  int width, int height) {
  const size_t row = size_t(width) * 3;
  copy.resize(row * size_t(height));
  for (int y = 0; y < height; ++y)
    std::memcpy(copy.data() + row * size_t(y), rgb + size_t(stride) * size_t(y), row);
}

void pump_events() {
  if (display_ready()) Fl::check();
}

}  // namespace veltra::fltk

extern "C" __attribute__((visibility("default"))) void* veltra_module_interface(const char* name,
                                                                                 int abi) {
  for (veltra::fltk::Registered& r : veltra::fltk::registry()) {
    if (std::strcmp(r.name, name) != 0) continue;
    if (r.abi != abi) return nullptr;
    if (!r.made) r.made_interface = r.make(), r.made = true;
    return r.made_interface;
  }
  return nullptr;
}
