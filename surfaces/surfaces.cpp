// Mesh surfaces of a matrix with hidden lines removed by the floating
// horizon (surmat), and the mesh mode of the coloured surfaces (surmsh).
#include "surfaces/surfaces.h"

#include <algorithm>
#include <cmath>

#include "charts/axes.h"
#include "draw/pen.h"
#include "draw/shield_state.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "surfaces/box3d.h"
#include "surfaces/hidden.h"
#include "veltra.h"

namespace veltra {

SurfaceState surface_state;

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

// A line of the mesh at the fractional index fixed along one direction,
// through the positions of the other.
void draw_mesh_line(const MeshGrid& grid, float fixed, const std::vector<float>& along,
                    bool fixed_is_x) {
  auto point = [&](float f) { return fixed_is_x ? grid.point(fixed, f) : grid.point(f, fixed); };
  box_move(point(along[0]));
  for (size_t j = 1; j < along.size(); ++j) draw_box_segment(point(along[j]));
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

void surface_defaults() { surface_state = SurfaceState{}; }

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
  const BoxState& b = box_state;
  const AxisState& s = axes_state;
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
  HorizonState& h = horizon_state;
  if (horizon_reset()) {
    h.update = true;
    h.pending = false;
    if (ixpts != 0) {
      const std::vector<float> xs = grid_positions(ixdim, ixpts, x_ascending, limit);
      const std::vector<float> ys = grid_positions(iydim, iypts != 0 ? iypts : 1, y_ascending, limit);
      for (size_t k = 0; k < xs.size(); ++k) {
        draw_mesh_line(grid, xs[k], ys, true);
        if (iypts == 0 || k + 1 == xs.size()) continue;
        for (const float y : ys) {
          box_move(grid.point(xs[k], y));
          draw_box_segment(grid.point(xs[k + 1], y));
        }
      }
    } else {
      const std::vector<float> ys = grid_positions(iydim, iypts, y_ascending, limit);
      const std::vector<float> xs = grid_positions(ixdim, 1, x_ascending, limit);
      for (const float y : ys) draw_mesh_line(grid, y, xs, false);
    }
    pen_flush();
  }
  h.update = false;
  clip_to_axis_system(1);
  if (!shield_state.surface_keeps_hidden_lines) end_hidden_lines();
}

void surmsh(const char* copt) {
  if (check_level(1, 3, "surmsh")) return;
  const int mode = keyword_index("OFF +ON  +ONLY", 3, copt ? copt : "");
  if (mode) surface_state.mesh_mode = mode - 1;
}

}  // extern "C"
