// Headless backend: no display. Message boxes become text on standard
// output; plot windows exist only as sizes and never wait.
#include <cstdio>

#include "platform/backend.h"

namespace veltra::platform {

namespace {

class HeadlessBackend final : public Backend {
 public:
  void message_box(const char* title, const char* text) override {
    std::fprintf(stdout, "%s\n%s\n", title, text);
    std::fflush(stdout);
  }
  ScreenSurvey survey_screen() override { return {1280, 1024, 24, 20, 4, 4}; }
  bool open_plot_window(const WindowSpec&) override { return true; }
  void set_window_title(int, const char*) override {}
  void show_pixels(int, const unsigned char*, int) override {}
  bool window_open(int) override { return false; }
  void close_plot_window(int) override {}
  WaitEnd wait_for_release(int) override { return WaitEnd::NoWindow; }
  bool read_window(int, unsigned char*, int, int) override { return false; }
  bool headless() const override { return true; }
  bool display_lost() const override { return false; }
};

}  // namespace

Backend& headless_backend() {
  static HeadlessBackend backend;
  return backend;
}

}  // namespace veltra::platform
