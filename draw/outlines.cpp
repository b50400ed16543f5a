// Arcs and sectors of circles and ellipses, drawn as outline and fill, and
// rectangle frames.
#include "draw/outlines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "draw/pen.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kFullTurn = 6.28f;  // spans from here on count as whole ellipses

// One segment per 10 plot units of arc, 0 when there is no segment at all.
int arc_segments(float rx, float ry, float span) {
  const float k = std::max(rx, ry) * span / 10.0f;
  if (!(k >= 1.0f)) return 0;  // also for a span that is not a number
  return k >= float(kMaxArcSegments) ? kMaxArcSegments : std::max(int(k), 5);
}

}  // namespace

int ellipse_arc_points(float rx, float ry, float a1, float a2, float* x, float* y) {
  const float span = a2 - a1;
  const int k = arc_segments(rx, ry, span);
  if (k == 0) return 0;
  // A whole ellipse is traced by its parameter; a part of one by the polar
  // radius, so that the arc ends lie on the rays of a1 and a2.
  const bool parametric = rx == ry || span > kFullTurn;
  const float step = span / float(k);
  for (int j = 0; j <= k; ++j) {
    const float theta = j < k ? a1 + float(j) * step : a2;
    const float c = std::cos(theta), s = std::sin(theta);
    if (parametric) {
      x[j] = rx * c, y[j] = -ry * s;
    } else {
      const float rho = 1.0f / std::sqrt(c * c / (rx * rx) + s * s / (ry * ry));
      x[j] = rho * c, y[j] = -rho * s;
    }
  }
  return k + 1;
}

void draw_ellipse_arc(float cx, float cy, float rx, float ry, float a1, float a2, float rot,
                      int keep_style, int sector) {
  const float deg = kFloatDegToRad;
  a1 *= deg, a2 *= deg;
  if (a1 >= a2) a2 += kTwoPi;
  if (arc_segments(rx, ry, a2 - a1) == 0) return;
  // Room for the arc, the centre and the closing first point.
  float* x = static_cast<float*>(std::malloc(sizeof(float) * 2 * (kMaxArcSegments + 3)));
  if (!x) {
    warning(53);
    return;
  }
  float* y = x + kMaxArcSegments + 3;
  int n = ellipse_arc_points(rx, ry, a1, a2, x, y);
  const bool filled = fill_settings().type != 0;
  if (a2 - a1 < kFullTurn && (sector || filled)) {
    x[n] = 0, y[n] = 0;
    x[n + 1] = x[0], y[n + 1] = y[0];
    n += 2;
  }
  // Counter-clockwise on the page, like the arc's angles.
  const bool turned = std::fabs(rot) > 0.001f;
  const float s = std::sin(rot * deg), c = std::cos(rot * deg);
  for (int i = 0; i < n; ++i) {
    const float u = x[i], v = y[i];
    if (turned) x[i] = u * c + v * s, y[i] = v * c - u * s;
    x[i] += cx, y[i] += cy;
  }
  const LineState remembered_style = line_state();
  if (!keep_style) select_line_type(0);
  if (fill_settings().outline) {
    plot_move(x[0], y[0]);
    for (int i = 1; i < n; ++i) plot_draw(x[i], y[i]);
  }
  if (!keep_style) line_state() = remembered_style;
  if (filled) device_fill_polygon(x, y, n);
  std::free(x);
}

namespace {

// Frame lines further out (or, inwards, further across) than every point
// of the clipping region lie outside it; their count is limited to those
// that can reach it, so that a huge thickness costs no more than a visible
// one.
long long visible_frame_lines(double x, double y, double width, double height) {
  const PenState& p = pen_state();
  const double cx = x + width / 2, cy = y + height / 2;
  double reach = 0;
  for (const double wx : {double(p.clip_xmin), double(p.clip_xmax)})
    for (const double wy : {double(p.clip_ymin), double(p.clip_ymax)})
      reach = std::max(reach, std::hypot(wx - cx, wy - cy));
  if (pen_stage_active(kClippingStage))
    reach = std::max(reach, std::hypot(p.circle_x - cx, p.circle_y - cy) + p.circle_r);
  reach += std::hypot(width, height) / 2 + 2;
  return reach < 1e9 ? (long long)reach : 1000000000LL;
}

}  // namespace

int draw_frame_rect(int nx, int ny, int width, int height, int n, float angle) {
  const long long full = n < 0 ? -(long long)n : n;
  const float ox = float(pen_state().origin_x), oy = float(pen_state().origin_y);
  const int count =
      pen_stage_active(kProjectionStage)
          ? int(std::min<long long>(full, 2 * (long long)kPlotBound))
          : int(std::min(full, visible_frame_lines(double(nx) + ox, double(ny) + oy, width, height)));
  const bool turned = std::fabs(angle) > 0.001f;
  const double radians = double(angle) * 3.14159265358979 / 180.0;
  const float s = float(std::sin(radians)), c = float(std::cos(radians));
  for (int i = 0; i < count; ++i) {
    const int k = n > 0 ? i : -i;
    const float fk = float(k), right = float(width) + fk - 1, bottom = float(height) + fk - 1;
    const float xs[5] = {-fk, right, right, -fk, -fk};
    const float ys[5] = {-fk, -fk, bottom, bottom, -fk};
    for (int j = 0; j < 5; ++j) {
      float x = xs[j], y = ys[j];
      if (turned) {
        const float rx = x * c + y * s, ry = y * c - x * s;
        x = rx, y = ry;
      }
      x += float(nx) + ox;
      y += float(ny) + oy;
      if (j == 0)
        pen_start(x, y);
      else
        pen_append(x, y);
    }
  }
  pen_flush();
  return int(std::min<long long>(full, 2147483647LL));
}

}  // namespace veltra
