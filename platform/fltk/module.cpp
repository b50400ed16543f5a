// The module's entry point and its registry of interfaces, and the one
// display connection that every part of the module shares.
#include "platform/fltk/module.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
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

// The process's one display connection, shared by every part of the
// module: whether it is open or lost, the wait a lost display unwinds to,
// and the user actions kept until the program waits for them.
struct Connection {
  bool open = false;
  bool lost = false;
  std::jmp_buf* resume = nullptr;  // the innermost guarded wait, while inside it
  bool program_wait = false;       // that wait is one of the program's
  struct Kept {
    int main;
    std::function<void()> action;
  };
  std::deque<Kept> kept;
};

Connection& connection();

// The display is gone: back into the guarded wait, if one runs.
void lose_display() {
  Connection& c = connection();
  c.lost = true;
  if (std::jmp_buf* to = c.resume) {
    c.resume = nullptr;
    std::longjmp(*to, 1);
  }
}

// FLTK ends the process on a fatal error by default; a library must not.
// A fatal error leaves the window system unusable, as a lost display does.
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
void on_fatal(const char* format, ...) {
  va_list args;
  va_start(args, format);
  report("error", format, args);
  va_end(args);
  lose_display();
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

// The connection broke (the server ended). Xlib calls the exit handler
// after this one and would end the process in its default; ours unwinds
// to the guarded wait, or returns, after which Xlib's calls on the
// connection do nothing. Without an exit handler (libX11 before 1.7)
// Xlib exits when this returns, so only a guarded wait is saved.
int on_x_io_error(Display*) {
  connection().lost = true;
#ifndef VELTRA_HAVE_X_IO_ERROR_EXIT_HANDLER
  lose_display();
#endif
  return 0;
}
#ifdef VELTRA_HAVE_X_IO_ERROR_EXIT_HANDLER
void on_x_io_exit(Display*, void*) { lose_display(); }
#endif

Connection& connection() {
  // Made once, with the display; the process has one X connection.
  static Connection c = [] {
    Connection made;
    Fl::warning = on_warning;
    Fl::error = on_error;
    Fl::fatal = on_fatal;
    // Opened here first, so that a missing display is an answer, not
    // FLTK's fatal error.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return made;
    fl_open_display(display);
    XSetErrorHandler(on_x_error);
    XSetIOErrorHandler(on_x_io_error);
#ifdef VELTRA_HAVE_X_IO_ERROR_EXIT_HANDLER
    XSetIOErrorExitHandler(display, on_x_io_exit, nullptr);
#endif
    made.open = true;
    return made;
  }();
  return c;
}

// Runs a user action as a program's callback: not inside the module's
// waits, and never unwound by a lost display (the library's frames run
// there); a wait it starts guards itself.
void run_action(const std::function<void()>& action) {
  Connection& c = connection();
  std::jmp_buf* const resume = c.resume;
  const bool program_wait = c.program_wait;
  c.resume = nullptr;
  c.program_wait = false;
  action();
  c.resume = resume;
  c.program_wait = program_wait;
}

}  // namespace

InterfaceRegistration::InterfaceRegistration(const char* name, int abi, InterfaceFactory make) {
  registry().push_back({name, abi, make});
}

bool display_ready() { return connection().open; }

bool display_lost() { return connection().lost; }

bool guarded_wait(bool program_wait, void (*wait)(void*), void* data) {
  Connection& c = connection();
  if (!c.open || c.lost) return false;
  std::jmp_buf here;
  std::jmp_buf* const outer = c.resume;
  const bool outer_program_wait = c.program_wait;
  if (setjmp(here) != 0) {
    c.resume = outer;
    c.program_wait = outer_program_wait;
    return false;
  }
  c.resume = &here;
  c.program_wait = program_wait;
  wait(data);
  c.resume = outer;
  c.program_wait = outer_program_wait;
  return !c.lost;
}

void user_action(int main, std::function<void()> action) {
  Connection& c = connection();
  if (c.lost) return;
  if (c.program_wait)
    run_action(action);
  else
    c.kept.push_back({main, std::move(action)});
}

void run_kept_actions() {
  Connection& c = connection();
  while (!c.kept.empty() && !c.lost) {
    std::function<void()> action = std::move(c.kept.front().action);
    c.kept.pop_front();
    run_action(action);
  }
}

void drop_kept_actions(int main) {
  std::erase_if(connection().kept, [main](const Connection::Kept& k) { return k.main == main; });
}

void copy_picture(std::vector<unsigned char>& copy, const unsigned char* rgb, int stride,
                  int width, int height) {
  const size_t row = size_t(width) * 3;
  copy.resize(row * size_t(height));
  for (int y = 0; y < height; ++y)
    std::memcpy(copy.data() + row * size_t(y), rgb + size_t(stride) * size_t(y), row);
}

void pump_events() {
  if (display_ready() && !display_lost()) Fl::check();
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
