// Chooses the backend once: the display backend of the window-system
// module when a display is named and VELTRA_HEADLESS is not set, else the
// headless backend. When a display was wanted but cannot be had, the
// reason is kept and written once to standard error.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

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

std::atomic<std::thread::id> window_owner{};

Backend& backend() {
  // A process-wide choice made once; the backends hold only platform
  // handles, never library state.
  static Backend* chosen = choose_backend();
  return window_thread() ? *chosen : headless_backend();
}

}  // namespace

bool window_thread() {
  const std::thread::id self = std::this_thread::get_id();
  std::thread::id owner{};
  return window_owner.compare_exchange_strong(owner, self) || owner == self;
}

void message_box(const char* title, const char* text) { backend().message_box(title, text); }
ScreenSurvey survey_screen() { return backend().survey_screen(); }
bool open_plot_window(const WindowSpec& spec) { return backend().open_plot_window(spec); }
void set_window_title(int slot, const char* title) { backend().set_window_title(slot, title); }
void show_pixels(int slot, const unsigned char* rgb, int stride) {
  backend().show_pixels(slot, rgb, stride);
}
bool window_open(int slot) { return backend().window_open(slot); }
void close_plot_window(int slot) { backend().close_plot_window(slot); }
void close_all_plot_windows() {
  for (int slot = 0; slot < kPlotSlots; ++slot) backend().close_plot_window(slot);
}
WaitEnd wait_for_release(int slot) { return backend().wait_for_release(slot); }
bool read_window(int slot, unsigned char* rgb, int width, int height) {
  return backend().read_window(slot, rgb, width, height);
}
void set_plot_host(PlotHost* host) { attached_host = host; }
PlotHost* plot_host() { return attached_host; }
bool headless() { return backend().headless(); }
bool display_lost() { return backend().display_lost(); }
const char* display_problem() {
  backend();
  return problem.c_str();
}

}  // namespace veltra::platform
