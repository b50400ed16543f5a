// Map axis systems: grafmp, the single map axes xaxmap and yaxmap, the
// grid of meridians and parallels, curves through geographic points, and
// the centre of azimuthal maps.
#include "maps/map_axes.h"
#include "kernel/context.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "charts/axes.h"
#include "charts/chart_state.h"
#include "charts/curve_state.h"
#include "charts/text_services.h"
#include "draw/pen.h"
#include "draw/symbols.h"
#include "kernel/kernel.h"
#include "maps/projection.h"
#include "veltra.h"

namespace veltra {

namespace {

// Draws map axis systems, grids and curves by projecting longitude and latitude to plot
// coordinates. grafmp checks the ranges, sets scaling and projection and raises the level to 2,
// which xaxmap, yaxmap, gridmp and curvmp need. Axis ticks and labels are placed where their
// meridian or parallel crosses the frame line, found by frame_crossing. Grid lines and curves go
// through map_move, map_draw and map_draw_points, which share the last geographic point in
// map_state to handle the horizon of azimuthal maps and the back meridian of world and conic maps.
constexpr int kLabelBuffer = 200;
// Bounds the steps of one draw_grid_lines call, both directions together.
constexpr int kMaxGridLines = 100000;
constexpr int kNoLabels = 0;                          // label format NONE
constexpr int kCentredLabels = 1, kShiftedLabels = 2;  // label positions CENT, SHIF

// A NaN fails both comparisons and so counts as outside.
bool within(float v, double lo, double hi) { return v >= lo && v <= hi; }

// Number 101 lies above the table, so errmes keeps the text set here.
void refuse_range() {
  set_message("Map axis range does not increase");
  warning(101);
}

// A world map takes its scale from the latitudes on the central meridian
// alone, so the map of its ranges may come out wider (or, for a part of
// the latitudes, taller) than the axis box; its axes are hidden, so
// nothing would show that the box cuts it off. Without clipping nothing is
// cut off and nothing is said.
void warn_if_world_overflows(float xa, float xe, float ya, float ye) {
  const AxisState& s = axes_state();
  if (map_state().p.family() != ProjectionFamily::World || s.noclip) return;
  double x1, y1, x2, y2;
  world_range_extent(xa, xe, ya, ye, &x1, &y1, &x2, &y2);
  constexpr double kSlack = 0.5 + 1e-6;
  if (x1 >= s.x0 - kSlack && x2 <= s.x0 + s.nx - 1 + kSlack && y1 >= s.y0 - s.ny + 1 - kSlack &&
      y2 <= s.y0 + kSlack)
    return;
  set_message(c_format("The world map needs an axis box of %d x %d plot units, not %d x %d; "
                       "the parts outside are cut off",
                       int(std::ceil(x2 - x1 + 1 - 1e-6)),
                       int(std::ceil(y2 - y1 + 1 - 1e-6)), s.nx, s.ny)
                  .c_str());
  warning(101);
}

// Where the meridian (axis 1) or parallel (axis 2) of value meets the
// horizontal (axis 1) or vertical (axis 2) frame line at plot coordinate
// line; false when it does not meet it inside the axis extent.
bool frame_crossing(int axis, double value, double line, double* at) {
  const AxisState& s = axes_state();
  const Projection& p = map_state().p;
  const double lo = axis == 1 ? s.x0 : s.y0 - s.ny + 1;
  const double hi = axis == 1 ? s.x0 + s.nx - 1 : s.y0;
  constexpr double kSlack = 0.5;
  double xp, yp;
  if (straight_grid(p.family())) {
    if (axis == 1)
      geo_to_plot(value, s.sy.start, &xp, &yp);
    else
      geo_to_plot(s.sx.start, value, &xp, &yp);
    *at = axis == 1 ? xp : yp;
    return *at >= lo - kSlack && *at <= hi + kSlack;
  }
  const int steps = axis == 1 ? 180 : 360;
  double px = 0, py = 0;
  bool previous = false;
  for (int k = 0; k <= steps; ++k) {
    const double lon = axis == 1 ? value : p.lc - 180 + k;
    const double lat = axis == 1 ? -90 + k : value;
    bool visible = true;
    if (p.family() == ProjectionFamily::Azimuthal) {
      double A, delta;
      azimuth_distance(lon, lat, &A, &delta);
      visible = delta <= p.horizon;
    }
    geo_to_plot(lon, lat, &xp, &yp);
    if (visible && previous) {
      const double a = axis == 1 ? py : px, b = axis == 1 ? yp : xp;
      if ((a - line) * (b - line) <= 0 && a != b) {
        const double t = (line - a) / (b - a);
        *at = axis == 1 ? px + t * (xp - px) : py + t * (yp - py);
        if (*at >= lo - kSlack && *at <= hi + kSlack) return true;
      }
    }
    previous = visible, px = xp, py = yp;
  }
  return false;
}

void plot_segment(double x1, double y1, double x2, double y2) {
  plot_move(float(x1), float(y1));
  plot_draw(float(x2), float(y2));
}

// Ticks of a map axis at the crossings of their meridians or parallels.
void draw_map_ticks(const AxisSettings& a, float start, float end, float first, float step,
                    int length, int x, int y, int axis, int tick_sign) {
  if (a.ticks <= 0) return;
  const double w = double(step) / a.ticks;
  const double low = -std::trunc((first - start) / w + 0.0001);
  const double high = std::trunc((end - first) / w + 0.0001);
  if (!(high - low <= 2.0 * length + 10)) return;
  for (int k = int(low); k <= int(high); ++k) {
    double at;
    if (!frame_crossing(axis, first + k * w, axis == 1 ? y : x, &at)) continue;
    const int l = tick_sign * (k % a.ticks == 0 ? axes_state().major_tick : axes_state().minor_tick);
    if (axis == 1)
      plot_segment(at, y, at, y + l);
    else
      plot_segment(x, at, x + l, at);
  }
}

struct MapLabel {
  double at;
  int width;
  char text[kLabelBuffer];
};

// Labels centred on their crossings; returns the block they take (label
// height of x axes, widest label of y axes).
int draw_map_labels(const AxisSettings& a, float start, float end, float first, float step,
                    int length, int side, int x, int y, int axis, int sign) {
  if (a.label_format == kNoLabels) return 0;
  const double count = std::trunc((end - first) / step + 0.0001);
  if (!(count >= 0 && count <= 2.0 * length + 10)) return 0;
  int n = int(count);
  if (a.label_position == kCentredLabels) --n;
  int kfirst, klast, kstep;
  label_index_range(n, a.skip_mode, &kfirst, &klast, &kstep);
  const int h = text_state().height;
  std::vector<MapLabel> labels;
  int widest = 0;
  for (int k = kfirst; kstep > 0 && k <= klast; k += kstep) {
    MapLabel label;
    const float value = first + float(k) * step;
    const double place = a.label_position == kCentredLabels ? value + step / 2.0 : value;
    if (!frame_crossing(axis, place, axis == 1 ? y : x, &label.at)) continue;
    format_axis_label(value, k, 0, axis - 1, label.text, kLabelBuffer);
    const bool saved_mode = exponent_mode();
    set_exponent_mode(a.label_class == 2 || a.exponent_flag);
    label.width = text_width(label.text);
    set_exponent_mode(saved_mode);
    widest = std::max(widest, label.width);
    labels.push_back(label);
  }
  const int L = (axis == 1 ? y : x) + sign * (a.label_distance + (a.ticks > 0 ? axes_state().major_tick : 0));
  const int block = axis == 1 ? h : widest;
  // Geographic labels carry the degree sign as an exponent.
  const bool saved_mode = exponent_mode();
  set_exponent_mode(a.label_class == 2 || a.exponent_flag);
  for (const MapLabel& label : labels) {
    int lx, ly;
    if (axis == 1) {
      lx = int(std::lround(label.at - label.width / 2.0));
      if (a.label_position == kShiftedLabels) lx = std::clamp(lx, x, std::max(x, x + length - label.width));
      ly = side == 0 ? L : L - h;
    } else {
      ly = int(std::lround(label.at - h / 2.0));
      if (a.label_position == kShiftedLabels) ly = std::clamp(ly, y - length, std::max(y - length, y - h));
      lx = side == 1 ? L - label.width : L + block - label.width;
    }
    draw_text(label.text, lx, ly, 0, h);
  }
  set_exponent_mode(saved_mode);
  return block;
}

// A longitude (axis 1) or latitude (axis 2) axis of the map along the
// frame line through (x, y); side 0 labels below or right, 1 above or left.
void draw_map_axis(float start, float end, float first, float step, int length, const char* name,
                   int side, int x, int y, int axis) {
  const AxisSettings& a = axes_state().axis[axis - 1];
  const int sign = side == 1 ? -1 : 1;
  const int tick_sign = a.tick_position == 1 ? -sign : sign;
  if (a.line && !map_state().hidden_axes) {
    if (axis == 1)
      plot_segment(x, y, x + length - 1, y);
    else
      plot_segment(x, y, x, y - length + 1);
  }
  draw_map_ticks(a, start, end, first, step, length, x, y, axis, tick_sign);
  const int block = draw_map_labels(a, start, end, first, step, length, side, x, y, axis, sign);
  axes_state().sign = sign;  // the side the name goes to
  draw_axis_name(name, length, side, x, y, block, axis);
  axes_state().sign = 1;
}

void draw_map_axes() {
  const AxisState& s = axes_state();
  const AxisScaling &sx = s.sx, &sy = s.sy;
  select_axis_parts(1, 0);
  draw_map_axis(sx.start, sx.end, sx.first, sx.step, s.nx, s.axis[0].name.c_str(), 0, s.x0, s.y0, 1);
  select_axis_parts(1, 1);
  select_axis_parts(4, 0);
  draw_map_axis(sy.start, sy.end, sy.first, sy.step, s.ny, s.axis[1].name.c_str(), 1, s.x0, s.y0, 2);
  select_axis_parts(4, 1);
  select_axis_parts(3, 0);
  draw_map_axis(sx.start, sx.end, sx.first, sx.step, s.nx, s.axis[0].name.c_str(), 1, s.x0,
                s.y0 - s.ny + 1, 1);
  select_axis_parts(3, 1);
  select_axis_parts(2, 0);
  draw_map_axis(sy.start, sy.end, sy.first, sy.step, s.ny, s.axis[1].name.c_str(), 0,
                s.x0 + s.nx - 1, s.y0, 2);
  select_axis_parts(2, 1);
}

// |frame| circles about the centre of a hemisphere map.
void draw_horizon_circles() {
  const AxisState& s = axes_state();
  const Projection& p = map_state().p;
  const int n = std::abs(s.frame);
  const double b = std::min(s.nx, s.ny) / 2.0;
  for (int k = 0; k < n; ++k) {
    const double r = b + (s.frame > 0 ? k : -k);
    if (r <= 0) break;
    const int segments = std::clamp(int(r / 4), 72, 1000);
    plot_move(float(p.X0 + r), float(p.Y0));
    for (int i = 1; i <= segments; ++i) {
      const double t = 2 * std::numbers::pi * i / segments;
      plot_draw(float(p.X0 + r * std::cos(t)), float(p.Y0 - r * std::sin(t)));
    }
  }
}

// Whether the pole of latitude lat is one point of the map, where a
// parallel would be nothing but steps of no length.
bool pole_is_a_point(double lat) {
  const Projection& p = map_state().p;
  double x1, y1, x2, y2, x3, y3;
  geo_to_plot(p.lc - 180, lat, &x1, &y1);
  geo_to_plot(p.lc, lat, &x2, &y2);
  geo_to_plot(p.lc + 90, lat, &x3, &y3);
  return std::hypot(x1 - x2, y1 - y2) < 0.5 && std::hypot(x3 - x2, y3 - y2) < 0.5;
}

// The points of one grid line, kept between lines and runs.
struct GridScratch {
  // lon and lat are filled by draw_grid_lines and then passed to map_draw_points, which fills x
  // and y of the same object. map_draw_points must therefore leave lon and lat untouched while it
  // works.
  std::vector<double> lon, lat;
  std::vector<float> x, y;
};
const ContextSlot<GridScratch> grid_scratch_slot;
GridScratch& grid_scratch() { return grid_scratch_slot.get(); }

// The rectangle a grid line must reach to be seen, in plot coordinates
// before the origin is added: the clipping window (and the circle
// window's square) with a margin that wide lines and rounding stay
// within. False while a projection stage moves the lines on their way.
bool grid_window(double* xmin, double* ymin, double* xmax, double* ymax) {
  const PenState& p = pen_state();
  if (pen_stage_active(kProjectionStage)) return false;
  *xmin = p.clip_xmin, *ymin = p.clip_ymin, *xmax = p.clip_xmax, *ymax = p.clip_ymax;
  if (pen_stage_active(kClippingStage)) {
    const double r = std::fabs(double(p.circle_r));
    *xmin = std::min(*xmin, p.circle_x - r), *xmax = std::max(*xmax, p.circle_x + r);
    *ymin = std::min(*ymin, p.circle_y - r), *ymax = std::max(*ymax, p.circle_y + r);
  }
  const double margin = 100 + std::fabs(double(p.line_offset));
  *xmin -= p.origin_x + margin, *xmax += margin - p.origin_x;
  *ymin -= p.origin_y + margin, *ymax += margin - p.origin_y;
  return true;
}

// Narrows ka ... kb to the parallels first + k d within lo ... hi that
// may reach the window. A narrow latitude range gives a world or conic
// map a scale at which nearly all parallels of the globe lie far off the
// page; the answers of parallel_beside_box are monotonic in k, so those
// before and after the window are found by bisection, and the time of
// the grid follows what it draws.
void seen_parallels(double first, double d, double lo, double hi, long long* ka, long long* kb) {
  if (!seam_family(map_state().p.family()) || !(d > 0)) return;
  double xmin, ymin, xmax, ymax;
  if (!grid_window(&xmin, &ymin, &xmax, &ymax)) return;
  const double a = std::ceil((lo - first) / d), b = std::floor((hi - first) / d);
  constexpr double kLimit = 1e15;  // k and first + k d stay exact enough
  if (!(a >= -kLimit && b <= kLimit)) return;
  auto at = [&](long long k) { return first + double(k) * d; };
  long long k0 = (long long)a, k1 = (long long)b;
  while (at(k0) < lo) ++k0;  // the loop's own tests decide the ends
  while (at(k0 - 1) >= lo) --k0;
  while (at(k1) > hi) --k1;
  while (at(k1 + 1) <= hi) ++k1;
  if (k0 > k1) return;
  auto side = [&](long long k) { return parallel_beside_box(at(k), xmin, ymin, xmax, ymax); };
  // The first k whose answer differs from that at from, stepping by dir.
  auto change = [&](long long from, long long to, int dir) {
    const int s = side(from);
    if (s == 0) return from;
    long long same = from, other = to + dir;  // side(same) == s
    while ((other - same) * dir > 1) {
      const long long mid = same + (other - same) / 2;
      (side(mid) == s ? same : other) = mid;
    }
    return other;
  };
  k0 = change(k0, k1, 1);
  if (k0 <= k1) k1 = change(k1, k0, -1);
  *ka = k0, *kb = k1;
}

// Parallels (axis 2) or meridians (axis 1) of the grid, every d degrees
// from the first label both ways within lo..hi, drawn along lo2..hi2.
void draw_grid_lines(int axis, double first, double d, double lo, double hi, double lo2, double hi2) {
  const bool straight = straight_grid(map_state().p.family());
  auto line = [&](double v) {
    auto at = [&](double w, double* lon, double* lat) {
      *lon = axis == 1 ? v : w, *lat = axis == 1 ? w : v;
    };
    double lon, lat;
    if (axis == 2 && std::fabs(v) >= 90 && pole_is_a_point(v)) return;
    at(lo2, &lon, &lat);
    map_move(lon, lat);
    GridScratch& g = grid_scratch();
    g.lon.clear(), g.lat.clear();
    auto keep = [&](double w) {
      at(w, &lon, &lat);
      g.lon.push_back(lon), g.lat.push_back(lat);
    };
    if (!straight)
      for (double w = lo2 + 1; w < hi2; w += 1) keep(w);
    keep(hi2);
    map_draw_points(g.lon.data(), g.lat.data(), int(g.lon.size()));
  };
  const double eps = 1e-4 * std::fabs(d);
  long long ka = std::numeric_limits<long long>::min(), kb = std::numeric_limits<long long>::max();
  if (axis == 2) seen_parallels(first, d, lo - eps, hi + eps, &ka, &kb);
  int drawn = 0;
  for (long long k = std::max(0LL, ka); drawn < kMaxGridLines && k <= kb; ++k, ++drawn) {
    const double v = first + double(k) * d;
    if (v > hi + eps) break;
    if (v >= lo - eps) line(v);
  }
  for (long long k = std::min(-1LL, kb); drawn < kMaxGridLines && k >= ka; --k, ++drawn) {
    const double v = first + double(k) * d;
    if (v < lo - eps) break;
    if (v <= hi + eps) line(v);
  }
}

// The rules of the map ranges for single axes: the range of the other
// axis is the current one.
bool single_axis_valid(float a, float b, float first, float step, int axis) {
  if (!(a < b)) {
    refuse_range();
    return false;
  }
  const AxisScaling &sx = axes_state().sx, &sy = axes_state().sy;
  const bool ok = axis == 1 ? map_range_valid(map_state().code, a, b, sy.start, sy.end)
                            : map_range_valid(map_state().code, sx.start, sx.end, a, b);
  if (!ok) {
    warning(2);
    return false;
  }
  const int length = axis == 1 ? axes_state().nx : axes_state().ny;
  return check_axis_scaling(a, b, first, step, length, 0, 0) == 0;
}

bool beyond_horizon(double lon, double lat) {
  if (map_state().p.family() != ProjectionFamily::Azimuthal) return false;
  double A, delta;
  azimuth_distance(lon, lat, &A, &delta);
  return delta > map_state().p.horizon;
}

bool finite_point(float lon, float lat) { return std::isfinite(lon) && std::isfinite(lat); }

void draw_map_symbols(const float* x, const float* y, int n) {
  const int step = std::abs(curve_state().symbol_increment);
  for (int i = 0; i < n; i += step) {
    if (!finite_point(x[i], y[i])) {
      report_bad_coordinate();
      continue;
    }
    if (beyond_horizon(x[i], y[i])) continue;
    float px, py;
    user_to_plot(x[i], y[i], &px, &py);
    draw_symbol(symbol_state().marker, nint(px), nint(py));
  }
}

// A point that is not finite has no place on the map: the curve breaks
// there, as the pen breaks a line at a plot point it cannot take, and the
// next finite point starts it anew.
void draw_map_curve(const float* x, const float* y, int n) {
  const bool steps = map_state().p.family() != ProjectionFamily::Linear && map_state().line_steps;
  bool started = false;
  for (int i = 0; i < n; ++i) {
    if (!finite_point(x[i], y[i])) {
      report_bad_coordinate();
      started = false;
      continue;
    }
    if (!started) {
      map_move(x[i], y[i]);
      started = true;
      continue;
    }
    const double x1 = map_state().last_lon, y1 = map_state().last_lat;
    const double dx = x[i] - x1, dy = y[i] - y1;
    const double m = steps ? std::trunc(std::sqrt(dx * dx + dy * dy)) : 0;
    // A curve of more steps than plot units along its axes draws nothing
    // that fewer steps would not.
    const int count = int(std::min(m, 4.0 * (axes_state().nx + axes_state().ny)));
    for (int k = 1; k < count; ++k) map_draw(x1 + dx * k / count, y1 + dy * k / count);
    map_draw(x[i], y[i]);
  }
}

// Longitude offset from the central longitude in -180 ... 180.
double offset_from_centre(double lon) {
  const double l = lon - map_state().p.lc;
  return l >= -180 && l <= 180 ? l : std::remainder(l, 360.0);
}

}  // namespace

bool map_range_valid(int code, float xa, float xe, float ya, float ye) {
  auto in = [](float v, double limit) { return within(v, -limit, limit); };
  const bool lon540 = in(xa, 540.1) && in(xe, 540.1);
  const bool lon180 = in(xa, 180.1) && in(xe, 180.1);
  const bool lat90 = in(ya, 90.1) && in(ye, 90.1);
  const ProjectionRow& row = projection_row(code);
  const ProjectionFamily f = row.family;
  if (f == ProjectionFamily::Linear || cylindrical_family(f))
    return lon540 && in(ya, row.max_latitude) && in(ye, row.max_latitude);
  if (f == ProjectionFamily::World) return lon180 && lat90;
  if (f == ProjectionFamily::Conic) return lon180 && lat90 && !(ya < -0.1f && ye > 0.1f);
  if (ye - ya > 90) return true;
  return in(ya, 180.1) && in(ye, 180.1) && in((ya + ye) / 2, 90.1) && lon180 && xe - xa <= 180.1f;
}

void map_move(double lon, double lat) {
  map_state().last_lon = lon, map_state().last_lat = lat;
  double xp, yp;
  geo_to_plot(lon, lat, &xp, &yp);
  plot_move(float(bounded_plot_value(float(xp))), float(bounded_plot_value(float(yp))));
}

void map_draw(double lon, double lat) {
  const Projection& p = map_state().p;
  const double lon1 = map_state().last_lon, lat1 = map_state().last_lat;
  map_state().last_lon = lon, map_state().last_lat = lat;
  double xp, yp;
  if (p.family() != ProjectionFamily::Azimuthal) {
    geo_to_plot(lon, lat, &xp, &yp);
    const float x = bounded_plot_value(float(xp)), y = bounded_plot_value(float(yp));
    // The back meridian of world and conic maps splits the map's outline:
    // a step across it starts anew on the other side.
    const bool seam = seam_family(p.family()) &&
                      std::fabs(offset_from_centre(lon1) - offset_from_centre(lon)) > 180;
    if (seam)
      plot_move(x, y);
    else
      plot_draw(x, y);
    return;
  }
  double a1, d1, a2, d2;
  azimuth_distance(lon1, lat1, &a1, &d1);
  azimuth_distance(lon, lat, &a2, &d2);
  const double h = p.horizon;
  if (d1 > h && d2 > h) return;
  double x1, y1;
  if (d1 > h || d2 > h) {
    azimuthal_plot(a1, std::min(d1, h), &x1, &y1);
    azimuthal_plot(a2, std::min(d2, h), &xp, &yp);
    plot_move(bounded_plot_value(float(x1)), bounded_plot_value(float(y1)));
  } else {
    azimuthal_plot(a2, d2, &xp, &yp);
  }
  plot_draw(bounded_plot_value(float(xp)), bounded_plot_value(float(yp)));
}

void map_draw_points(const double* lon, const double* lat, int n) {
  const Projection& p = map_state().p;
  bool seam = false;
  if (seam_family(p.family())) {
    double before = offset_from_centre(map_state().last_lon);
    for (int i = 0; i < n && !seam; ++i) {
      const double offset = offset_from_centre(lon[i]);
      seam = std::fabs(before - offset) > 180;
      before = offset;
    }
  }
  if (n <= 0 || seam || p.family() == ProjectionFamily::Azimuthal) {
    for (int i = 0; i < n; ++i) map_draw(lon[i], lat[i]);
    return;
  }
  // No step crosses the back meridian: one run of points for the pen.
  GridScratch& g = grid_scratch();
  g.x.resize(size_t(n)), g.y.resize(size_t(n));
  geo_to_plot_points(lon, lat, g.x.data(), g.y.data(), n);
  map_state().last_lon = lon[n - 1], map_state().last_lat = lat[n - 1];
  plot_draw_many(g.x.data(), g.y.data(), n);
}

}  // namespace veltra

using namespace veltra;

extern "C" {

void grafmp(float xa, float xe, float xor_, float xstp, float ya, float ye, float yor, float ystp) {
  if (check_level(1, 1, "grafmp")) return;
  if (!(xa < xe) || !(ya < ye)) {
    refuse_range();
    return;
  }
  if (!map_range_valid(map_state().code, xa, xe, ya, ye)) {
    warning(2);
    return;
  }
  if (check_axis_scaling(xa, xe, xor_, xstp, 2, 0, 0) ||
      check_axis_scaling(ya, ye, yor, ystp, 2, 0, 0))
    return;
  g().kernel.level = 2;
  AxisState& s = axes_state();
  set_axis_scaling(xa, xe, xor_, xstp, ya, ye, yor, ystp);
  if (s.centring == 1) {
    center_axis_system();
    s.centring = 2;
  }
  setup_projection(xa, xe, ya, ye);
  set_axis_window();
  warn_if_world_overflows(xa, xe, ya, ye);
  if (s.no_drawing) return;
  if (map_state().p.hemisphere) {
    draw_horizon_circles();
    return;
  }
  if (map_state().hidden_axes) return;
  draw_map_axes();
  if (s.frame != 0) draw_frame_rect(s.x0, s.y0 - s.ny + 1, s.nx, s.ny, s.frame, 0);
}

void xaxmap(float a, float b, float or_, float step, const char* cname, int iside, int ny) {
  if (check_level(2, 3, "xaxmap")) return;
  if (check_range(iside, 0, 1)) return;
  if (!single_axis_valid(a, b, or_, step, 1)) return;
  draw_map_axis(a, b, or_, step, axes_state().nx, cname ? cname : "", iside, axes_state().x0, ny, 1);
}

void yaxmap(float a, float b, float or_, float step, const char* cname, int iside, int nx) {
  if (check_level(2, 3, "yaxmap")) return;
  if (check_range(iside, 0, 1)) return;
  if (!single_axis_valid(a, b, or_, step, 2)) return;
  // iside 0 puts the labels right of the axis, 1 left of it.
  draw_map_axis(a, b, or_, step, axes_state().ny, cname ? cname : "", iside == 0 ? 0 : 1, nx,
                axes_state().y0, 2);
}

void gridmp(int ix, int iy) {
  if (check_level(2, 3, "gridmp")) return;
  if (ix < 0 || iy < 0) {
    warning_int(2, ix < 0 ? ix : iy);
    return;
  }
  const AxisState& s = axes_state();
  const Projection& p = map_state().p;
  const bool globe = globe_family(p.family());
  const double lon_lo = globe ? p.lc - 180 : s.sx.start, lon_hi = globe ? p.lc + 180 : s.sx.end;
  const double lat_lo = globe ? -90 : s.sy.start, lat_hi = globe ? 90 : s.sy.end;
  pen_flush();
  clip_to_axis_system(0);
  if (iy > 0) draw_grid_lines(2, s.sy.first, double(s.sy.step) / iy, lat_lo, lat_hi, lon_lo, lon_hi);
  if (ix > 0) draw_grid_lines(1, s.sx.first, double(s.sx.step) / ix, lon_lo, lon_hi, lat_lo, lat_hi);
  pen_flush();
  clip_to_axis_system(1);
}

void curvmp(const float* xray, const float* yray, int n) {
  if (check_level(2, 3, "curvmp")) return;
  if (n <= 0 || !xray || !yray) {
    warning_int(2, n);
    return;
  }
  if (check_log_positive(xray, n, 0) || check_log_positive(yray, n, 1)) return;
  CurveState& c = curve_state();
  CurveRun run;
  report_out_of_axis(xray, yray, n);
  c.report_outside = false;
  run.start_lines();
  if (c.symbol_increment != 0) draw_map_symbols(xray, yray, n);
  if (c.symbol_increment >= 0) {
    if (c.mode != kLine) warning(14);
    draw_map_curve(xray, yray, n);
  }
  run.finish();
}

void mappol(float xpol, float ypol) {
  if (check_level(1, 1, "mappol")) return;
  if (!within(xpol, -180.1, 180.1) || !within(ypol, -90.1, 90.1)) {
    warning(2);
    return;
  }
  map_state().pole_lon = xpol, map_state().pole_lat = ypol;
}

}  // extern "C"
