// Screen devices (codes 75 to 80): a plot window per slot, sized and
// placed from the display survey. Everything is drawn into a backing
// bitmap of the window's client size, the raster devices' bitmap with
// their line walker, so that a screen page and a PNG page of the same
// size are the same pixels; the window shows the bitmap in the colour
// table's colours when asked (sendbf, winupd, image mode, the end of the
// page) and repaints itself from its copy.
//
// A plot started while a draw widget is attached (plotwg) goes into that
// widget instead: the bitmap takes the widget's size, and the end of the
// page shows the picture there without waiting, since the dialog stays.
//
// Colours: every display is treated as true colour. The bitmap keeps
// colour indices and the window gets the table's RGB at each update, so
// a changed colour table recolours what is already drawn, as it did on
// the old palette displays; the palette size limits of those displays
// (129 and 16 entries) are gone, and no palette is ever allocated.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "drivers/driver.h"
#include "drivers/raster.h"
#include "drivers/screen.h"
#include "drivers/window_fonts.h"
#include "kernel/kernel.h"
#include "platform/platform.h"

namespace veltra {

WindowGeometry window_geometry(int code, int page_width, int page_height,
                               const platform::ScreenSurvey& s) {
  const int SW = s.width, SH = s.height, CY = s.caption, FX = s.frame_x, FY = s.frame_y;
  const double W = page_width, H = page_height;
  WindowGeometry g{};
  if (page_height < page_width) {
    g.width = code == 80 ? SW - 2 * FX : 2 * SW / 3;
    g.height = int(g.width * H / W + 0.5);
  } else {
    g.height = code == 80 ? SH - CY - 2 * FY + 1 : 2 * SH / 3;
    g.width = int(g.height * W / H + 0.5);
  }
  const int right = SW - g.width - FX, bottom = SH - g.height - FY, top = CY + FY - 1;
  switch (code) {
    case 79: g.x = (SW - g.width) / 2; break;
    case 77: case 78: g.x = FX; break;
    default: g.x = right; break;  // 75, 76, 80
  }
  switch (code) {
    case 79: g.y = (SH - g.height) / 2 + CY / 2; break;
    case 76: case 77: g.y = top; break;
    default: g.y = bottom; break;  // 75, 78, 80
  }
  g.x = std::max(g.x, FX);
  g.y = std::max(g.y, top);
  return g;
}

int window_slot(int code) { return code >= 76 && code <= 79 ? code - 75 : 0; }

namespace {

// Taken once by the thread that owns the window system; other threads see
// the headless backend's display.
platform::ScreenSurvey display_survey() {
  if (!platform::window_thread()) return platform::survey_screen();
  static const platform::ScreenSurvey survey = platform::survey_screen();
  return survey;
}

class ScreenDriver final : public BitmapDriver {
 public:
  explicit ScreenDriver(int code) : code_(code), slot_(window_slot(code)) {}

  void open(DriverContext& ctx) override;
  bool window_font(const WindowFontOp& font) override { return fonts_.create(font); }
  void character(const GlyphOp& glyph) override;
  void update() override { show(); }
  Outcome close() override;

 private:
  void show();
  void set_title(const char* format);

  int code_;
  int slot_;
  bool window_ = false;  // the slot's window was opened for this run
  platform::PlotHost* host_ = nullptr;  // the draw widget this run goes into
  std::vector<unsigned char> rgb_;  // the bitmap in the table's colours, reused
  WindowFontPath fonts_;
};

// The character in the current colour, its cell's upper left corner at
// the text point; the font module turns it by the font's angle about its
// pen on the base line.
void ScreenDriver::character(const GlyphOp& glyph) {
  platform::WindowFont* font = fonts_.font();
  if (!font || !surface_.pixels) return;
  int px, py;
  fonts_.text_point(glyph.x, glyph.y, ctx_->scale, &px, &py);
  platform::GlyphBitmap b;
  if (!font->render(window_code_point(glyph.code), &b)) return;
  const double a = fonts_.angle() * 3.1415927 / 180.0;
  const int ox = px + int(std::lround(std::sin(a) * font->ascent()));
  const int oy = py + int(std::lround(std::cos(a) * font->ascent()));
  const unsigned char value = surface_.pixel_value;
  for (int r = 0; r < b.rows; ++r) {
    const unsigned char* bits = b.bits + (long long)r * b.pitch;
    const int y = oy - b.top + r;
    for (int c = 0; c < b.width; ++c) {
      const int x = ox + b.left + c;
      if ((bits[c >> 3] & (0x80 >> (c & 7))) && surface_.inside(x, y)) *surface_.at(x, y) = value;
    }
  }
}

void ScreenDriver::set_title(const char* format) {
  char title[64];
  std::snprintf(title, sizeof title, format, slot_ + 1);
  platform::set_window_title(slot_, title);
}

void ScreenDriver::open(DriverContext& ctx) {
  Driver::open(ctx);
  if (!platform::window_thread())
    warning_in("velini", "Windows and dialogs belong to the thread that used them first; not shown");
  const platform::ScreenSurvey& s = display_survey();
  WindowGeometry g = window_geometry(code_, ctx.page_width, ctx.page_height, s);
  platform::PlotHost* host = platform::plot_host();
  int host_width = 0, host_height = 0;
  if (host && host->size(&host_width, &host_height) && host_width > 0 && host_height > 0) {
    host_ = host;
    g = {0, 0, host_width, host_height};
  }
  ctx.window_width = g.width;
  ctx.window_height = g.height;
  ctx.display_depth = s.depth;
  surface_.pixel_value = 0;
  if (!surface_.allocate(g.width, g.height)) {
    host_ = nullptr;
    platform::message_box("velini", "Cannot create Bitmap");
    return;
  }
  if (host_) return;
  char title[32];
  std::snprintf(title, sizeof title, "VELTRA %d / Working", slot_ + 1);
  window_ = platform::open_plot_window(
      {slot_, g.x, g.y, g.width, g.height, title, ctx.palette.rgb ? ctx.palette[0] : 0});
  if (platform::display_lost()) warn_display_lost("velini");
  if (!window_) {
    set_message("The plot window cannot be opened");
    warning(101);
  }
}

void ScreenDriver::show() {
  if ((!window_ && !host_) || !surface_.pixels || !ctx_->palette.rgb) return;
  int host_width, host_height;
  // The widget may have gone, or changed its size, while the page was drawn.
  if (host_ && (!host_->size(&host_width, &host_height) || host_width != surface_.width ||
                host_height != surface_.height))
    return;
  const int w = surface_.width, h = surface_.height;
  rgb_.resize(size_t(w) * size_t(h) * 3);
  const Palette& palette = ctx_->palette;
  unsigned char* out = rgb_.data();
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = surface_.row(y);
    for (int x = 0; x < w; ++x, out += 3) {
      const unsigned c = palette[row[x]];
      out[0] = (unsigned char)(c >> 16), out[1] = (unsigned char)(c >> 8), out[2] = (unsigned char)c;
    }
  }
  if (host_)
    host_->show_pixels(rgb_.data(), w * 3);
  else
    platform::show_pixels(slot_, rgb_.data(), w * 3);
}

// The end of the page: the window shows the page and waits for the
// right mouse button, or for its close; then every plot window goes. A
// draw widget shows the page and keeps it.
Outcome ScreenDriver::close() {
  if (host_) {
    show();
    host_ = nullptr;
  }
  if (window_ && platform::window_open(slot_)) {
    set_title("VELTRA %d / Click MB2 to continue ...");
    show();
    platform::wait_for_release(slot_);
  }
  if (window_) {
    platform::close_all_plot_windows();
    // A display lost while the page was drawn or at the end-of-page wait.
    if (platform::display_lost()) warn_display_lost("velfin");
  }
  surface_.release();
  return Outcome::NotWritten;
}

}  // namespace

std::unique_ptr<Driver> make_screen_driver(const DeviceRow& row) {
  return std::make_unique<ScreenDriver>(row.code);
}

// The page fitted to the window's client area (terminals have none).
float window_scale(const DeviceRow&, const ScaleInput& in) {
  return fit_area(in, float(in.window_width), float(in.window_height));
}

}  // namespace veltra
