// 3-D colour plots: an axis system with a colour bar for z (graf3), a
// matrix painted as coloured rectangles (crvmat), the fixed z range of
// zscale, and the mapping of z values to colours shared by the shaded
// contours and the coloured surfaces.
#include "surfaces/colour_plots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "charts/axes.h"
#include "draw/device.h"
#include "draw/draw_state.h"
#include "draw/pen.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "kernel/subsystem.h"
#include "veltra.h"

namespace veltra {

const ContextSlot<ColourPlotState> colour_plot_state_slot;

namespace {

// On devices whose rectangle fills cover their last row and column
// exactly, coloured rectangles are made one unit larger and bar bands do
// not share a row, so that no gaps show; the device row says which.
bool overlapping_rectangles() { return device_has(kOverlappingCells); }
bool abutting_bands() { return device_has(kSeparateBands); }

// (ixpts * (nx - 1) + 1) in 64 bits, limited to what rectangle sizes need.
int grid_points(int steps, int n) {
  const long long points = (long long)steps * (long long)(n - 1) + 1;
  return int(std::min<long long>(points, 1 << 30));
}

// (1 - s) a + s b, where a value of weight 0 takes no part: a missing
// value (NaN) then leaves empty only the rectangles it contributes to.
inline float blend(float a, float b, float s) {
  if (s == 0) return a;
  return (1 - s) * a + s * b;
}

void fresh_colour_plot_state() { colour_plot_state() = ColourPlotState{}; }
void restore_zscale() { colour_plot_state().fixed_range = false; }

}  // namespace

void set_z_colour_range(float zstart, float zend) {
  ColourPlotState& c = colour_plot_state();
  c.z_start = zstart, c.z_end = zend;
  c.z_log = axes_state().axis[2].log != 0;
  float lo = c.z_log ? std::pow(10.0f, zstart) : zstart;
  float hi = c.z_log ? std::pow(10.0f, zend) : zend;
  if (lo > hi) std::swap(lo, hi);
  c.z_lower = lo, c.z_upper = hi;
}

int z_to_colour(float z) {
  const ColourPlotState& c = colour_plot_state();
  const ColourState& t = colour_state();
  const bool rising = c.z_start < c.z_end;
  if (!(z == z)) return t.below;
  if (z < c.z_lower) return rising ? t.below : t.above;
  if (z > c.z_upper) return rising ? t.above : t.below;
  const float range = c.z_end - c.z_start;
  if (range == 0) return t.first;
  const float v = c.z_log ? std::log10(z) : z;
  const float per_unit = float(t.last - t.first + 1) / range;
  const float b = float(t.first) + (v - c.z_start) * per_unit;
  // Inside the range b lies in first .. last + 1 up to rounding; z end
  // itself (and log10 of a zero lower bound) lands on the end colours.
  if (!(b >= float(t.first))) return t.first;
  if (b >= float(t.last)) return t.last;
  return int(b);
}

int colour_rect(float x, float y, float z, int w, int h) {
  const AxisState& s = axes_state();
  if (x < s.sx.user_min || x > s.sx.user_max || y < s.sy.user_min || y > s.sy.user_max ||
      !(x == x) || !(y == y)) {
    if (curve_state().report_outside && g().kernel.error_output_mode != kWarningsOff)
      report_out_of_axis(c_format("(%12.4e /%12.4e)", double(x), double(y)));
    return 1;
  }
  if (!(z == z)) return 1;  // a missing value: its rectangle stays empty
  const long long px = (long long)user_to_plot_x_internal(x) + w / 2;
  const long long py = (long long)user_to_plot_y_internal(y) - h / 2;
  device_fill_rect(int(px - w + 1), int(py), int(px), int(py + h - 1), z_to_colour(z));
  return 0;
}

void rectangle_size_for_grid(int nx, int ny, int lx, int ly, int* w, int* h) {
  auto size = [](int n, int length) {
    if (n <= 1) return std::max(1, length);
    const int v = int(std::ceil(float(length - 1) / float(n - 1)));
    return std::max(1, v);
  };
  *w = size(nx, lx), *h = size(ny, ly);
  if (overlapping_rectangles()) ++*w, ++*h;
}

void swap_axis_settings(int a, int b) {
  if (a < 1 || a > 3 || b < 1 || b > 3 || a == b) return;
  std::swap(axes_state().axis[a - 1], axes_state().axis[b - 1]);
}

void draw_colour_bar(int bx, int y0, int length, float za, float ze, float zor, float zstp) {
  const ColourState& t = colour_state();
  const int remembered = t.current;
  const int n = t.last - t.first + 1;
  const int width = colour_plot_state().bar_width;
  const int delta = abutting_bands() ? 1 : 0;
  if (n > 0 && width > 0) {
    const float a = float(length - 1) / float(n);
    int previous = 0;
    for (int i = 1; i <= n; ++i) {
      int top = int(std::trunc(float(y0) - a * float(i) + 0.5f));
      if (i == n) --top;  // the rounding leaves the last band one unit short
      const int lower = i == 1 ? y0 + 1 : previous - delta;
      if (lower >= top) device_fill_rect(bx, top, bx + width - 1, lower, t.first + i - 1);
      previous = top;
    }
  }
  select_colour(remembered);
  swap_axis_settings(2, 3);
  const AxisSettings& z = axes_state().axis[1];
  draw_axis(za, ze, zor, zstp, length, z.name.c_str(), 0, bx + width, y0, z.log, 2);
  swap_axis_settings(2, 3);
}

void colour_plot_defaults() { colour_plot_state() = ColourPlotState{}; }

void register_colour_plot_subsystem() {
  register_step(Phase::Defaults, kOrderContours, colour_plot_defaults);
  register_step(Phase::Fresh, kOrderFresh, fresh_colour_plot_state);
  register_reset("ZSCA", restore_zscale);
}

}  // namespace veltra

using namespace veltra;

extern "C" {

void graf3(float xa, float xe, float xor_, float xstep, float ya, float ye, float yor, float ystep,
           float za, float ze, float zor, float zstep) {
  if (check_level(1, 1, "graf3")) return;
  AxisState& s = axes_state();
  ColourPlotState& c = colour_plot_state();
  if (s.autres_x > 0)
    rectangle_size_for_grid(s.autres_x, s.autres_y, s.nx, s.ny, &c.rect_width, &c.rect_height);
  s.kind = AxisState::kColourAxes;
  if (check_axis_scaling(za, ze, zor, zstep, s.nz, 0, 0)) {
    s.kind = 0;
    return;
  }
  set_z_colour_range(za, ze);
  c.z_first = zor, c.z_step = zstep;
  s.reserved_right = c.bar_distance + c.bar_width;
  const int refused = define_axis_system(xa, xe, xor_, xstep, ya, ye, yor, ystep);
  s.reserved_right = 0;
  if (refused) {
    s.kind = 0;
    return;
  }
  if (!s.no_drawing) draw_colour_bar(s.x0 + s.nx + c.bar_distance, s.y0, s.nz, za, ze, zor, zstep);
  g().kernel.level = 3;
}

void crvmat(const float* zmat, int ixdim, int iydim, int ixpts, int iypts) {
  if (check_level(3, 3, "crvmat")) return;
  AxisState& s = axes_state();
  ColourPlotState& c = colour_plot_state();
  if (s.kind != AxisState::kColourAxes) {
    warning(35);
    return;
  }
  if (!zmat || ixdim <= 1 || iydim <= 1 || ixpts <= 0 || iypts <= 0) {
    warning(2);
    return;
  }
  // More steps per cell than the axis has plot units paint the same
  // places again: the steps are limited to a few per plot unit, so that
  // the time stays bounded by what can be seen.
  auto limit_steps = [](int steps, int cells, int length) {
    const long long most = 4LL * std::max(length, 1) + 10;
    if ((long long)steps * cells <= most) return steps;
    return int(std::max<long long>(1, most / cells));
  };
  ixpts = limit_steps(ixpts, ixdim - 1, s.nx);
  iypts = limit_steps(iypts, iydim - 1, s.ny);
  // The rectangles are sized for the steps actually painted.
  if (s.autres_x > 0)
    rectangle_size_for_grid(grid_points(ixpts, s.autres_x), grid_points(iypts, s.autres_y), s.nx,
                            s.ny, &c.rect_width, &c.rect_height);
  const int w = c.rect_width, h = c.rect_height;
  const int remembered = colour_state().current;
  clip_to_axis_system(0);
  const bool xlog = s.axis[0].log != 0, ylog = s.axis[1].log != 0;
  const float xa = xlog ? std::pow(10.0f, s.sx.start) : s.sx.start;
  const float xe = xlog ? std::pow(10.0f, s.sx.end) : s.sx.end;
  const float ya = ylog ? std::pow(10.0f, s.sy.start) : s.sy.start;
  const float ye = ylog ? std::pow(10.0f, s.sy.end) : s.sy.end;
  const float dx = (xe - xa) / float(ixdim - 1), dy = (ye - ya) / float(iydim - 1);
  auto z = [&](int i, int k) { return zmat[(long long)i * iydim + k]; };
  for (int i = 0; i < ixdim - 1; ++i) {
    const float xi = xa + float(i) * dx;
    for (int p = 0; p < ixpts; ++p) {
      const float sp = float(p) / float(ixpts);
      const float x = xi + float(p) * dx / float(ixpts);
      for (int k = 0; k < iydim - 1; ++k) {
        const float yk = ya + float(k) * dy;
        const float z00 = z(i, k), z10 = z(i + 1, k), z01 = z(i, k + 1), z11 = z(i + 1, k + 1);
        for (int q = 0; q < iypts; ++q) {
          const float t = float(q) / float(iypts);
          const float v = blend(blend(z00, z10, sp), blend(z01, z11, sp), t);
          colour_rect(x, yk + float(q) * dy / float(iypts), v, w, h);
        }
      }
      colour_rect(x, ye, blend(z(i, iydim - 1), z(i + 1, iydim - 1), sp), w, h);
    }
  }
  for (int k = 0; k < iydim - 1; ++k) {
    const float yk = ya + float(k) * dy;
    for (int q = 0; q < iypts; ++q) {
      const float t = float(q) / float(iypts);
      colour_rect(xe, yk + float(q) * dy / float(iypts),
                  blend(z(ixdim - 1, k), z(ixdim - 1, k + 1), t), w, h);
    }
  }
  colour_rect(xe, ye, z(ixdim - 1, iydim - 1), w, h);
  clip_to_axis_system(1);
  select_colour(remembered);
}

void zscale(float zmin, float zmax) {
  if (check_level(1, 3, "zscale")) return;
  if (zmin == zmax || !std::isfinite(zmin) || !std::isfinite(zmax)) {
    warning(2);
    return;
  }
  colour_plot_state().fixed_range = true;
  colour_plot_state().fixed_min = zmin, colour_plot_state().fixed_max = zmax;
}

}  // extern "C"
