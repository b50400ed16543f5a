// The interface each platform backend implements. The display backend is
// compiled into the window-system module; the module and the library are
// built from the same sources, and kBackendAbi changes whenever this
// interface does, so a stale module is refused instead of misused.
#pragma once

#include "platform/platform.h"

namespace veltra::platform {

constexpr int kBackendAbi = 2;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual void message_box(const char* title, const char* text) = 0;
  virtual ScreenSurvey survey_screen() = 0;
  virtual bool open_plot_window(const WindowSpec& spec) = 0;
  virtual void set_window_title(int slot, const char* title) = 0;
  virtual void show_pixels(int slot, const unsigned char* rgb, int stride) = 0;
  virtual bool window_open(int slot) = 0;
  virtual void close_plot_window(int slot) = 0;
  virtual WaitEnd wait_for_release(int slot) = 0;
  virtual bool read_window(int slot, unsigned char* rgb, int width, int height) = 0;
  virtual bool headless() const = 0;
  // Whether the display went away while the process used it; the backend
  // then shows nothing and never waits.
  virtual bool display_lost() const = 0;
};

Backend& headless_backend();

}  // namespace veltra::platform
