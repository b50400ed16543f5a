// Current point, dash generator hand-off, the pending polyline of up to
// 100 points, and clipping against the window rectangle or circle.
#include <algorithm>
#include <cmath>

#include "draw/pen.h"
#include "drivers/driver.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

namespace {

void store_point(float x, float y) {
  PenState& p = pen_state;
  if (p.plane_projection) plane_project(&x, &y);
  p.xs[p.count] = x;
  p.ys[p.count] = y;
  ++p.count;
}

// A segment whose ends are inside the clipping region, in the order of
// precedence: hidden-line horizon, shielding, device.
void emit_segment(float x1, float y1, float x2, float y2) {
  if (pen_state.hidden_line_mode)
    horizon_segment(x1, y1, x2, y2);
  else if (pen_state.shield_count > 0)
    shield_segment(x1, y1, x2, y2);
  else
    device_vector(x2, y2, DRAW);
}

float distance(float x, float y) {
  const PenState& p = pen_state;
  return std::hypot(x - p.circle_x, y - p.circle_y);
}

// Bisects from the inside end (ix, iy) towards the outside end until the
// point lies on the circle within 0.1 units.
void circle_crossing(float ix, float iy, float ox, float oy, float* cx, float* cy) {
  const float r = pen_state.circle_r;
  float mx = ix, my = iy;
  for (int i = 0; i < 20; ++i) {
    mx = 0.5f * (ix + ox);
    my = 0.5f * (iy + oy);
    const float d = distance(mx, my);
    if (std::fabs(d - r) < 0.1f) break;
    if (d < r)
      ix = mx, iy = my;
    else
      ox = mx, oy = my;
  }
  *cx = mx, *cy = my;
}

// Both ends outside: the chord of the line through the circle, if the
// crossings lie within the segment.
bool circle_chord(float& x1, float& y1, float& x2, float& y2) {
  const PenState& p = pen_state;
  const double dx = x2 - x1, dy = y2 - y1;
  const double fx = x1 - p.circle_x, fy = y1 - p.circle_y;
  const double a = dx * dx + dy * dy, b = 2 * (fx * dx + fy * dy);
  const double c = fx * fx + fy * fy - double(p.circle_r) * p.circle_r;
  const double disc = b * b - 4 * a * c;
  if (disc <= 0 || a == 0) return false;
  const double root = std::sqrt(disc);
  const double t1 = (-b - root) / (2 * a), t2 = (-b + root) / (2 * a);
  if (t1 < 0 || t1 > 1 || t2 < 0 || t2 > 1) return false;
  const float nx1 = float(x1 + t1 * dx), ny1 = float(y1 + t1 * dy);
  x2 = float(x1 + t2 * dx), y2 = float(y1 + t2 * dy);
  x1 = nx1, y1 = ny1;
  return true;
}

void clip_segment_circle(float x1, float y1, float x2, float y2) {
  const float r = pen_state.circle_r;
  const bool in1 = distance(x1, y1) <= r, in2 = distance(x2, y2) <= r;
  bool first_moved = false;
  if (!(in1 && in2)) {
    if (std::fabs(x1 - x2) + std::fabs(y1 - y2) < 0.1f) return;
    if (!in1 && !in2) {
      if (pen_state.map_circle_drop || !circle_chord(x1, y1, x2, y2)) return;
      first_moved = true;
    } else if (in1) {
      circle_crossing(x1, y1, x2, y2, &x2, &y2);
    } else {
      circle_crossing(x2, y2, x1, y1, &x1, &y1);
      first_moved = true;
    }
  }
  if (first_moved) device_vector(x1, y1, MOVE);
  emit_segment(x1, y1, x2, y2);
}

// Per-axis class of a coordinate: -1 below the minimum, 0 inside, 1 above.
int axis_class(float v, int lo, int hi) { return v < float(lo) ? -1 : (v > float(hi) ? 1 : 0); }

void clip_segment_rect(float x1, float y1, float x2, float y2) {
  const PenState& p = pen_state;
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
  emit_segment(x1, y1, x2, y2);
}

// Whether every point lies inside the clipping rectangle.
bool inside_window(const float* xs, const float* ys, int n) {
  const PenState& p = pen_state;
  const float xmin = float(p.clip_xmin), xmax = float(p.clip_xmax);
  const float ymin = float(p.clip_ymin), ymax = float(p.clip_ymax);
  int outside = 0;  // bitwise, so that the loop vectorises; NaN is outside
  for (int i = 0; i < n; ++i)
    outside |= !(xs[i] >= xmin) | !(xs[i] <= xmax) | !(ys[i] >= ymin) | !(ys[i] <= ymax);
  return !outside;
}

}  // namespace

int point_outside(float x, float y) {
  const PenState& p = pen_state;
  if (p.clip_circle) return distance(x, y) > p.circle_r;
  return x < float(p.clip_xmin) || x > float(p.clip_xmax) || y < float(p.clip_ymin) ||
         y > float(p.clip_ymax);
}

void clip_segment(float x1, float y1, float x2, float y2) {
  if (pen_state.clip_circle)
    clip_segment_circle(x1, y1, x2, y2);
  else
    clip_segment_rect(x1, y1, x2, y2);
}

void pen_flush() {
  PenState& p = pen_state;
  const int n = p.count;
  if (n == 0) return;
  p.count = 0;
  if (!p.hidden_line_mode && p.shield_count == 0 && !p.clip_circle && inside_window(p.xs, p.ys, n)) {
    device_polyline(p.xs, p.ys, n);  // the common case: every point visible
    return;
  }
  // Copied first: the seams below may start polylines of their own.
  float xs[kPenCapacity], ys[kPenCapacity];
  std::copy(p.xs, p.xs + n, xs);
  std::copy(p.ys, p.ys + n, ys);
  bool outside = point_outside(xs[0], ys[0]);
  if (!outside) device_vector(xs[0], ys[0], MOVE);
  for (int i = 1; i < n; ++i) {
    if (!outside) outside = point_outside(xs[i], ys[i]);
    if (outside)
      clip_segment(xs[i - 1], ys[i - 1], xs[i], ys[i]);
    else
      emit_segment(xs[i - 1], ys[i - 1], xs[i], ys[i]);
  }
}

void pen_start(float x, float y) {
  pen_flush();
  store_point(x, y);
}

void pen_append(float x, float y) {
  PenState& p = pen_state;
  store_point(x, y);
  if (p.count < kPenCapacity) return;
  const float lx = p.xs[p.count - 1], ly = p.ys[p.count - 1];
  pen_flush();
  p.xs[0] = lx, p.ys[0] = ly;  // already projected
  p.count = 1;
}

void reset_dash_phase() {
  LineState& l = line_state;
  l.element = 0;
  l.in_gap = false;
  l.remaining = l.pattern[0];
}

void plot_move(float x, float y) {
  PenState& p = pen_state;
  p.current_x = x + float(p.origin_x);
  p.current_y = y + float(p.origin_y);
  if (p.line_offset != 0)
    p.move_pending = true;
  else
    pen_start(p.current_x, p.current_y);
}

namespace {

// Walks the dash pattern along the segment from (cx, cy) to (tx, ty).
void draw_dashed(float cx, float cy, float tx, float ty, float s, float c, float length) {
  LineState& l = line_state;
  float r = l.remaining;
  int empty_elements = 0;  // a pattern of zero lengths must not loop forever
  while (r <= length && empty_elements <= l.pattern_length) {
    empty_elements = r > 0 ? 0 : empty_elements + 1;
    cx += c * r;
    cy -= s * r;
    if (l.in_gap)
      pen_start(cx, cy);
    else
      pen_append(cx, cy);
    l.element = (l.element + 1) % l.pattern_length;
    l.in_gap = !l.in_gap;
    length -= r;
    r = l.pattern[l.element];
  }
  if (l.in_gap)
    pen_start(tx, ty);
  else
    pen_append(tx, ty);
  l.remaining = r - length;
}

}  // namespace

void plot_draw_many(const float* x, const float* y, int n) {
  PenState& p = pen_state;
  const LineState& l = line_state;
  if (n <= 0) return;
  if (l.pattern_length != 1 || p.line_offset != 0 || p.plane_projection) {
    for (int i = 0; i < n; ++i) plot_draw(x[i], y[i]);
    return;
  }
  // Solid lines without an offset: what plot_draw does point by point, with
  // the points copied into the pending polyline in runs.
  if (p.count == 0) store_point(p.current_x, p.current_y);
  const float ox = float(p.origin_x), oy = float(p.origin_y);
  for (int i = 0; i < n;) {
    const int room = kPenCapacity - p.count;
    const int take = std::min(room, n - i);
    for (int k = 0; k < take; ++k) {
      p.xs[p.count + k] = x[i + k] + ox;
      p.ys[p.count + k] = y[i + k] + oy;
    }
    p.count += take;
    i += take;
    if (p.count == kPenCapacity) {
      const float lx = p.xs[p.count - 1], ly = p.ys[p.count - 1];
      pen_flush();
      p.xs[0] = lx, p.ys[0] = ly;
      p.count = 1;
    }
  }
  p.current_x = x[n - 1] + ox, p.current_y = y[n - 1] + oy;
}

void plot_draw(float x, float y) {
  PenState& p = pen_state;
  const LineState& l = line_state;
  const float tx = x + float(p.origin_x), ty = y + float(p.origin_y);
  const float v = p.line_offset;
  // A flush (colour change, text, fill) empties the polyline; the next
  // segment still starts at the current point instead of being lost.
  if (p.count == 0 && v == 0 && !l.in_gap) store_point(p.current_x, p.current_y);
  if (l.pattern_length == 1 && v == 0) {
    p.current_x = tx, p.current_y = ty;
    pen_append(tx, ty);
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
