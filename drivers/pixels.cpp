// Direct pixel access to the bitmap of the raster devices (and of a
// screen that offers it): image mode, pixel and block reads and writes,
// and the raster size of later plot runs.
#include <algorithm>
#include <cstring>

#include "draw/pen.h"
#include "drivers/raster.h"
#include "drivers/raster_state.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

using namespace veltra;

namespace {

constexpr int kLargestRasterSide = 32767;

// Whether the image mode is on; warns when it is not.
bool in_image_mode(const char* routine) {
  check_level(1, 3, routine);  // warns, and goes on
  if (raster_state.image_mode) return true;
  warning(55);
  return false;
}

unsigned char* pixel_at(int x, int y) {
  RasterState& r = raster_state;
  return r.pixels.get() + size_t(y) * size_t(r.row_length) + size_t(x);
}

// Writes a w x h block of source rows with its upper left corner at
// (x, y), clipped to the bitmap.
void write_block(const unsigned char* source, int x, int y, int w, int h) {
  const RasterState& r = raster_state;
  if (!source || !r.pixels || w <= 0 || h <= 0) return;
  if (x >= r.width || y >= r.height) return;
  if ((long long)x + w <= 0 || (long long)y + h <= 0) return;
  const int skip = x < 0 ? -x : 0;
  const int first_column = x + skip;
  const int count = int(std::min<long long>((long long)w - skip, r.width - first_column));
  for (int row = std::max(0, -y); row < h && y + row < r.height; ++row)
    std::memcpy(pixel_at(first_column, y + row), source + size_t(row) * size_t(w) + size_t(skip),
                size_t(count));
}

// Copies a w x h block that lies wholly inside the bitmap.
void read_block(unsigned char* target, int x, int y, int w, int h) {
  const RasterState& r = raster_state;
  if (!target || w <= 0 || h <= 0) return;
  if (!r.pixels || x < 0 || y < 0 || (long long)x + w > r.width || (long long)y + h > r.height) {
    warning(58);
    return;
  }
  for (int row = 0; row < h; ++row)
    std::memcpy(target + size_t(row) * size_t(w), pixel_at(x, y + row), size_t(w));
}

}  // namespace

extern "C" {

void imgini(void) {
  check_level(1, 3, "imgini");  // warns, and goes on
  RasterState& r = raster_state;
  if (r.image_mode) {
    warning(54);
    return;
  }
  const int code = g.device.code;
  if (!is_screen(code) && !is_raster(code)) {
    warning(40);
    return;
  }
  pen_flush();
  if (is_screen(code) && !r.pixels) {
    warning(53);  // this screen offers no pixel access
    return;
  }
  r.image_mode = true;
}

void imgfin(void) {
  check_level(1, 3, "imgfin");  // warns, and goes on
  if (!raster_state.image_mode) {
    warning(55);
    return;
  }
  raster_state.image_mode = false;
}

void wpixel(int x, int y, int colour) {
  if (!in_image_mode("wpixel")) return;
  if (pixel_inside(x, y)) *pixel_at(x, y) = (unsigned char)(((colour % 256) + 256) % 256);
}

void wpixls(const unsigned char* pixels, int x, int y, int w, int h) {
  if (in_image_mode("wpixls")) write_block(pixels, x, y, w, h);
}

void wpxrow(const unsigned char* pixels, int x, int y, int n) {
  if (in_image_mode("wpxrow")) write_block(pixels, x, y, n, 1);
}

void rpixel(int x, int y, int* colour) {
  if (!in_image_mode("rpixel")) return;
  if (!pixel_inside(x, y)) {
    warning(58);
    return;
  }
  if (colour) *colour = *pixel_at(x, y);
}

void rpixls(unsigned char* pixels, int x, int y, int w, int h) {
  if (in_image_mode("rpixls")) read_block(pixels, x, y, w, h);
}

void rpxrow(unsigned char* pixels, int x, int y, int n) {
  if (in_image_mode("rpxrow")) read_block(pixels, x, y, n, 1);
}

void imgsiz(int width, int height) {
  if (check_level(0, 0, "imgsiz")) return;
  RasterState& r = raster_state;
  if (width == 0 && height == 0) {
    r.chosen_width = r.chosen_height = 0;
    return;
  }
  if (check_range(width, 1, kLargestRasterSide) || check_range(height, 1, kLargestRasterSide))
    return;
  r.chosen_width = width;
  r.chosen_height = height;
}

}  // extern "C"
