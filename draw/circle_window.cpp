// The circle window: a clipping stage keeping what lies within the circle
// about (circle_x, circle_y) of radius circle_r.
#include <cmath>

#include "draw/pen.h"
#include "kernel/state.h"

namespace veltra {

namespace {

float distance(float x, float y) {
  const PenState& p = pen_state();
  return std::hypot(x - p.circle_x, y - p.circle_y);
}

bool outside_circle(void*, float x, float y) { return distance(x, y) > pen_state().circle_r; }

// Bisects from the inside end (ix, iy) towards the outside end until the
// point lies on the circle within 0.1 units.
void circle_crossing(float ix, float iy, float ox, float oy, float* cx, float* cy) {
  const float r = pen_state().circle_r;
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
  const PenState& p = pen_state();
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

template <bool kDropChords>
void clip_to_circle(void*, float x1, float y1, float x2, float y2) {
  const float r = pen_state().circle_r;
  const bool in1 = distance(x1, y1) <= r, in2 = distance(x2, y2) <= r;
  bool first_moved = false;
  if (!(in1 && in2)) {
    if (std::fabs(x1 - x2) + std::fabs(y1 - y2) < 0.1f) return;
    if (!in1 && !in2) {
      if (kDropChords || !circle_chord(x1, y1, x2, y2)) return;
      first_moved = true;
    } else if (in1) {
      circle_crossing(x1, y1, x2, y2, &x2, &y2);
    } else {
      circle_crossing(x2, y2, x1, y1, &x1, &y1);
      first_moved = true;
    }
  }
  if (first_moved) device_vector(x1, y1, MOVE);
  pen_pass_on(kClippingStage, x1, y1, x2, y2);
}

}  // namespace

void set_circle_window(float x, float y, float r, bool drop_chords) {
  PenState& p = pen_state();
  p.circle_x = x, p.circle_y = y, p.circle_r = r;
  PenStage stage;
  stage.outside = outside_circle;
  stage.segment = drop_chords ? clip_to_circle<true> : clip_to_circle<false>;
  set_pen_stage(kClippingStage, stage);
}

}  // namespace veltra
