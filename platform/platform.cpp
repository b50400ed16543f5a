// Chooses the backend once: the display when one can be opened and
// VELTRA_HEADLESS is not set, else the headless backend.
#include <cstdlib>

#include "platform/backend.h"

namespace veltra::platform {

#ifndef VELTRA_HAVE_X11
Backend* display_backend() { return nullptr; }
Backend* open_display_backend(const char*) { return nullptr; }
#endif

namespace {

Backend& backend() {
  // A process-wide choice made once; the backends hold only platform
  // handles, never library state.
  static Backend* chosen = [] {
    const char* headless = std::getenv("VELTRA_HEADLESS");
    Backend* display = headless && *headless ? nullptr : display_backend();
    return display ? display : &headless_backend();
  }();
  return *chosen;
}

}  // namespace

void message_box(const char* title, const char* text) { backend().message_box(title, text); }
ScreenSurvey survey_screen() { return backend().survey_screen(); }
bool open_plot_window(int slot, int x, int y, int width, int height, const char* title) {
  return backend().open_plot_window(slot, x, y, width, height, title);
}
void set_window_title(int slot, const char* title) { backend().set_window_title(slot, title); }
void close_plot_window(int slot) { backend().close_plot_window(slot); }
void wait_for_click(int slot) { backend().wait_for_click(slot); }
bool headless() { return backend().headless(); }

}  // namespace veltra::platform
