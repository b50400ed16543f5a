// Mesh surfaces of a matrix with hidden lines removed by the floating
// horizon (surmat), and the mesh mode of the coloured surfaces (surmsh).
#include "surfaces/surfaces.h"

#include <algorithm>
#include <cmath>

#include "charts/axes.h"
#include "draw/draw_state.h"
#include "draw/pen.h"
#include "draw/shield_state.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "surfaces/box3d.h"
#include "surfaces/hidden.h"
#include "veltra.h"

namespace veltra {

const ContextSlot<SurfaceState> surface_state_slot;

namespace {

// A matrix over the x and y ranges of the box axis system.
struct MeshGrid {
  const float* z;
  int nx, ny;
  float xa, dx, ya, dy;

  float at(int i, int k) const { return z[(long long)i * ny + k]; }
  // Bilinear in the cell holding the fractional indices (fi, fk); a
  // corner of weight 0 takes no part, so a missing value spoils only
  // the cells it belongs to.
  float height(float fi, float fk) const {
    const int i = std::clamp(int(fi), 0, nx - 2), k = std::clamp(int(fk), 0, ny - 2);
    const float s = fi - float(i), t = fk - float(k);
    auto blend = [](float a, float b, float w) { return w == 0 ? a : (w == 1 ? b : a + w * (b - a)); };
    return blend(blend(at(i, k), at(i + 1, k), s), blend(at(i, k + 1), at(i + 1, k + 1), s), t);
  }
  Vec3 point(float fi, float fk) const {
    return user_to_box(xa + fi * dx, ya + fk * dy, height(fi, fk));
  }
};

float axis_user_value(float v, int log) { return log ? std::pow(10.0f, v) : v; }

// A point of a mesh line: box position and, when it is inside the box,
// its plot point with the origin offset.
struct MeshPoint {
  Vec3 box;
  float x = 0, y = 0;
  bool inside = false, finite = false;
};

MeshPoint mesh_point(const Vec3& box) {
  MeshPoint m;
  m.box = box;
  m.finite = std::isfinite(box.x) && std::isfinite(box.y) && std::isfinite(box.z);
  m.inside = m.finite && inside_box(box);
  if (m.inside) {
    box_to_plot(box, &m.x, &m.y);
    const PenState& pen = pen_state();
    m.x += float(pen.origin_x), m.y += float(pen.origin_y);
  }
  return m;
}

// Draws the mesh's segments. Solid lines that lie inside the clipping
// window go to the horizon directly, one segment at a time, with the move
// to a line's start left to the horizon, which makes it only where the
// line shows; everything else takes the pen pipeline.
class MeshPen {
 public:
  MeshPen()
      : pen_(pen_state()),
        horizon_(horizon_state()),
        direct_(line_state().pattern_length == 1 && pen_.line_offset == 0 &&
                !pen_stage_active(kProjectionStage) && !pen_stage_active(kClippingStage)) {}
  ~MeshPen() { pen_flush(); }

  void segment(const MeshPoint& a, const MeshPoint& b) {
    if (!a.finite || !b.finite) {
      report_bad_coordinate();
      down_ = false;
      return;
    }
    if (a.inside && b.inside) return line(a.x, a.y, b.x, b.y);
    Vec3 from = a.box, to = b.box;
    bool moved_a, moved_b;
    if (!clip_to_box(&from, &to, &moved_a, &moved_b)) {
      down_ = false;
      return;
    }
    const MeshPoint p = mesh_point(from), q = mesh_point(to);
    line(p.x, p.y, q.x, q.y);
  }

 private:
  bool inside_window(float x, float y) const {
    const PenState& p = pen_;
    return x >= float(p.clip_xmin) && x <= float(p.clip_xmax) && y >= float(p.clip_ymin) &&
           y <= float(p.clip_ymax);
  }

  // From (x1, y1) to (x2, y2), plot coordinates with the origin offset.
  void line(float x1, float y1, float x2, float y2) {
    const bool continues = down_ && x1 == x_ && y1 == y_;
    if (direct_ && inside_window(x1, y1) && inside_window(x2, y2)) {
      if (pending_) pen_flush(), pending_ = false;
      HorizonState& h = horizon_;
      if (!continues) h.move_pending = true, h.move_x = x1, h.move_y = y1;
      horizon_segment(x1, y1, x2, y2);
    } else {
      const float ox = float(pen_.origin_x), oy = float(pen_.origin_y);
      if (!continues || !pending_) plot_move(x1 - ox, y1 - oy);
      plot_draw(x2 - ox, y2 - oy);
      pending_ = true;
    }
    down_ = true, x_ = x2, y_ = y2;
  }

  // The state of the calling thread's context, taken once for the mesh.
  const PenState& pen_;
  HorizonState& horizon_;
  const bool direct_;
  bool pending_ = false;  // the pen pipeline holds points
  bool down_ = false;
  float x_ = 0, y_ = 0;
};

void mesh_line_points(const MeshGrid& grid, float fixed, const std::vector<float>& along,
                      bool fixed_is_x, std::vector<MeshPoint>* out) {
  out->resize(along.size());
  for (size_t j = 0; j < along.size(); ++j)
    (*out)[j] = mesh_point(fixed_is_x ? grid.point(fixed, along[j]) : grid.point(along[j], fixed));
}

void draw_points(MeshPen& pen, const std::vector<MeshPoint>& points) {
  for (size_t j = 1; j < points.size(); ++j) pen.segment(points[j - 1], points[j]);
}

// The lines at the positions fixed of one direction through the positions
// along of the other, front to back; with cross, the segments between
// each line and the next at every position along.
void draw_mesh(const MeshGrid& grid, const std::vector<float>& fixed,
               const std::vector<float>& along, bool fixed_is_x, bool cross) {
  MeshPen pen;
  std::vector<MeshPoint> current, next;
  mesh_line_points(grid, fixed[0], along, fixed_is_x, &current);
  for (size_t k = 0; k < fixed.size(); ++k) {
    draw_points(pen, current);
    if (k + 1 == fixed.size()) break;
    mesh_line_points(grid, fixed[k + 1], along, fixed_is_x, &next);
    if (cross)
      for (size_t j = 0; j < along.size(); ++j) pen.segment(current[j], next[j]);
    std::swap(current, next);
  }
}

}  // namespace

std::vector<float> grid_positions(int n, int steps, bool ascending, int limit) {
  int every = steps < 0 ? -steps : 1;
  int sub = steps < 0 ? 1 : steps;
  every = std::min(every, n - 1);
  limit = std::max(limit, 2);
  auto count = [&](int e, int s) {
    const long long lines = (n - 2) / e + 2;
    return (lines - 1) * s + 1;
  };
  if (count(every, sub) > limit) sub = int(std::max<long long>(1, (limit - 1) / ((n - 2) / every + 1)));
  while (count(every, sub) > limit && every < n - 1) every = std::min(n - 1, every * 2);
  std::vector<float> lines;
  for (int i = 0; i < n - 1; i += every) lines.push_back(float(i));
  lines.push_back(float(n - 1));
  if (!ascending) std::reverse(lines.begin(), lines.end());
  std::vector<float> out;
  out.reserve(size_t(count(every, sub)));
  for (size_t j = 0; j + 1 < lines.size(); ++j)
    for (int i = 0; i < sub; ++i)
      out.push_back(lines[j] + (lines[j + 1] - lines[j]) * float(i) / float(sub));
  out.push_back(lines.back());
  return out;
}

void surface_defaults() { surface_state() = SurfaceState{}; }

}  // namespace veltra

using namespace veltra;

extern "C" {

void surmat(const float* zmat, int ixdim, int iydim, int ixpts, int iypts) {
  if (check_level(3, 3, "surmat")) return;
  if (!box_axes_active()) {
    warning(35);
    return;
  }
  if (!zmat || ixdim < 2 || iydim < 2) {
    warning(2);
    return;
  }
  if (ixpts == 0 && iypts == 0) return;
  const BoxState& b = box_state();
  const AxisState& s = axes_state();
  const float xa = axis_user_value(b.start[0], b.log[0]), xe = axis_user_value(b.end[0], b.log[0]);
  const float ya = axis_user_value(b.start[1], b.log[1]), ye = axis_user_value(b.end[1], b.log[1]);
  const MeshGrid grid{zmat, ixdim, iydim, xa, (xe - xa) / float(ixdim - 1), ya,
                      (ye - ya) / float(iydim - 1)};
  // More lines than the page has plot units along the box add nothing
  // that could be seen.
  const int limit = std::max(s.nx, s.ny) + 10;
  const bool x_ascending = b.eye.x < 0, y_ascending = b.eye.y < 0;  // front first
  pen_flush();
  clip_to_axis_system(0);
  start_hidden_lines();
  HorizonState& h = horizon_state();
  const bool shields = shield_state().surface_keeps_hidden_lines;
  h.cover = shields;
  if (horizon_reset()) {
    h.update = true;
    h.pending = false;
    if (ixpts != 0) {
      const std::vector<float> xs = grid_positions(ixdim, ixpts, x_ascending, limit);
      const std::vector<float> ys = grid_positions(iydim, iypts != 0 ? iypts : 1, y_ascending, limit);
      draw_mesh(grid, xs, ys, true, iypts != 0);
    } else {
      const std::vector<float> ys = grid_positions(iydim, iypts, y_ascending, limit);
      const std::vector<float> xs = grid_positions(ixdim, 1, x_ascending, limit);
      draw_mesh(grid, ys, xs, false, false);
    }
    pen_flush();
    if (shields) horizon_close_cover();
  }
  h.update = false;
  clip_to_axis_system(1);
  if (!shields) end_hidden_lines();
}

void surmsh(const char* copt) {
  if (check_level(1, 3, "surmsh")) return;
  const int mode = keyword_index("OFF +ON  +ONLY", 3, copt ? copt : "");
  if (mode) surface_state().mesh_mode = mode - 1;
}

}  // extern "C"
