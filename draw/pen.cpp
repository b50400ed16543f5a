// Current point, dash generator hand-off, the pending polyline of up to
// 100 points, and its flush through the stages: projection as points are
// stored, then clipping (the window rectangle unless a clipping stage is
// set), occlusion and the device.
#include <algorithm>
#include <cmath>
#include <limits>

#include "draw/pen.h"
#include "draw/pen_stages.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

namespace {

// Stores the projected point; a point that is not a number or lies beyond
// the plot bound is dropped and breaks the polyline.
// The pen state is passed down the per-point calls: it is taken once.
bool store_point(PenState& p, float x, float y) {
  pen_project(p, &x, &y);
  if (!plot_point_ok(x, y)) {
    report_bad_coordinate();
    pen_flush();
    return false;
  }
  p.xs[p.count] = x;
  p.ys[p.count] = y;
  ++p.count;
  return true;
}

// Per-axis class of a coordinate: -1 below the minimum, 0 inside, 1 above.
int axis_class(float v, int lo, int hi) { return v < float(lo) ? -1 : (v > float(hi) ? 1 : 0); }

// The window rectangle: the clipping of an empty clipping slot.
struct RectangleWindow {
  static bool outside(float x, float y) {
    const PenState& p = pen_state();
    return x < float(p.clip_xmin) || x > float(p.clip_xmax) || y < float(p.clip_ymin) ||
           y > float(p.clip_ymax);
  }

  static void segment(float x1, float y1, float x2, float y2) {
    const PenState& p = pen_state();
    const float xmin = float(p.clip_xmin), xmax = float(p.clip_xmax);
    const float ymin = float(p.clip_ymin), ymax = float(p.clip_ymax);
    bool first_moved = false;
    for (;;) {
      const int cx1 = axis_class(x1, p.clip_xmin, p.clip_xmax);
      const int cy1 = axis_class(y1, p.clip_ymin, p.clip_ymax);
      const int cx2 = axis_class(x2, p.clip_xmin, p.clip_xmax);
      const int cy2 = axis_class(y2, p.clip_ymin, p.clip_ymax);
      if (!cx1 && !cy1 && !cx2 && !cy2) break;
      if ((cx1 && cx1 == cx2) || (cy1 && cy1 == cy2)) return;
      const bool move_first = cx1 || cy1;
      float& x = move_first ? x1 : x2;
      float& y = move_first ? y1 : y2;
      const int cx = move_first ? cx1 : cx2, cy = move_first ? cy1 : cy2;
      first_moved |= move_first;
      if (cx) {
        const float edge = cx < 0 ? xmin : xmax;
        if (std::fabs(x2 - x1) > 1.0e-35f) y = y1 + (y2 - y1) * (edge - x1) / (x2 - x1);
        x = edge;
      } else {
        const float edge = cy < 0 ? ymin : ymax;
        if (std::fabs(y2 - y1) > 1.0e-35f) x = x1 + (x2 - x1) * (edge - y1) / (y2 - y1);
        y = edge;
      }
    }
    if (first_moved) device_vector(x1, y1, MOVE);
    pen_pass_on(kClippingStage, x1, y1, x2, y2);
  }
};

// The stage in the clipping slot.
struct StageWindow {
  const PenStage& stage;
  bool outside(float x, float y) const { return stage.outside(stage.context, x, y); }
  void segment(float x1, float y1, float x2, float y2) const {
    stage.segment(stage.context, x1, y1, x2, y2);
  }
};

// Sends the polyline through the window: from the first point outside on,
// every segment goes to the window's clipper.
template <typename Window>
void clip_polyline(const float* xs, const float* ys, int n, const Window& window) {
  bool outside = window.outside(xs[0], ys[0]);
  if (!outside) device_vector(xs[0], ys[0], MOVE);
  for (int i = 1; i < n; ++i) {
    if (!outside) outside = window.outside(xs[i], ys[i]);
    if (outside)
      window.segment(xs[i - 1], ys[i - 1], xs[i], ys[i]);
    else
      pen_pass_on(kClippingStage, xs[i - 1], ys[i - 1], xs[i], ys[i]);
  }
}

// clip_polyline for the window rectangle when nothing stands between it
// and the device: runs of points inside go to the device together.
void clip_polyline_to_device(const float* xs, const float* ys, int n) {
  constexpr float kAll = std::numeric_limits<float>::infinity();
  if (!RectangleWindow::outside(xs[0], ys[0])) device_vector(xs[0], ys[0], MOVE);
  for (int i = 1; i < n; ++i) {
    if (RectangleWindow::outside(xs[i - 1], ys[i - 1]) || RectangleWindow::outside(xs[i], ys[i])) {
      RectangleWindow::segment(xs[i - 1], ys[i - 1], xs[i], ys[i]);
      continue;
    }
    int end = i + 1;
    while (end < n && !RectangleWindow::outside(xs[end], ys[end])) ++end;
    device_polyline_continued_inside(xs + i, ys + i, end - i, -kAll, -kAll, kAll, kAll);
    i = end - 1;
  }
}

// True when no stage follows the clipping.
bool device_follows_clipping() {
  const PenState::Stages& stages = pen_state().stages;
  for (int s = kClippingStage + 1; s < PenState::kStageSlots; ++s)
    if (stages.slot[s].segment) return false;
  return true;
}

// The points moved by the origin into (px, py), in one pass that also
// makes plot_point_ok's test, bitwise so that the loop vectorises; false
// when a point fails it.
bool copy_plot_points(const float* x, const float* y, int n, float ox, float oy, float* px,
                      float* py) {
  int bad = 0;
  for (int i = 0; i < n; ++i) {
    px[i] = x[i] + ox, py[i] = y[i] + oy;
    bad |= int(!(std::fabs(px[i]) <= kPlotBound)) | int(!(std::fabs(py[i]) <= kPlotBound));
  }
  return !bad;
}

}  // namespace

void report_bad_coordinate() {
  PenState& p = pen_state();
  if (p.bad_point_warned) return;
  p.bad_point_warned = true;
  set_message("Coordinate not finite or out of range");
  warning(101);
}

void pen_pass_on(PenStageSlot from, float x1, float y1, float x2, float y2) {
  const PenState::Stages& stages = pen_state().stages;
  for (int s = from + 1; s < PenState::kStageSlots; ++s) {
    const PenStage& stage = stages.slot[s];
    if (stage.segment) {
      stage.segment(stage.context, x1, y1, x2, y2);
      return;
    }
  }
  device_vector(x2, y2, DRAW);
}

int point_outside(float x, float y) {
  const PenStage& clip = pen_stage(kClippingStage);
  return clip.segment ? clip.outside(clip.context, x, y) : RectangleWindow::outside(x, y);
}

void clip_segment(float x1, float y1, float x2, float y2) {
  const PenStage& clip = pen_stage(kClippingStage);
  if (clip.segment)
    clip.segment(clip.context, x1, y1, x2, y2);
  else
    RectangleWindow::segment(x1, y1, x2, y2);
}

void pen_flush() {
  PenState& p = pen_state();
  const int n = p.count;
  if (n == 0) return;
  p.count = 0;
  const PenState::Stages& stages = p.stages;
  const bool clip_stage = stages.slot[kClippingStage].segment != nullptr;
  // The common case: no stage, every point inside the window.
  if (!clip_stage && !stages.slot[kHorizonStage].segment && !stages.slot[kShieldStage].segment &&
      device_polyline_inside(p.xs, p.ys, n, float(p.clip_xmin), float(p.clip_ymin),
                             float(p.clip_xmax), float(p.clip_ymax)))
    return;
  // Copied first: the stages may start polylines of their own.
  float xs[kPenCapacity], ys[kPenCapacity];
  std::copy(p.xs, p.xs + n, xs);
  std::copy(p.ys, p.ys + n, ys);
  if (clip_stage) {
    const PenStage clip = stages.slot[kClippingStage];  // a stage may change the slot
    clip_polyline(xs, ys, n, StageWindow{clip});
  } else if (device_follows_clipping()) {
    clip_polyline_to_device(xs, ys, n);
  } else {
    clip_polyline(xs, ys, n, RectangleWindow{});
  }
}

namespace {

bool store_point(float x, float y) { return store_point(pen_state(), x, y); }

// Appends a point to the pending polyline, flushing it when full.
void append_point(PenState& p, float x, float y) {
  store_point(p, x, y);
  if (p.count < kPenCapacity) return;
  const float lx = p.xs[p.count - 1], ly = p.ys[p.count - 1];
  pen_flush();
  p.xs[0] = lx, p.ys[0] = ly;  // already projected
  p.count = 1;
}

}  // namespace

void pen_start(float x, float y) {
  pen_flush();
  store_point(x, y);
}

void pen_append(float x, float y) { append_point(pen_state(), x, y); }

void reset_dash_phase() {
  LineState& l = line_state();
  l.element = 0;
  l.in_gap = false;
  l.remaining = l.pattern[0];
}

void plot_move(float x, float y) {
  PenState& p = pen_state();
  const float cx = x + float(p.origin_x), cy = y + float(p.origin_y);
  if (!plot_point_ok(cx, cy)) {
    // No current point: the next good point of plot_draw starts the line.
    report_bad_coordinate();
    pen_flush();
    p.line_broken = true;
    return;
  }
  p.line_broken = false;
  p.current_x = cx;
  p.current_y = cy;
  if (p.line_offset != 0)
    p.move_pending = true;
  else
    pen_start(p.current_x, p.current_y);
}

namespace {

// Where a segment can reach the page: the clipping rectangle, and the
// circle window's square when that clips. False while a projection stage
// moves the points after the dash generator.
bool visible_box(double* xmin, double* ymin, double* xmax, double* ymax) {
  const PenState& p = pen_state();
  if (pen_stage_active(kProjectionStage)) return false;
  *xmin = p.clip_xmin, *ymin = p.clip_ymin, *xmax = p.clip_xmax, *ymax = p.clip_ymax;
  if (pen_stage_active(kClippingStage)) {
    const double r = std::fabs(double(p.circle_r));
    *xmin = std::min(*xmin, p.circle_x - r), *xmax = std::max(*xmax, p.circle_x + r);
    *ymin = std::min(*ymin, p.circle_y - r), *ymax = std::max(*ymax, p.circle_y + r);
  }
  constexpr double kMargin = 2;
  *xmin -= kMargin, *ymin -= kMargin, *xmax += kMargin, *ymax += kMargin;
  return true;
}

// The part [t0, t1] of the segment from (cx, cy) along (c, -s) of the
// given length that lies in the visible box; false when none does.
bool visible_part(double cx, double cy, double c, double s, double length, double* t0,
                  double* t1) {
  double xmin, ymin, xmax, ymax;
  *t0 = 0, *t1 = length;
  if (!visible_box(&xmin, &ymin, &xmax, &ymax)) return true;
  const double d[2] = {c, -s}, from[2] = {cx, cy}, lo[2] = {xmin, ymin}, hi[2] = {xmax, ymax};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::fabs(d[axis]) < 1e-12) {
      if (from[axis] < lo[axis] || from[axis] > hi[axis]) return false;
      continue;
    }
    double a = (lo[axis] - from[axis]) / d[axis], b = (hi[axis] - from[axis]) / d[axis];
    if (a > b) std::swap(a, b);
    *t0 = std::max(*t0, a), *t1 = std::min(*t1, b);
  }
  return *t0 <= *t1;
}

// Moves the dash phase on by distance without drawing: whole periods at
// once, so that the time does not depend on the distance. Returns what is
// left of the current element.
double skip_dashes(double r, double distance) {
  LineState& l = line_state();
  if (distance < r) return r - distance;
  double period = 0;
  for (int i = 0; i < l.pattern_length; ++i) period += l.pattern[i];
  distance -= r;
  l.element = (l.element + 1) % l.pattern_length;
  l.in_gap = !l.in_gap;
  r = l.pattern[l.element];
  // Whole periods change the phase only when the pattern has an odd count.
  if (period > 0 && distance >= period) {
    const double periods = std::floor(distance / period);
    distance -= periods * period;
    if (l.pattern_length % 2 && std::fmod(periods, 2.0) == 1.0) l.in_gap = !l.in_gap;
  }
  for (int guard = 0; r <= distance && guard <= 2 * l.pattern_length; ++guard) {
    distance -= r;
    l.element = (l.element + 1) % l.pattern_length;
    l.in_gap = !l.in_gap;
    r = l.pattern[l.element];
  }
  return std::max(r - distance, 0.0);
}

// Walks the dash pattern along the segment from (cx, cy) to (tx, ty).
// Positions are counted from the start in double precision, so that every
// element moves on also on segments far longer than float steps resolve;
// the parts outside the visible box only move the phase on.
void draw_dashed(float cx, float cy, float tx, float ty, float s, float c, float length) {
  LineState& l = line_state();
  double r = l.remaining;
  double t0, t1;
  if (!visible_part(cx, cy, c, s, length, &t0, &t1)) {
    r = skip_dashes(r, length);
    pen_start(tx, ty);
    l.remaining = float(r);
    return;
  }
  double at = 0;
  if (t0 > 0) {
    r = skip_dashes(r, t0);
    at = t0;
    if (!l.in_gap) pen_start(float(cx + c * at), float(cy - s * at));
  }
  int empty_elements = 0;  // a pattern of zero lengths must not loop forever
  while (at + r <= t1 && empty_elements <= l.pattern_length) {
    empty_elements = r > 0 ? 0 : empty_elements + 1;
    at += r;
    const float px = float(cx + c * at), py = float(cy - s * at);
    if (l.in_gap)
      pen_start(px, py);
    else
      pen_append(px, py);
    l.element = (l.element + 1) % l.pattern_length;
    l.in_gap = !l.in_gap;
    r = l.pattern[l.element];
  }
  if (t1 < double(length)) {
    // The rest lies outside: end the visible piece, go on with the phase.
    if (!l.in_gap) pen_append(float(cx + c * t1), float(cy - s * t1));
    r = skip_dashes(r, double(length) - at);
    pen_start(tx, ty);
  } else {
    if (l.in_gap)
      pen_start(tx, ty);
    else
      pen_append(tx, ty);
    r -= double(length) - at;
  }
  l.remaining = float(r);
}

}  // namespace

int pen_open_run(float** x, float** y) {
  PenState& p = pen_state();
  if (p.line_broken || line_state().pattern_length != 1 || p.line_offset != 0 ||
      pen_stage_active(kProjectionStage))
    return 0;
  // After a flush the run starts at the current point, as plot_draw starts
  // it: its place is kept and filled when the run is committed, so that a
  // run given up leaves the pen as it was.
  const int at = p.count == 0 ? 1 : p.count;
  *x = p.xs + at, *y = p.ys + at;
  return kPenCapacity - at;
}

void pen_commit_run(int m) {
  PenState& p = pen_state();
  if (m <= 0) return;
  if (p.count == 0) p.xs[0] = p.current_x, p.ys[0] = p.current_y, p.count = 1;
  p.count += m;
  p.current_x = p.xs[p.count - 1], p.current_y = p.ys[p.count - 1];
  if (p.count < kPenCapacity) return;
  pen_flush();
  p.xs[0] = p.current_x, p.ys[0] = p.current_y;
  p.count = 1;
}

// Solid lines without an offset: what plot_draw does point by point, with
// the points copied into the pending polyline in runs. From a run that
// holds a point to drop on, plot_draw takes each point.
void plot_draw_many(const float* x, const float* y, int n) {
  const PenState& p = pen_state();
  const float ox = float(p.origin_x), oy = float(p.origin_y);
  int i = 0;
  while (i < n) {
    float *run_x, *run_y;
    const int take = std::min(pen_open_run(&run_x, &run_y), n - i);
    if (take <= 0 || !copy_plot_points(x + i, y + i, take, ox, oy, run_x, run_y)) break;
    pen_commit_run(take);
    i += take;
  }
  for (; i < n; ++i) plot_draw(x[i], y[i]);
}

void plot_draw(float x, float y) {
  PenState& p = pen_state();
  const LineState& l = line_state();
  const float tx = x + float(p.origin_x), ty = y + float(p.origin_y);
  if (!plot_point_ok(tx, ty)) {
    report_bad_coordinate();
    pen_flush();
    p.line_broken = true;
    return;
  }
  if (p.line_broken) {
    // The point before was dropped: this one starts the line again.
    plot_move(x, y);
    return;
  }
  const float v = p.line_offset;
  // A flush (colour change, text, fill) empties the polyline; the next
  // segment still starts at the current point instead of being lost.
  if (p.count == 0 && v == 0 && !l.in_gap) store_point(p, p.current_x, p.current_y);
  if (l.pattern_length == 1 && v == 0) {
    p.current_x = tx, p.current_y = ty;
    append_point(p, tx, ty);
    return;
  }
  float cx = p.current_x, cy = p.current_y;
  float theta;
  if (std::fabs(tx - cx) <= 1.0e-6f)
    theta = cy - ty >= 0 ? 1.570796f : -1.570796f;
  else
    theta = std::atan2(cy - ty, tx - cx);
  const float s = std::sin(theta), c = std::cos(theta);
  const float length = ty != cy ? std::fabs((cy - ty) / s) : std::fabs(tx - cx);
  float ex = tx, ey = ty;
  if (v != 0) {
    cx -= s * v, cy -= c * v;
    ex -= s * v, ey -= c * v;
    if (p.move_pending) {
      pen_start(cx, cy);
      p.move_pending = false;
    } else if (l.in_gap) {
      pen_start(cx, cy);
    } else {
      pen_append(cx, cy);
    }
    if (l.pattern_length == 1) {
      pen_append(ex, ey);
      p.current_x = tx, p.current_y = ty;
      return;
    }
  }
  draw_dashed(cx, cy, ex, ey, s, c, length);
  p.current_x = tx, p.current_y = ty;
}

}  // namespace veltra

using namespace veltra;

extern "C" void line(int x1, int y1, int x2, int y2) {
  if (check_level(1, 3, "line")) return;
  plot_move(float(x1), float(y1));
  plot_draw(float(x2), float(y2));
}

extern "C" void strtpt(float x, float y) {
  if (check_level(1, 3, "strtpt")) return;
  plot_move(x, y);
}

extern "C" void connpt(float x, float y) {
  if (check_level(1, 3, "connpt")) return;
  plot_draw(x, y);
}
