// Raster devices (TIFF 601, own image format 602, VIRT 603, PNG 604,
// PPM 605): one colour index per pixel in a bitmap in memory, written as
// an image file at the end of the plot run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

#include "draw/pen.h"
#include "drivers/driver.h"
#include "drivers/raster.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

int raster_width() {
  if (g.raster.chosen_width > 0) return g.raster.chosen_width;
  return g.page.height < g.page.width ? 853 : 603;
}

int raster_height() {
  if (g.raster.chosen_height > 0) return g.raster.chosen_height;
  return g.page.height < g.page.width ? 603 : 853;
}

namespace {

// A large bitmap is placed on huge pages where the system offers them:
// a steep line touches one row per pixel, and with small pages nearly
// every pixel of it would miss the address translation cache.
unsigned char* zeroed_pixels(size_t bytes) {
  constexpr size_t kHugePage = size_t(1) << 21;
#ifdef MADV_HUGEPAGE
  if (bytes >= 2 * kHugePage) {
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = std::aligned_alloc(kHugePage, rounded);
    if (!memory) return nullptr;
    madvise(memory, rounded, MADV_HUGEPAGE);
    std::memset(memory, 0, bytes);
    return static_cast<unsigned char*>(memory);
  }
#endif
  return static_cast<unsigned char*>(std::calloc(bytes, 1));
}

}  // namespace

bool allocate_bitmap(int width, int height) {
  RasterState& r = g.raster;
  free_bitmap();
  if (width <= 0 || height <= 0) return false;
  const int row_length = (width + 3) / 4 * 4;
  unsigned char* pixels = zeroed_pixels(size_t(row_length) * size_t(height));
  if (!pixels) return false;
  r.pixels.reset(pixels);
  r.width = width;
  r.height = height;
  r.row_length = row_length;
  return true;
}

void free_bitmap() {
  RasterState& r = g.raster;
  r.pixels.reset();
  r.width = r.height = r.row_length = 0;
}

bool pixel_inside(long long x, long long y) {
  const RasterState& r = g.raster;
  return r.pixels && x >= 0 && y >= 0 && x < r.width && y < r.height;
}

namespace {

void fill_span(int row, int x1, int x2, unsigned char value) {
  RasterState& r = g.raster;
  if (row < 0 || row >= r.height) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, r.width - 1);
  if (x1 > x2) return;
  std::memset(r.pixels.get() + size_t(row) * size_t(r.row_length) + size_t(x1), value,
              size_t(x2 - x1 + 1));
}

}  // namespace

// Integer Bresenham along the major axis. The error starts at
// (E + 1) div 2 so that a line of one diagonal step, and every line of
// odd extent, steps on the minor axis at the true midpoints and ends
// exactly on its end point.
void draw_bitmap_line(int x1, int y1, int x2, int y2) {
  RasterState& r = g.raster;
  if (!r.pixels) return;
  const unsigned char value = r.pixel_value;
  if (y1 == y2) {
    fill_span(y1, x1, x2, value);
    return;
  }
  const int dx = x2 - x1, dy = y2 - y1;
  const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  const bool x_major = ax >= ay;
  const int major = x_major ? ax : ay, minor = x_major ? ay : ax;
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  int error = (major + 1) / 2;
  if (pixel_inside(x1, y1) && pixel_inside(x2, y2)) {
    // Both ends inside, so every pixel between them is too.
    const long long stride = r.row_length;
    const long long major_step = x_major ? sx : sy * stride;
    const long long minor_step = x_major ? sy * stride : sx;
    unsigned char* p = r.pixels.get() + y1 * stride + x1;
    *p = value;
    for (int k = 0; k < major; ++k) {
      error += minor;
      if (error > major) {
        error -= major;
        p += minor_step;
      }
      p += major_step;
      *p = value;
    }
    return;
  }
  int x = x1, y = y1;
  if (pixel_inside(x, y)) r.pixels[size_t(y) * size_t(r.row_length) + size_t(x)] = value;
  for (int k = 0; k < major; ++k) {
    error += minor;
    if (error > major) {
      error -= major;
      (x_major ? y : x) += x_major ? sy : sx;
    }
    (x_major ? x : y) += x_major ? sx : sy;
    if (pixel_inside(x, y)) r.pixels[size_t(y) * size_t(r.row_length) + size_t(x)] = value;
  }
}

void fill_bitmap_rect(int x1, int y1, int x2, int y2, unsigned char value) {
  if (!g.raster.pixels) return;
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, g.raster.height - 1);
  for (int row = y1; row <= y2; ++row) fill_span(row, x1, x2, value);
}

// Scan conversion row by row: each row covers the columns between the
// leftmost and rightmost crossing of the triangle's edges with it.
void fill_bitmap_triangle(const float* x, const float* y) {
  RasterState& r = g.raster;
  if (!r.pixels) return;
  float dx[3], dy[3];
  for (int i = 0; i < 3; ++i) to_device(x[i], y[i], &dx[i], &dy[i]);
  const float top = std::min({dy[0], dy[1], dy[2]}), bottom = std::max({dy[0], dy[1], dy[2]});
  if (!(top == top) || !(bottom == bottom)) return;  // NaN
  const int first = std::max(int(std::ceil(std::max(top, -1.0f))), 0);
  const int last = int(std::floor(std::min(bottom, float(r.height))));
  for (int row = first; row <= last && row < r.height; ++row) {
    const float yr = float(row);
    float left = 0, right = 0;
    bool any = false;
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3;
      const float ya = dy[i], yb = dy[j];
      if (yr < std::min(ya, yb) || yr > std::max(ya, yb)) continue;
      float lo, hi;
      if (ya == yb) {
        lo = std::min(dx[i], dx[j]), hi = std::max(dx[i], dx[j]);
      } else {
        lo = hi = dx[i] + (dx[j] - dx[i]) * (yr - ya) / (yb - ya);
      }
      left = any ? std::min(left, lo) : lo;
      right = any ? std::max(right, hi) : hi;
      any = true;
    }
    if (!any) continue;
    const float w = float(r.width);
    if (right < 0 || left > w) continue;
    fill_span(row, int(std::lround(std::max(left, -1.0f))),
              int(std::lround(std::min(right, w))), r.pixel_value);
  }
}

namespace {

class RasterDriver final : public Driver {
 public:
  explicit RasterDriver(int code) : code_(code) {}

  void open() override {
    // Without the memory the device draws nothing and writes no file.
    if (!allocate_bitmap(raster_width(), raster_height())) {
      std::fprintf(stdout, " >>>> Not enough memory for virtual device\n");
      std::fflush(stdout);
    }
    g.raster.pixel_value = 0;
  }

  void vector(float x, float y, int opcode) override {
    RasterState& r = g.raster;
    const int ix = int(x), iy = int(y);
    if (opcode == DRAW) draw_bitmap_line(r.last_x, r.last_y, ix, iy);
    if (opcode == DRAW || opcode == MOVE) r.last_x = ix, r.last_y = iy;
  }

  void polyline(const float* x, const float* y, int n) override {
    RasterState& r = g.raster;
    int lx = int(x[0]), ly = int(y[0]);
    for (int i = 1; i < n; ++i) {
      const int ix = int(x[i]), iy = int(y[i]);
      draw_bitmap_line(lx, ly, ix, iy);
      lx = ix, ly = iy;
    }
    r.last_x = lx, r.last_y = ly;
  }

  void set_colour(int index) override { g.raster.pixel_value = (unsigned char)index; }

  void fill_rect(float x1, float y1, float x2, float y2, int index) override {
    pen_flush();
    float ax, ay, bx, by;
    to_device(x1, y1, &ax, &ay);
    to_device(x2, y2, &bx, &by);
    fill_bitmap_rect(int(ax), int(ay), int(bx), int(by), (unsigned char)index);
  }

  void triangle(const float* x, const float* y) override { fill_bitmap_triangle(x, y); }

  void erase() override {
    RasterState& r = g.raster;
    if (r.pixels) std::memset(r.pixels.get(), 0, size_t(r.row_length) * size_t(r.height));
  }

  // The file name is checked again: the file may have appeared since
  // velini.
  bool close() override {
    bool written = false;
    if (g.raster.pixels && code_ != 603) {
      std::string& name = g.device.output_name;
      apply_file_policy(name);
      switch (code_) {
        case 601: written = write_tiff_file(name.c_str()); break;
        case 602: written = write_own_image_file(name.c_str()); break;
        case 604: written = write_png_file(name.c_str()); break;
        case 605: written = write_ppm_file(name.c_str()); break;
        default: break;
      }
    }
    free_bitmap();
    return written;
  }

 private:
  int code_;
};

}  // namespace

std::unique_ptr<Driver> make_raster_driver(int code) {
  return std::make_unique<RasterDriver>(code);
}

}  // namespace veltra
