// Chooses the backend once: the display backend of the window-system
// module when a display is named and VELTRA_HEADLESS is not set, else the
// headless backend. When a display was wanted but cannot be had, the
// reason is kept and written once to standard error.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kernel/kernel.h"
#include "kernel/state.h"
#include "platform/backend.h"
#include "platform/module.h"

namespace veltra::platform {

namespace {

std::string problem;
PlotHost* attached_host = nullptr;

Backend* choose_backend() {
  const char* headless = std::getenv("VELTRA_HEADLESS");
  const char* display = std::getenv("DISPLAY");
  if ((headless && *headless) || !display || !*display) return &headless_backend();
  void* found = module_interface("display", kBackendAbi);
  if (found) return static_cast<Backend*>(found);
  problem = *module_problem() ? module_problem() : "the window system's display cannot be opened";
  std::fprintf(stderr, " <<<< No window: %s; plot windows are not shown\n", problem.c_str());
  std::fflush(stderr);
  return &headless_backend();
}

Backend& backend() {
  // A process-wide choice made once; the backends hold only platform
  // handles, never library state.
  static Backend* chosen = choose_backend();
  return *chosen;
}

}  // namespace

// A call that found the display lost, or lost it while it ran, warns in
// the routine that made it; its window work is abandoned.
void message_box(const char* title, const char* text) {
  backend().message_box(title, text);
  if (backend().display_lost()) warn_display_lost(g.kernel.current_routine);
}
ScreenSurvey survey_screen() { return backend().survey_screen(); }
bool open_plot_window(const WindowSpec& spec) {
  const bool opened = backend().open_plot_window(spec);
  if (backend().display_lost()) warn_display_lost(g.kernel.current_routine);
  return opened;
}
void set_window_title(int slot, const char* title) { backend().set_window_title(slot, title); }
void show_pixels(int slot, const unsigned char* rgb, int stride) {
  backend().show_pixels(slot, rgb, stride);
}
bool window_open(int slot) { return backend().window_open(slot); }
void close_plot_window(int slot) { backend().close_plot_window(slot); }
// The end of a run whose window was open: a display lost since (while
// the page was drawn, or at the end-of-page wait) is warned about here.
void close_all_plot_windows() {
  for (int slot = 0; slot < kPlotSlots; ++slot) backend().close_plot_window(slot);
  if (backend().display_lost()) warn_display_lost(g.kernel.current_routine);
}
WaitEnd wait_for_release(int slot) { return backend().wait_for_release(slot); }
bool read_window(int slot, unsigned char* rgb, int width, int height) {
  return backend().read_window(slot, rgb, width, height);
}
void set_plot_host(PlotHost* host) { attached_host = host; }
PlotHost* plot_host() { return attached_host; }
bool headless() { return backend().headless(); }
bool display_lost() { return backend().display_lost(); }
void warn_display_lost(const char* routine) {
  g.kernel.current_routine = routine ? routine : "";
  set_message("The window system's display is lost; windows and dialogs are not shown");
  warning(101);
}
const char* display_problem() {
  backend();
  return problem.c_str();
}

}  // namespace veltra::platform
