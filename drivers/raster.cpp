// Raster devices (TIFF 601, own image format 602, VIRT 603, PNG 604,
// PPM 605): one colour index per pixel in a bitmap in memory, written as
// an image file at the end of the plot run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "drivers/driver.h"
#include "drivers/raster.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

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
  auto* memory = static_cast<unsigned char*>(std::calloc(bytes, 1));
#ifdef MADV_POPULATE_WRITE
  // Every page is drawn on or read by the image writer: mapped in one call
  // they cost about half of what a fault for each of them costs. Where the
  // system lacks the advice, the pages come one by one as before.
  static const uintptr_t kPage = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t from = (reinterpret_cast<uintptr_t>(memory) + kPage - 1) & ~(kPage - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(memory) + bytes) & ~(kPage - 1);
  if (memory && to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#endif
  return memory;
}

}  // namespace

bool RasterSurface::allocate(int w, int h) {
  release();
  if (w <= 0 || h <= 0) return false;
  const int length = (w + 3) / 4 * 4;
  const size_t bytes = (size_t(length) + 1) * size_t(h);
  unsigned char* memory = zeroed_pixels(bytes);
  if (!memory) return false;
  pixels.reset(memory);
  capacity = bytes;
  width = w;
  height = h;
  row_length = length;
  return true;
}

void RasterSurface::release() {
  pixels.reset();
  width = height = row_length = 0;
  capacity = 0;
}

namespace {

// The bitmap as one drawing call sees it, copied out of the state so that
// the loops keep it in registers.
struct Canvas {
  unsigned char* pixels;
  std::ptrdiff_t stride;  // bytes from one row to the next
  int width, height;
  unsigned char value;    // the current pixel value

  bool inside(int x, int y) const {
    return unsigned(x) < unsigned(width) && unsigned(y) < unsigned(height);
  }
  unsigned char* at(int x, int y) const { return pixels + std::ptrdiff_t(y) * stride + x; }
};

Canvas canvas_of(RasterSurface& r) {
  return {r.pixels.get(), r.row_length, r.width, r.height, r.pixel_value};
}

// Columns x1 to x2, in either order, of one row, clipped to the bitmap.
void fill_row(const Canvas& c, int row, int x1, int x2, unsigned char value) {
  if (unsigned(row) >= unsigned(c.height)) return;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, c.width - 1);
  if (x1 <= x2) std::memset(c.at(x1, row), value, size_t(x2 - x1 + 1));
}

// A line of Bresenham steps along its major axis: extent E on the major
// axis, e <= E on the minor one, unit directions, and the ends.
struct LineSteps {
  bool x_major;
  long long major, minor;
  int major_dir, minor_dir;
  long long major_from, minor_from;  // coordinates of the first end

  LineSteps(int x1, int y1, int x2, int y2) {
    const long long dx = (long long)x2 - x1, dy = (long long)y2 - y1;
    x_major = std::llabs(dx) >= std::llabs(dy);
    major = std::llabs(x_major ? dx : dy);
    minor = std::llabs(x_major ? dy : dx);
    major_dir = (x_major ? dx : dy) < 0 ? -1 : 1;
    minor_dir = (x_major ? dy : dx) < 0 ? -1 : 1;
    major_from = x_major ? x1 : y1;
    minor_from = x_major ? y1 : x1;
  }
  // The error starts at (E + 1) div 2 so that a line of one diagonal step,
  // and every line of odd extent, steps on the minor axis at the true
  // midpoints and ends exactly on its end point.
  long long start_error() const { return (major + 1) / 2; }
};

// The part of a walk that is drawn: major steps first..last, entered with
// minor_steps minor steps made and the error at that step.
struct WalkPart {
  long long first, last, minor_steps, error;
};

// Narrows the steps first..last to those whose coordinate from + dir * k
// lies in 0..size - 1.
void keep_steps_inside(long long from, int dir, int size, long long& first, long long& last) {
  first = std::max(first, dir > 0 ? -from : from - (size - 1));
  last = std::min(last, dir > 0 ? size - 1 - from : from);
}

// The error stays within 1..E, so after k major steps the walk has made
// (s + k e - 1) div E minor steps, s being the start error. That gives the
// steps at which the line enters and leaves the bitmap on either axis, so
// the walk is cut to them instead of testing every pixel. Unsigned
// products stay below 2^64 because k and e are at most E < 2^32.
bool cut_to_bitmap(const Canvas& c, const LineSteps& l, WalkPart& part) {
  using U = unsigned long long;
  keep_steps_inside(l.major_from, l.major_dir, l.x_major ? c.width : c.height, part.first,
                    part.last);
  long long minor_first = 0, minor_last = l.minor;
  keep_steps_inside(l.minor_from, l.minor_dir, l.x_major ? c.height : c.width, minor_first,
                    minor_last);
  if (part.first > part.last || minor_first > minor_last) return false;
  const U E = U(l.major), e = U(l.minor), s = U(l.start_error());
  if (minor_first > 0)  // the first step with that many minor steps
    part.first = std::max(part.first, (long long)((U(minor_first) * E - s + e) / e));
  if (minor_last < l.minor)  // the last step before one more
    part.last = std::min(part.last, (long long)((U(minor_last + 1) * E - s) / e));
  if (part.first > part.last) return false;
  const U total = s + U(part.first) * e;
  part.minor_steps = (long long)((total - 1) / E);
  part.error = (long long)(total - U(part.minor_steps) * E);
  return true;
}

// Integer Bresenham over the part of the line inside the bitmap, both ends
// included. The ends may lie anywhere in the int range.
void draw_line(const Canvas& c, int x1, int y1, int x2, int y2) {
  if (y1 == y2) return fill_row(c, y1, x1, x2, c.value);
  const LineSteps l(x1, y1, x2, y2);
  WalkPart part{0, l.major, 0, l.start_error()};
  if ((!c.inside(x1, y1) || !c.inside(x2, y2)) && !cut_to_bitmap(c, l, part)) return;
  const int major_at = int(l.major_from + l.major_dir * part.first);
  const int minor_at = int(l.minor_from + l.minor_dir * part.minor_steps);
  unsigned char* p = l.x_major ? c.at(major_at, minor_at) : c.at(minor_at, major_at);
  const std::ptrdiff_t major_step = l.x_major ? l.major_dir : l.major_dir * c.stride;
  const std::ptrdiff_t minor_step = l.x_major ? l.minor_dir * c.stride : l.minor_dir;
  const long long major = l.major, minor = l.minor;
  const unsigned char value = c.value;  // a local: stores through p may alias c
  long long error = part.error;
  *p = value;
  for (long long k = part.last - part.first; k > 0; --k) {
    error += minor;
    const bool step_minor = error > major;
    error -= step_minor ? major : 0;
    p += major_step + (step_minor ? minor_step : 0);
    *p = value;
  }
}

}  // namespace

void RasterSurface::line(int x1, int y1, int x2, int y2) {
  if (pixels) draw_line(canvas_of(*this), x1, y1, x2, y2);
}

void RasterSurface::fill_rect(int x1, int y1, int x2, int y2, unsigned char value) {
  if (!pixels) return;
  const Canvas c = canvas_of(*this);
  if (y1 > y2) std::swap(y1, y2);
  y1 = std::max(y1, 0);
  y2 = std::min(y2, c.height - 1);
  for (int row = y1; row <= y2; ++row) fill_row(c, row, x1, x2, value);
}

// Scan conversion row by row: each row covers the columns between the
// leftmost and rightmost crossing of the triangle's edges with it.
void RasterSurface::fill_triangle(const float* dx, const float* dy) {
  const RasterSurface& r = *this;
  if (!r.pixels) return;
  const Canvas c = canvas_of(*this);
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
    fill_row(c, row, int(std::lround(std::max(left, -1.0f))),
             int(std::lround(std::min(right, w))), c.value);
  }
}

namespace {

constexpr int kBlock = 8;

// Whether each of the kBlock points from x, y repeats the point before it
// bit for bit, and so gives the same pixel.
bool block_repeats(const float* x, const float* y) {
#if defined(__SSE2__)
  static_assert(kBlock == 8);
  auto load = [](const float* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  const __m128i differ = _mm_or_si128(
      _mm_or_si128(_mm_xor_si128(load(x), load(x - 1)), _mm_xor_si128(load(x + 4), load(x + 3))),
      _mm_or_si128(_mm_xor_si128(load(y), load(y - 1)), _mm_xor_si128(load(y + 4), load(y + 3))));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xFFFF;
#else
  std::uint32_t xb[kBlock + 1], yb[kBlock + 1];
  std::memcpy(xb, x - 1, sizeof xb);
  std::memcpy(yb, y - 1, sizeof yb);
  std::uint32_t differ = 0;
  for (int k = 1; k <= kBlock; ++k) differ |= (xb[k] ^ xb[k - 1]) | (yb[k] ^ yb[k - 1]);
  return differ == 0;
#endif
}

// A segment of a polyline whose first pixel is already set.
void draw_step(const Canvas& c, int x1, int y1, int x2, int y2) {
  using U = unsigned long long;
  const bool neighbour =
      U((long long)x2 - x1 + 1) <= 2 && U((long long)y2 - y1 + 1) <= 2;
  if (!neighbour) {
    draw_line(c, x1, y1, x2, y2);
  } else if (c.inside(x2, y2)) {
    *c.at(x2, y2) = c.value;
  }
}

}  // namespace

void RasterSurface::erase() {
  if (pixels) std::memset(pixels.get(), 0, size_t(row_length) * size_t(height));
}

// All points have the same pixel value, so a segment need not set its
// first pixel again: the segment before has set it. Dense curves give
// mostly repeated points, passed over a block at a time, and steps to a
// neighbouring pixel; both are dealt with before the general line code.
void RasterSurface::polyline(const float* x, const float* y, int n) {
  if (n <= 0) return;
  if (pixels && n >= 2) {
    const Canvas c = canvas_of(*this);
    int lx = int(x[0]), ly = int(y[0]);
    if (c.inside(lx, ly)) *c.at(lx, ly) = c.value;
    for (int i = 1; i < n;) {
      if (i + kBlock <= n && block_repeats(x + i, y + i)) {
        i += kBlock;
        continue;
      }
      for (const int end = std::min(i + kBlock, n); i < end; ++i) {
        const int ix = int(x[i]), iy = int(y[i]);
        if (ix == lx && iy == ly) continue;
        draw_step(c, lx, ly, ix, iy);
        lx = ix, ly = iy;
      }
    }
  }
  last_x = int(x[n - 1]), last_y = int(y[n - 1]);
}

void BitmapDriver::vector(float x, float y, int opcode) {
  const int ix = int(x), iy = int(y);
  if (opcode == DRAW) surface_.line(surface_.last_x, surface_.last_y, ix, iy);
  if (opcode == DRAW || opcode == MOVE) surface_.last_x = ix, surface_.last_y = iy;
}

void BitmapDriver::fill_rect(float x1, float y1, float x2, float y2, int index) {
  float ax, ay, bx, by;
  ctx_->to_device(x1, y1, &ax, &ay);
  ctx_->to_device(x2, y2, &bx, &by);
  surface_.fill_rect(int(ax), int(ay), int(bx), int(by), (unsigned char)index);
}

// In the current pixel value: no shading yet. Pixels are not
// antialiased, so abutting triangles need no outline.
void BitmapDriver::fill_triangle(const float* x, const float* y, const int*, bool) {
  float dx[3], dy[3];
  for (int i = 0; i < 3; ++i) ctx_->to_device(x[i], y[i], &dx[i], &dy[i]);
  surface_.fill_triangle(dx, dy);
}

namespace {

class RasterDriver final : public BitmapDriver {
 public:
  // Without the memory the device draws nothing and writes no file.
  void open(DriverContext& ctx) override {
    Driver::open(ctx);
    if (!surface_.allocate(ctx.raster_width, ctx.raster_height)) {
      emit_warning(0, "velini", "Not enough memory for virtual device",
                   " >>>> Not enough memory for virtual device\n", true);
      std::fflush(stdout);
    }
    surface_.pixel_value = 0;
  }

  // The file is created now, a new version of the run's name when the
  // name exists by then; it was only named when the run began, and no
  // name was given when none could be had.
  Outcome close() override {
    ImageResult result = ImageResult::Written;
    bool wrote = false;
    const DeviceRow& row = *ctx_->row;
    std::string& name = *ctx_->output_name;
    if (surface_.pixels && row.file == FileKind::ImageAtEnd && row.write_image && !name.empty()) {
      name = g().device.user_file_name.empty() ? std::string("veltra.") + row.extension
                                             : g().device.user_file_name;
      result = row.write_image(surface_, ctx_->palette, name, ctx_->image_scratch_limit);
      wrote = true;
    }
    surface_.release();
    if (!wrote) return Outcome::NotWritten;
    if (result == ImageResult::Written) return Outcome::Written;
    if (result == ImageResult::FileFailed) return Outcome::FileFailed;
    report_image_result(result, ctx_->output_name->c_str());
    return Outcome::NotWritten;
  }
};

}  // namespace

// The image files of the raster rows, written at the end of the run from
// a bitmap that is released after them.
ImageResult write_tiff_at_end(RasterSurface& s, const Palette& palette, std::string& name,
                              size_t) {
  return write_tiff_file(s, palette, name);
}

ImageResult write_own_image_at_end(RasterSurface& s, const Palette&, std::string& name, size_t) {
  return write_own_image_file(s, name);
}

ImageResult write_png_at_end(RasterSurface& s, const Palette& palette, std::string& name,
                             size_t scratch_limit) {
  return write_png_file_releasing(s, palette, name, scratch_limit);
}

ImageResult write_ppm_at_end(RasterSurface& s, const Palette& palette, std::string& name,
                             size_t scratch_limit) {
  return write_ppm_file(s, palette, name, scratch_limit);
}

std::unique_ptr<Driver> make_raster_driver(const DeviceRow&) {
  return std::make_unique<RasterDriver>();
}

// The page fitted to the bitmap.
float raster_scale(const DeviceRow&, const ScaleInput& in) {
  return fit_area(in, float(in.raster_width), float(in.raster_height));
}

}  // namespace veltra
