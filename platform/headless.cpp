// Headless backend: no display. Message boxes become text on standard
// output; plot windows exist only as sizes and never wait.
#include <cstdio>

#include "platform/platform.h"

namespace veltra::platform {

void message_box(const char* title, const char* text) {
  std::fprintf(stdout, "%s\n%s\n", title, text);
  std::fflush(stdout);
}

ScreenSurvey survey_screen() { return {1280, 1024, 24, 20, 4, 4}; }

bool open_plot_window(int, int, int, int, int, const char*) { return true; }
void set_window_title(int, const char*) {}
void close_plot_window(int) {}
void wait_for_click(int) {}
bool headless() { return true; }

}  // namespace veltra::platform
