// Screen devices (codes 75 to 80): a plot window per slot, sized from the
// display survey, through the platform layer.
#include <cstdio>

#include "drivers/driver.h"
#include "kernel/state.h"
#include "platform/platform.h"

namespace veltra {

namespace {

class ScreenDriver final : public Driver {
 public:
  explicit ScreenDriver(int code) : slot_(code == 80 || code < 75 ? 0 : code - 75) {}

  void open() override {
    const platform::ScreenSurvey s = platform::survey_screen();
    const int W = g.page.width, H = g.page.height, code = g.device.code;
    int width, height;
    if (H < W) {
      width = code == 80 ? s.width - 2 * s.frame_x : 2 * s.width / 3;
      height = int(double(width) * H / W + 0.5);
    } else {
      height = code == 80 ? s.height - s.caption - 2 * s.frame_y + 1 : 2 * s.height / 3;
      width = int(double(height) * W / H + 0.5);
    }
    g.device.window_width = width;
    g.device.window_height = height;
    char title[32];
    std::snprintf(title, sizeof title, "VELTRA %d / Working", slot_ + 1);
    platform::open_plot_window(slot_, s.frame_x, s.caption + s.frame_y - 1, width, height, title);
  }

  bool close() override {
    platform::wait_for_click(slot_);
    return false;
  }

 private:
  int slot_;
};

}  // namespace

std::unique_ptr<Driver> make_screen_driver(int code) { return std::make_unique<ScreenDriver>(code); }

}  // namespace veltra
