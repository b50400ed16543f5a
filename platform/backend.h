// The interface each platform backend implements.
#pragma once

#include "platform/platform.h"

namespace veltra::platform {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual void message_box(const char* title, const char* text) = 0;
  virtual ScreenSurvey survey_screen() = 0;
  virtual bool open_plot_window(int slot, int x, int y, int width, int height,
                                const char* title) = 0;
  virtual void set_window_title(int slot, const char* title) = 0;
  virtual void close_plot_window(int slot) = 0;
  virtual void wait_for_click(int slot) = 0;
  virtual bool headless() const = 0;
};

Backend& headless_backend();
// The window-system backend, or nullptr when no display can be opened.
Backend* display_backend();
// A new window-system backend using the window library named `library`,
// or nullptr when the library, one of its functions or the display is
// missing. Nothing stays loaded when it returns nullptr.
Backend* open_display_backend(const char* library);

}  // namespace veltra::platform
