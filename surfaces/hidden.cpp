// Stages of the 3-D subsystem in the pen pipeline: the plane projection,
// which maps the axis rectangle onto a plane of the box, and the
// floating horizon, which leaves out what lies behind lines drawn before.
#include "surfaces/hidden.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "draw/pen.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "surfaces/box3d.h"

namespace veltra {

const ContextSlot<HorizonState> horizon_state_slot;

namespace {

void project_stage(void*, float* x, float* y) { plane_project(x, y); }
void horizon_stage(void*, float x1, float y1, float x2, float y2) {
  horizon_segment(x1, y1, x2, y2);
}

int rounded(float v) { return int(std::floor(bounded_plot_value(v) + 0.5f)); }


}  // namespace

void plane_project(float* x, float* y) {
  const BoxState& b = box_state();
  if (!b.plane) return;  // no plane defined: points stay where they are
  const float ox = float(pen_state().origin_x), oy = float(pen_state().origin_y);
  const float u = (*x - ox - float(b.plane_x0)) / float(b.plane_lx - 1);
  const float v = (float(b.plane_y0) - (*y - oy)) / float(b.plane_ly - 1);
  const Vec3 p{b.p1.x + u * b.edge_u.x + v * b.edge_v.x, b.p1.y + u * b.edge_u.y + v * b.edge_v.y,
               b.p1.z + u * b.edge_u.z + v * b.edge_v.z};
  box_to_plot(p, x, y);
  *x += ox, *y += oy;
}

bool horizon_reset() {
  HorizonState& h = horizon_state();
  const size_t columns = size_t(std::max(g().page.width, 0)) + 1;
  const size_t cover_columns = h.cover ? columns : 0;
  try {
    h.highest.resize(columns);
    h.lowest.resize(columns);
    h.cover_highest.resize(cover_columns);
    h.cover_lowest.resize(cover_columns);
  } catch (const std::bad_alloc&) {
    h.highest.clear();
    h.lowest.clear();
    h.cover_highest.clear();
    h.cover_lowest.clear();
    warning(53);
    return false;
  }
  std::fill(h.highest.begin(), h.highest.end(), std::int16_t(-1));
  std::fill(h.lowest.begin(), h.lowest.end(), std::int16_t(10000));
  std::fill(h.cover_highest.begin(), h.cover_highest.end(), std::int16_t(-1));
  std::fill(h.cover_lowest.begin(), h.cover_lowest.end(), std::int16_t(10000));
  h.move_pending = false;
  return true;
}

void horizon_close_cover() {
  HorizonState& h = horizon_state();
  const size_t n = std::min(h.highest.size(), h.cover_highest.size());
  for (size_t x = 0; x < n; ++x) {
    h.highest[x] = std::max(h.highest[x], h.cover_highest[x]);
    h.lowest[x] = std::min(h.lowest[x], h.cover_lowest[x]);
  }
}

// The pixel walk of one segment: the Bresenham steps along the major
// axis, compiled for each major axis so that the loop has no branch on it.
struct HorizonWalk {
  const std::int16_t* high;
  const std::int16_t* low;
  std::int16_t* high_out;
  std::int16_t* low_out;
  std::int16_t* cover_high;  // null unless the surface's cover is kept
  std::int16_t* cover_low;
  unsigned columns;
  bool update, continues;
  float piece_x, piece_y;  // where the visible piece being drawn starts
  bool shown;

  // Columns off the page are neither tested nor raised.
  bool visible(int x, int y) const {
    return unsigned(x) >= columns || y > high[x] || y < low[x];
  }
  void raise(int x, int y) {
    if (unsigned(x) >= columns) return;
    const std::int16_t v = std::int16_t(std::clamp(y, -32768, 32767));
    if (v > high_out[x]) high_out[x] = v;
    if (v < low_out[x]) low_out[x] = v;
  }
  void cover(int x, int y) {
    if (!cover_high || unsigned(x) >= columns) return;
    const std::int16_t v = std::int16_t(std::clamp(y, -32768, 32767));
    if (v > cover_high[x]) cover_high[x] = v;
    if (v < cover_low[x]) cover_low[x] = v;
  }

  template <bool XMajor>
  void walk(int& x, int& y, int dx, int dy, int sx, int sy) {
    const int steps = XMajor ? dx : dy;
    int err = XMajor ? 2 * dy - dx : 2 * dx - dy;
    int previous_x = x, previous_y = y;
    for (int i = 1; i <= steps; ++i) {
      const int from_x = x, from_y = y;
      if (XMajor) {
        x += sx;
        if (err >= 0) y += sy, err -= 2 * dx;
        err += 2 * dy;
      } else {
        y += sy;
        if (err >= 0) x += sx, err -= 2 * dy;
        err += 2 * dx;
      }
      if (update && (i > 1 || continues) && (XMajor || x != from_x)) raise(from_x, from_y);
      cover(x, y);
      const bool now = visible(x, y);
      if (now != shown) {
        if (shown) {
          pen_pass_on(kHorizonStage, piece_x, piece_y, float(previous_x), float(previous_y));
        } else {
          device_vector(float(x), float(y), MOVE);
          piece_x = float(x), piece_y = float(y);
        }
        shown = now;
      }
      previous_x = x, previous_y = y;
    }
  }
};

// Walks the pixels of the segment (Bresenham) and passes on the pieces
// that lie above the highest or below the lowest line drawn so far in
// their column. While the update switch is on, the walk raises the
// horizon behind itself as it leaves a pixel (x-major), or a column
// (y-major, at the y where it leaves it), so that a segment never hides
// itself. The first pixel is raised only where the segment continues the
// one before (a corner of a polyline), and the last one is left for the
// segment that continues from it: a segment starting or ending on a line
// drawn before does not cover that line's column.
void horizon_segment(float x1, float y1, float x2, float y2) {
  HorizonState& h = horizon_state();
  const int ax = rounded(x1), ay = rounded(y1), bx = rounded(x2), by = rounded(y2);
  const bool covering = h.update && h.cover_highest.size() == h.highest.size();
  HorizonWalk w{h.highest.data(), h.lowest.data(), h.highest.data(), h.lowest.data(),
                covering ? h.cover_highest.data() : nullptr,
                covering ? h.cover_lowest.data() : nullptr, unsigned(h.highest.size()), h.update,
                h.pending && h.pending_x == ax && h.pending_y == ay, x1, y1, false};
  int x = ax, y = ay;
  w.shown = w.visible(x, y);
  w.cover(x, y);
  // A hidden end leaves its move pending: runs of hidden segments then
  // cost no output, and the move is made where drawing starts again.
  const bool move_due = h.move_pending && h.move_x == x1 && h.move_y == y1;
  h.move_pending = false;
  if (w.shown && move_due) device_vector(x1, y1, MOVE);
  const int dx = std::abs(bx - ax), dy = std::abs(by - ay);
  const int sx = bx >= ax ? 1 : -1, sy = by >= ay ? 1 : -1;
  if (dx >= dy)
    w.walk<true>(x, y, dx, dy, sx, sy);
  else
    w.walk<false>(x, y, dx, dy, sx, sy);
  h.pending = true, h.pending_x = x, h.pending_y = y;
  if (w.shown) {
    pen_pass_on(kHorizonStage, w.piece_x, w.piece_y, x2, y2);
  } else {
    h.move_pending = true;
    h.move_x = x2, h.move_y = y2;
  }
}

void start_plane_projection() {
  PenStage stage;
  stage.project = project_stage;
  set_pen_stage(kProjectionStage, stage);
}

void end_plane_projection() { remove_pen_stage(kProjectionStage); }

void start_hidden_lines() {
  PenStage stage;
  stage.segment = horizon_stage;
  set_pen_stage(kHorizonStage, stage);
}

void end_hidden_lines() { remove_pen_stage(kHorizonStage); }

}  // namespace veltra
