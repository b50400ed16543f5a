// Screen devices (codes 75 to 80): a plot window per slot, sized from the
// display survey, through the platform layer.
#include <cstdio>

#include "drivers/driver.h"
#include "platform/platform.h"

namespace veltra {

namespace {

class ScreenDriver final : public Driver {
 public:
  explicit ScreenDriver(int code) : code_(code), slot_(code == 80 || code < 75 ? 0 : code - 75) {}

  void open(DriverContext& ctx) override {
    Driver::open(ctx);
    const platform::ScreenSurvey s = platform::survey_screen();
    const int W = ctx.page_width, H = ctx.page_height;
    const bool whole_screen = code_ == 80;
    int width, height;
    if (H < W) {
      width = whole_screen ? s.width - 2 * s.frame_x : 2 * s.width / 3;
      height = int(double(width) * H / W + 0.5);
    } else {
      height = whole_screen ? s.height - s.caption - 2 * s.frame_y + 1 : 2 * s.height / 3;
      width = int(double(height) * W / H + 0.5);
    }
    ctx.window_width = width;
    ctx.window_height = height;
    char title[32];
    std::snprintf(title, sizeof title, "VELTRA %d / Working", slot_ + 1);
    platform::open_plot_window({slot_, s.frame_x, s.caption + s.frame_y - 1, width, height, title, 0});
  }

  Outcome close() override {
    platform::wait_for_release(slot_);
    platform::close_all_plot_windows();
    return Outcome::NotWritten;
  }

 private:
  int code_;
  int slot_;
};

}  // namespace

std::unique_ptr<Driver> make_screen_driver(const DeviceRow& row) {
  return std::make_unique<ScreenDriver>(row.code);
}

// The page fitted to the window's client area (terminals have none).
float window_scale(const DeviceRow&, const ScaleInput& in) {
  return fit_area(in, float(in.window_width), float(in.window_height));
}

}  // namespace veltra
