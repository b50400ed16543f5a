// The z-buffer (zbfini, zbffin) with triangles rasterised span by span,
// lines over surfaces, and the painter's list of the devices without a
// bitmap.
#include "surfaces/zbuffer.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

#include "draw/device.h"
#include "draw/fill.h"
#include "draw/image_state.h"
#include "draw/pen.h"
#include "draw/screen_mode.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "surfaces/lighting.h"
#include "veltra.h"

namespace veltra {

// Hides surfaces in two ways. With a z-buffer, start_zbuffer sets up one depth per bitmap pixel,
// triangles are cut into row spans and lines walked pixel by pixel, and a pixel changes only where
// the depth test passes; end_zbuffer then drops the depths. Without one, PainterList collects
// projected polygons and paints them from the farthest to the nearest. In both, a smaller depth is
// nearer to the viewer. The z-buffer routines share zbuffer_state, whose size must match the
// bitmap's for anything to be drawn.
const ContextSlot<ZBufferState> zbuffer_state_slot;

namespace {

// Start value of every pixel's depth; a span replaces it wherever its own depth is below 2.
constexpr float kFarthest = 2.0f;

// Devices whose coloured surfaces are not hidden by a z-buffer: no
// bitmap to shade into.
bool file_device_without_bitmap() { return !device_has(kZBuffer); }

// A box point in device pixels (x, y) with its depth; false when it
// cannot be seen.
bool to_pixel(const Vec3& p, float* x, float* y, float* depth) {
  float px, py;
  box_to_plot_depth(p, &px, &py, depth);
  if (!std::isfinite(px) || !std::isfinite(py)) return false;
  px = bounded_plot_value(px + float(pen_state().origin_x));
  py = bounded_plot_value(py + float(pen_state().origin_y));
  // Rounds to whole pixels, 12.5 becoming 13, so the callers' casts to int lose nothing.
  to_device(px, py, x, y);
  *x = std::floor(*x + 0.5f), *y = std::floor(*y + 0.5f);
  return true;
}

// The device's bitmap while it has the z-buffer's size; empty otherwise.
DevicePixels zbuffer_pixels() {
  // Depths are indexed with the width stored at the start. If the bitmap has another size now, the
  // empty result makes spans and lines draw nothing instead of indexing wrongly.
  const DevicePixels s = device_pixels();
  if (!s || s.width != zbuffer_state().width || s.height != zbuffer_state().height) return {};
  return s;
}

unsigned char pixel_colour(float c) {
  // Interpolated colours are fractions: 41.6 becomes 42. The swap comes after rounding and
  // clamping, so 254.7 counts as 255 and turns into 0.
  int v = std::clamp(int(c + 0.5f), 0, 255);
  if (zbuffer_state().swap_extremes && (v == 0 || v == 255)) v = 255 - v;
  return static_cast<unsigned char>(v);
}

// The span of a row at which the edge from a to b (rows ya < yb) is.
struct EdgePoint {
  float x, colour, depth;
};
// Interpolates linearly by row: row 5 between rows 2 and 8 gives t = 0.5. When both rows are equal
// the result is a itself, which avoids a division by zero.
EdgePoint along(float row, float ya, float yb, const EdgePoint& a, const EdgePoint& b) {
  const float t = yb > ya ? (row - ya) / (yb - ya) : 0;
  return {a.x + t * (b.x - a.x), a.colour + t * (b.colour - a.colour),
          a.depth + t * (b.depth - a.depth)};
}

}  // namespace

bool zbuffer_device() { return !file_device_without_bitmap() && device_pixels(); }

// Returns 0 when the z-buffer is ready and 1 after a warning. in_use is set last, so a failed
// start leaves it false.
int start_zbuffer() {
  ZBufferState& z = zbuffer_state();
  if (file_device_without_bitmap()) {
    warning(40);
    return 1;
  }
  if (z.in_use) {
    set_message("z-buffer is already in use");
    warning(101);
    return 1;
  }
  pen_flush();
  const DevicePixels s = device_pixels();
  if (!s) {
    warning(53);
    return 1;
  }
  // Widened before multiplying, so the product is not computed in int.
  const size_t pixels = size_t(s.width) * size_t(s.height);
  z.depth.reset(new (std::nothrow) float[pixels]);
  if (!z.depth) {
    warning(53);
    return 1;
  }
  std::fill(z.depth.get(), z.depth.get() + pixels, kFarthest);
  z.width = s.width, z.height = s.height;
  // Remembers whether image mode was opened here, so that end_zbuffer leaves a mode the caller had
  // opened himself.
  z.opened_image_mode = !image_state().image_mode;
  if (z.opened_image_mode) imgini();
  z.swap_extremes = lighting_state().on && resolved_screen_mode() == kReversedScreenMode;
  z.in_use = true;
  return 0;
}

void end_zbuffer() {
  ZBufferState& z = zbuffer_state();
  if (z.opened_image_mode && image_state().image_mode) imgfin();
  z.depth.reset();
  z.in_use = false;
  z.opened_image_mode = false;
}

// The ends may come in either order and lie outside the bitmap. At equal depth the pixel already
// there stays, because the test is strict.
void fill_span(float x1, float x2, int row, float colour1, float colour2, float depth1,
               float depth2) {
  ZBufferState& z = zbuffer_state();
  const DevicePixels s = zbuffer_pixels();
  if (!s || row < 0 || row >= z.height) return;
  if (x1 > x2) std::swap(x1, x2), std::swap(colour1, colour2), std::swap(depth1, depth2);
  const int first = int(std::floor(x1 + 0.5f)), last = int(std::floor(x2 + 0.5f));
  if (last < 0 || first >= z.width) return;
  // At least 1, so a span of a single pixel does not divide by zero.
  const float span = float(std::max(last - first, 1));
  const float dc = (colour2 - colour1) / span, dd = (depth2 - depth1) / span;
  const int from = std::max(first, 0), to = std::min(last, z.width - 1);
  // Moves the start values along to the first visible pixel: with first = -3 and from = 0 they
  // advance three steps, keeping colour and depth in place on a clipped span.
  float c = colour1 + dc * float(from - first), d = depth1 + dd * float(from - first);
  float* depth = z.depth.get() + size_t(row) * size_t(z.width);
  unsigned char* pixel = s.at(0, row);
  for (int x = from; x <= to; ++x, c += dc, d += dd) {
    if (depth[x] > d) {
      depth[x] = d;
      pixel[x] = pixel_colour(c);
    }
  }
}

// A triangle with any corner outside the box or not projectable is dropped whole, not clipped.
void zbuffer_triangle(const Vec3 p[3], const int colour[3]) {
  if (!zbuffer_state().in_use) return;
  EdgePoint v[3];
  float rows[3];
  for (int i = 0; i < 3; ++i) {
    if (!inside_box(p[i])) return;
    if (!to_pixel(p[i], &v[i].x, &rows[i], &v[i].depth)) return;
    v[i].colour = float(colour[i]);
  }
  int order[3] = {0, 1, 2};
  std::sort(order, order + 3, [&](int a, int b) { return rows[a] < rows[b]; });
  const EdgePoint &top = v[order[0]], &middle = v[order[1]], &bottom = v[order[2]];
  const float yt = rows[order[0]], ym = rows[order[1]], yb = rows[order[2]];
  // All corners share one row. Their order in x is unknown, so the two spans top-middle and
  // middle-bottom together cover the full width.
  if (yt == yb) {
    fill_span(top.x, middle.x, int(yt), top.colour, middle.colour, top.depth, middle.depth);
    fill_span(middle.x, bottom.x, int(yt), middle.colour, bottom.colour, middle.depth, bottom.depth);
    return;
  }
  const int first = std::max(int(yt), 0), last = std::min(int(yb), zbuffer_state().height - 1);
  for (int row = first; row <= last; ++row) {
    const float r = float(row);
    const EdgePoint l = along(r, yt, yb, top, bottom);
    // The long edge top-bottom bounds every row; the other bound changes at the middle corner.
    // With rows 2, 5 and 10, row 3 uses top-middle and row 5 already uses middle-bottom.
    const EdgePoint s = r < ym || ym == yb ? along(r, yt, ym, top, middle)
                                           : along(r, ym, yb, middle, bottom);
    fill_span(l.x, s.x, row, l.colour, s.colour, l.depth, s.depth);
  }
}

void zbuffer_line(const Vec3& a, const Vec3& b, int colour) {
  ZBufferState& z = zbuffer_state();
  const DevicePixels s = zbuffer_pixels();
  if (!s || !inside_box(a) || !inside_box(b)) return;
  float x1, y1, d1, x2, y2, d2;
  if (!to_pixel(a, &x1, &y1, &d1) || !to_pixel(b, &x2, &y2, &d2)) return;
  // Ends far off the raster come only from a viewpoint almost touching
  // the box; such a line would be walked for nothing.
  const float reach = 4.0f * float(z.width + z.height);
  if (std::fabs(x1) > reach || std::fabs(y1) > reach || std::fabs(x2) > reach ||
      std::fabs(y2) > reach)
    return;
  int x = int(x1), y = int(y1);
  const int xe = int(x2), ye = int(y2);
  const int dx = std::abs(xe - x), dy = -std::abs(ye - y);
  const int sx = x < xe ? 1 : -1, sy = y < ye ? 1 : -1;
  const int steps = std::max(dx, -dy);
  // The walk below takes max(dx, -dy) steps, so the depth reaches d2 at the last pixel.
  const float dd = steps > 0 ? (d2 - d1) / float(steps) : 0;
  float d = d1;
  const unsigned char value = pixel_colour(float(colour));
  for (int err = dx + dy;; d += dd) {
    if (x >= 0 && y >= 0 && x < z.width && y < z.height) {
      float& stored = z.depth[size_t(y) * size_t(z.width) + size_t(x)];
      // The tolerance lets a line lying on a surface show despite rounding: stored 0.5 accepts d =
      // 0.5005. Taking the minimum afterwards keeps 0.5, so a line never moves a stored depth
      // farther away.
      if (stored >= d - 0.001f) {
        *s.at(x, y) = value;
        stored = std::min(stored, d);
      }
    }
    if (x == xe && y == ye) break;
    const int e2 = 2 * err;
    // Both tests use the same e2, so one turn may step in x and y together, giving a diagonal
    // move.
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
}

// Allocates all room at once; a negative capacity counts as 0. vertices must not exceed 4, the
// size of the corner arrays in add and draw. After a failure the list is empty and add ignores its
// polygons.
bool PainterList::create(int vertices, long long capacity) {
  release();
  vertices_ = vertices;
  try {
    const size_t n = size_t(std::max(capacity, 0LL));
    xs_.resize(n * size_t(vertices));
    ys_.resize(n * size_t(vertices));
    keys_.resize(n);
    colours_.resize(n);
    order_.resize(n);
    capacity_ = n;
  } catch (const std::exception&) {
    release();
    warning(53);
    return false;
  }
  return true;
}

// Leaves a polygon out silently when the list is full or a corner is outside the box. The range
// test is written negated so that a coordinate that is not a number fails it too.
void PainterList::add(const Vec3* p, int colour) {
  if (count_ >= capacity_) return;
  float x[4], y[4], key = 0;
  for (int i = 0; i < vertices_; ++i) {
    float depth;
    if (!inside_box(p[i])) return;
    box_to_plot_depth(p[i], &x[i], &y[i], &depth);
    // Beyond the 16-bit range a corner lies far off any page (a viewpoint
    // almost touching the box): the polygon is left out, not bent.
    if (!(std::fabs(x[i]) <= 32767) || !(std::fabs(y[i]) <= 32767)) return;
    key += depth;
  }
  const size_t at = count_ * size_t(vertices_);
  for (int i = 0; i < vertices_; ++i) {
    xs_[at + size_t(i)] = std::int16_t(nint(x[i]));
    ys_[at + size_t(i)] = std::int16_t(nint(y[i]));
  }
  // The sort key is the mean corner depth: 0.2, 0.4 and 0.6 give 0.4.
  keys_[count_] = key / float(vertices_);
  colours_[count_] = std::uint8_t(std::clamp(colour, 0, 255));
  order_[count_] = int(count_);
  ++count_;
}

void PainterList::draw(bool outlines, int outline_colour) {
  // std::sort does not keep the order of equal keys, so the index decides. As the list is walked
  // backwards, of two polygons with equal keys the one added first is painted last and ends on
  // top.
  std::sort(order_.begin(), order_.begin() + std::ptrdiff_t(count_), [&](int a, int b) {
    return keys_[size_t(a)] < keys_[size_t(b)] || (keys_[size_t(a)] == keys_[size_t(b)] && a < b);
  });
  const float ox = float(pen_state().origin_x), oy = float(pen_state().origin_y);
  const PenState& pen = pen_state();
  int current = -1;
  for (size_t k = count_; k-- > 0;) {
    const size_t i = size_t(order_[k]);
    const size_t at = i * size_t(vertices_);
    float x[4], y[4];
    bool in_window = true;
    for (int j = 0; j < vertices_; ++j) {
      x[j] = float(xs_[at + size_t(j)]), y[j] = float(ys_[at + size_t(j)]);
      const float px = x[j] + ox, py = y[j] + oy;
      in_window &= px >= float(pen.clip_xmin) && px <= float(pen.clip_xmax) &&
                   py >= float(pen.clip_ymin) && py <= float(pen.clip_ymax);
    }
    const int colour = colours_[i];
    if (colour != current) select_colour(colour), current = colour;
    // The direct triangle call gets coordinates with the origin offset added, while the polygon
    // call gets them without it. Triangles reaching past the clipping window take the polygon
    // path.
    if (vertices_ == 3 && in_window) {
      const float tx[3] = {x[0] + ox, x[1] + ox, x[2] + ox}, ty[3] = {y[0] + oy, y[1] + oy, y[2] + oy};
      const int colours[3] = {colour, colour, colour};
      device_fill_triangle(tx, ty, colours, true);
    } else {
      device_fill_polygon(x, y, vertices_);
    }
    if (!outlines) continue;
    // Recording the outline colour makes the next polygon select its own fill colour again.
    select_colour(outline_colour), current = outline_colour;
    plot_move(x[0], y[0]);
    for (int j = 1; j < vertices_; ++j) plot_draw(x[j], y[j]);
    plot_draw(x[0], y[0]);
    // Sends the outline out now, so that nearer polygons painted later can cover it.
    pen_flush();
  }
}

// With both counts at 0, add refuses polygons until create succeeds again.
void PainterList::release() {
  xs_ = {}, ys_ = {}, keys_ = {}, colours_ = {}, order_ = {};
  capacity_ = count_ = 0;
}

void zbuffer_defaults() { zbuffer_state() = ZBufferState{}; }

void zbuffer_end_run() {
  if (zbuffer_state().in_use) end_zbuffer();
}

}  // namespace veltra

using namespace veltra;

extern "C" {

int zbfini(void) {
  if (check_level(1, 3, "zbfini")) return 1;
  return start_zbuffer();
}

void zbffin(void) {
  if (check_level(1, 3, "zbffin")) return;
  if (file_device_without_bitmap()) {
    warning(40);
    return;
  }
  if (!zbuffer_state().in_use) {
    set_message("no initialization of z-buffer");
    warning(101);
    return;
  }
  end_zbuffer();
}

}  // extern "C"
