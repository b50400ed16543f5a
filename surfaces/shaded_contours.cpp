// Shaded contours (conshd) and the choice of their method (shdmod).
//
// The cell method colours every grid cell exactly: a cell whose corners
// share one level class is one rectangle, a cell that one level boundary
// crosses is split along that boundary into at most two polygons per
// class (the boundary is the contour line the tracer draws through the
// cell's four centre triangles), and a cell that several boundaries cross
// is painted as sub-cells of about 5 plot units. The polygon method fills
// the closed lines of each level, one level over the other.
#include "surfaces/shaded_contours.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "charts/axes.h"
#include "charts/curve_state.h"
#include "draw/device.h"
#include "draw/draw_state.h"
#include "draw/fill.h"
#include "draw/pen.h"
#include "surfaces/colour_state.h"
#include "kernel/kernel.h"
#include "surfaces/contours.h"
#include "veltra.h"

namespace veltra {

const ContextSlot<ShadingState> shading_state_slot;

void shading_defaults() { shading_state() = ShadingState{}; }

int level_class(float z, const float* lev, int n) {
  if (!(z > lev[0])) return 0;
  if (z > lev[n - 1]) return n;
  int lo = 1, hi = n - 1;  // lev[lo - 1] < z <= lev[hi]
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (z <= lev[mid])
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

int level_colour(float zk, int k, float za, float ze) {
  const ContourState& s = contour_state();
  if (s.colour_count > 0) return k < s.colour_count ? s.colours[k] : 0;
  const ColourState& c = colour_state();
  const float lower = std::min(za, ze), upper = std::max(za, ze);
  if (zk < lower) return za < ze ? c.below : c.above;
  if (zk > upper) return za < ze ? c.above : c.below;
  // One level alone (an empty range) takes the last usable colour, as
  // the end of a range does.
  if (!(ze != za)) return c.last;
  const float per_unit = float(c.last - c.first + 1) / (ze - za);
  const float b = float(c.first) + (zk - za) * per_unit;
  // An infinite end of the range makes b infinite or not a number; it is
  // limited before it becomes an int.
  if (!(b >= float(c.first))) return c.first;
  return b < float(c.last) ? int(b) : c.last;
}

namespace {

// Whole plot units, as a rectangle fill takes them; far values stay
// far but inside int.
int plot_unit(float v) {
  const float r = std::floor(v + 0.5f);
  return int(std::clamp(r, -1.0e9f, 1.0e9f));
}

void select_fill_colour(int colour) {
  if (colour_state().current != colour) select_colour(colour);
}

// A corner or a derived point of a cell: user position and value.
struct CellPoint {
  float x, y, z;
};

// The points a split polygon is made of: the cell corners A..D in cyclic
// order from the first rise of the class, and the level crossings on the
// edges and on the diagonals to the centre Z.
enum SplitPoint { A, B, C, D, AB, AZ, AD, BC, BZ, CD, CZ, DZ, kEnd };

struct SplitCase {
  signed char low[2][9];
  signed char high[2][9];
};

// Indexed by (Z high) * 4 + (C high) * 2 + (D high). Each boundary runs
// through the centre triangles exactly where the traced contour line
// runs, so neighbouring cells meet and the bands follow the lines.
constexpr SplitCase kSplitCases[8] = {
    // Z low, C low, D low
    {{{A, AB, BZ, BC, C, D, kEnd}, {kEnd}}, {{B, AB, BZ, BC, kEnd}, {kEnd}}},
    // Z low, C low, D high: the saddle, B and D apart
    {{{A, AB, BZ, BC, C, CD, DZ, AD, kEnd}, {kEnd}},
     {{B, AB, BZ, BC, kEnd}, {D, CD, DZ, AD, kEnd}}},
    // Z low, C high, D low
    {{{A, AB, BZ, CZ, CD, D, kEnd}, {kEnd}}, {{B, AB, BZ, CZ, CD, C, kEnd}, {kEnd}}},
    // Z low, C high, D high
    {{{A, AB, BZ, CZ, DZ, AD, kEnd}, {kEnd}}, {{B, AB, BZ, CZ, DZ, AD, D, C, kEnd}, {kEnd}}},
    // Z high, C low, D low
    {{{A, AB, AZ, DZ, CZ, BC, C, D, kEnd}, {kEnd}}, {{B, AB, AZ, DZ, CZ, BC, kEnd}, {kEnd}}},
    // Z high, C low, D high: the saddle, A and C apart
    {{{A, AB, AZ, AD, kEnd}, {C, CD, CZ, BC, kEnd}},
     {{B, AB, AZ, AD, D, CD, CZ, BC, kEnd}, {kEnd}}},
    // Z high, C high, D low
    {{{A, AB, AZ, DZ, CD, D, kEnd}, {kEnd}}, {{B, AB, AZ, DZ, CD, C, kEnd}, {kEnd}}},
    // Z high, C high, D high
    {{{A, AB, AZ, AD, kEnd}, {kEnd}}, {{B, AB, AZ, AD, D, C, kEnd}, {kEnd}}},
};

class CellShader {
 public:
  CellShader(const ContourGrid& g, const float* lev, int nlev, const int* colours,
             const float* px, const float* py)
      : g_(g), lev_(lev), nlev_(nlev), colours_(colours), px_(px), py_(py) {}

  void run() {
    for (int i = 0; i + 1 < g_.nx; ++i) {
      for (int j = 0; j + 1 < g_.ny; ++j) cell(i, j);
      flush_run();
    }
  }

 private:
  float z(int i, int j) const { return g_.z[std::size_t(i) * std::size_t(g_.ny) + std::size_t(j)]; }
  int colour_of(int cls) const { return colours_[cls - 1]; }

  void cell(int i, int j) {
    const int ci[4] = {i, i + 1, i + 1, i};
    const int cj[4] = {j, j, j + 1, j + 1};
    int cls[4];
    int lo = nlev_, hi = 0;
    for (int k = 0; k < 4; ++k) {
      const float v = z(ci[k], cj[k]);
      // A value that is not a number leaves its cells unfilled: nothing
      // is known there.
      if (std::isnan(v)) return;
      cls[k] = level_class(v, lev_, nlev_);
      lo = std::min(lo, cls[k]);
      hi = std::max(hi, cls[k]);
    }
    i_ = i, j_ = j;
    rx0_ = plot_unit(px_[i]), rx1_ = plot_unit(px_[i + 1]);
    ry0_ = plot_unit(py_[j]), ry1_ = plot_unit(py_[j + 1]);
    if (lo == hi) {
      if (lo > 0) extend_run(colour_of(lo));
    } else if (hi == lo + 1) {
      split(ci, cj, cls);
    } else {
      subdivide(ci, cj);
    }
  }

  // Whole cells of one colour that follow each other along a grid column
  // are filled as one rectangle: fewer fills, and no seams between them.
  void extend_run(int colour) {
    if (run_open_ && colour == run_colour_ && ry0_ == run_y1_ && rx0_ == run_x0_ && rx1_ == run_x1_) {
      run_y1_ = ry1_;
      return;
    }
    flush_run();
    run_open_ = true;
    run_colour_ = colour;
    run_x0_ = rx0_, run_x1_ = rx1_, run_y0_ = ry0_, run_y1_ = ry1_;
  }
  void flush_run() {
    if (run_open_) fill_rect(run_x0_, run_y0_, run_x1_, run_y1_, run_colour_);
    run_open_ = false;
  }

  // The rectangle reaches from the smaller to the larger edge, so that
  // neighbouring cells tile the plane: on a device whose rectangles cover
  // the unit of their second corner, that corner is the unit before the
  // larger edge; on one whose rectangles end at the corner, the edge.
  static void fill_rect(int x0, int y0, int x1, int y1, int colour) {
    const int xa = std::min(x0, x1), xb = std::max(x0, x1);
    const int ya = std::min(y0, y1), yb = std::max(y0, y1);
    if (xb == xa || yb == ya) return;
    const int before = device_has(kRectFillToCorner) ? 0 : 1;
    device_fill_rect(xa, ya, xb - before, yb - before, colour);
  }

  // A user point to plot coordinates, the cell's edges moved onto the
  // whole units its rectangle neighbours use, so polygons and rectangles
  // meet without a crack.
  void to_plot(float ux, float uy, float* x, float* y) const {
    axis_to_plot(ux, uy, x, y);
    *x = snap(*x, px_[i_], px_[i_ + 1], rx0_, rx1_);
    *y = snap(*y, py_[j_], py_[j_ + 1], ry0_, ry1_);
  }
  static float snap(float v, float p0, float p1, int r0, int r1) {
    if (!(p1 != p0)) return float(r0);
    return float(r0) + (v - p0) * (float(r1 - r0) / (p1 - p0));
  }

  // The level crossing on P-Q: Q + h (P - Q) with h = (z(Q) - u)/(z(Q) - z(P)).
  static CellPoint crossing(const CellPoint& p, const CellPoint& q, float u) {
    if (p.z == q.z) return p;
    float h = (q.z - u) / (q.z - p.z);
    if (!(h >= 0.0f && h <= 1.0f)) h = 0.5f;  // an infinite end
    return {q.x + h * (p.x - q.x), q.y + h * (p.y - q.y), u};
  }

  void split(const int* ci, const int* cj, const int* cls) {
    int first = 0;
    while (!(cls[(first + 1) & 3] > cls[first])) ++first;
    CellPoint pt[kEnd];
    for (int k = 0; k < 4; ++k) {
      const int c = (first + k) & 3;
      pt[A + k] = {g_.x[ci[c]], g_.y[cj[c]], z(ci[c], cj[c])};
    }
    const int low_class = cls[first];
    const float u = lev_[low_class];
    const CellPoint zc = {(pt[A].x + pt[B].x + pt[C].x + pt[D].x) * 0.25f,
                          (pt[A].y + pt[B].y + pt[C].y + pt[D].y) * 0.25f,
                          (pt[A].z + pt[B].z + pt[C].z + pt[D].z) / 4.0f};
    pt[AB] = crossing(pt[A], pt[B], u);
    pt[AZ] = crossing(pt[A], zc, u);
    pt[AD] = crossing(pt[A], pt[D], u);
    pt[BC] = crossing(pt[B], pt[C], u);
    pt[BZ] = crossing(pt[B], zc, u);
    pt[CD] = crossing(pt[C], pt[D], u);
    pt[CZ] = crossing(pt[C], zc, u);
    pt[DZ] = crossing(pt[D], zc, u);
    const bool high_z = zc.z > u, high_c = pt[C].z > u, high_d = pt[D].z > u;
    const SplitCase& sc = kSplitCases[(high_z ? 4 : 0) + (high_c ? 2 : 0) + (high_d ? 1 : 0)];
    if (low_class > 0)
      for (const auto& poly : sc.low) polygon(poly, pt, colour_of(low_class));
    for (const auto& poly : sc.high) polygon(poly, pt, colour_of(low_class + 1));
  }

  void polygon(const signed char* codes, const CellPoint* pt, int colour) const {
    float x[8], y[8];
    int n = 0;
    for (; n < 8 && codes[n] != kEnd; ++n) to_plot(pt[codes[n]].x, pt[codes[n]].y, &x[n], &y[n]);
    if (n < 3) return;
    select_fill_colour(colour);
    device_fill_polygon(x, y, n);
  }

  // Sub-cells of about 5 plot units, each in the class of the bilinear
  // value at its centre. A cell larger than the page is cut into at most
  // kMaxParts parts a side, so the time stays bounded.
  void subdivide(const int* ci, const int* cj) {
    constexpr int kMaxParts = 1000;
    const int n = std::clamp(std::abs(rx1_ - rx0_) / 5, 1, kMaxParts);
    const int m = std::clamp(std::abs(ry1_ - ry0_) / 5, 1, kMaxParts);
    const float z0 = z(ci[0], cj[0]), z1 = z(ci[1], cj[1]), z2 = z(ci[2], cj[2]),
                z3 = z(ci[3], cj[3]);
    const float x0 = g_.x[ci[0]], x1 = g_.x[ci[1]];
    const float y0 = g_.y[cj[0]], y1 = g_.y[cj[2]];
    // The plot edge of part p of n along one side: the cell's own edges
    // at both ends, the user coordinates cut into equal parts between.
    auto edge_x = [&](int p) {
      if (p == 0) return rx0_;
      if (p == n) return rx1_;
      return plot_unit(float(user_to_plot_x_exact(x0 + (x1 - x0) * float(p) / float(n))));
    };
    auto edge_y = [&](int q) {
      if (q == 0) return ry0_;
      if (q == m) return ry1_;
      return plot_unit(float(user_to_plot_y_exact(y0 + (y1 - y0) * float(q) / float(m))));
    };
    int xa = edge_x(0);
    for (int p = 0; p < n; ++p) {
      const int xb = edge_x(p + 1);
      const float s = (float(p) + 0.5f) / float(n);
      int ya = edge_y(0);
      for (int q = 0; q < m; ++q) {
        const int yb = edge_y(q + 1);
        const float t = (float(q) + 0.5f) / float(m);
        const float v = (1 - s) * (1 - t) * z0 + s * (1 - t) * z1 + s * t * z2 + (1 - s) * t * z3;
        const int cls = level_class(v, lev_, nlev_);
        if (cls > 0) fill_rect(xa, ya, xb, yb, colour_of(cls));
        ya = yb;
      }
      xa = xb;
    }
  }

  float user_to_plot_x_exact(float ux) const {
    float x = 0, y = 0;
    axis_to_plot(ux, g_.y[j_], &x, &y);
    return x;
  }
  float user_to_plot_y_exact(float uy) const {
    float x = 0, y = 0;
    axis_to_plot(g_.x[i_], uy, &x, &y);
    return y;
  }

  const ContourGrid& g_;
  const float* lev_;
  int nlev_;
  const int* colours_;
  const float* px_;
  const float* py_;
  int i_ = 0, j_ = 0;
  int rx0_ = 0, rx1_ = 0, ry0_ = 0, ry1_ = 0;
  // The run of whole cells waiting to be filled.
  bool run_open_ = false;
  int run_colour_ = 0, run_x0_ = 0, run_x1_ = 0, run_y0_ = 0, run_y1_ = 0;
};

// The cell method with its scratch: the colours of the levels and the
// plot coordinates of the grid columns and rows, in one block.
void shade_cells(const ContourGrid& g, const float* lev, int nlev, const int* colours) {
  auto* memory =
      static_cast<float*>(std::malloc((std::size_t(g.nx) + std::size_t(g.ny)) * sizeof(float)));
  if (!memory) {
    warning(53);
    return;
  }
  float* px = memory;
  float* py = memory + g.nx;
  for (int i = 0; i < g.nx; ++i) {
    float y = 0;
    axis_to_plot(g.x[i], g.y[0], &px[i], &y);
  }
  for (int j = 0; j < g.ny; ++j) {
    float x = 0;
    axis_to_plot(g.x[0], g.y[j], &x, &py[j]);
  }
  CellShader(g, lev, nlev, colours, px, py).run();
  std::free(memory);
}

void fill_closed_line(const float* x, const float* y, int n, void*) {
  if (const AxisTransform* t = axes_state().transform) return t->fill(x, y, n);
  device_fill_polygon(x, y, n);
}

void shade_polygons(const ContourGrid& g, const float* lev, int nlev, const int* colours) {
  ContourPolygonCollector collector(fill_closed_line, nullptr);
  for (int k = 0; k < nlev && !collector.failed(); ++k) {
    select_fill_colour(colours[k]);
    trace_contour_level(g, lev[k], collector);
  }
}

}  // namespace

}  // namespace veltra

using namespace veltra;

extern "C" {

void conshd(const float* xray, int nx, const float* yray, int ny, const float* zmat,
            const float* zlev, int nlev) {
  if (check_level(2, 3, "conshd")) return;
  if (nx < 1 || ny < 1 || nlev < 1 || !xray || !yray || !zmat || !zlev) {
    warning_int(2, nlev < 1 ? nlev : (nx < 1 ? nx : ny));
    return;
  }
  if (contour_state().colour_count > 0 && contour_state().colour_count < nlev) {
    set_message("More contour levels as defined colours");
    warning(101);
  }
  if (check_log_positive(xray, nx, 0) || check_log_positive(yray, ny, 1)) return;
  float za = zlev[0], ze = zlev[0];
  for (int k = 1; k < nlev; ++k) za = std::min(za, zlev[k]), ze = std::max(ze, zlev[k]);
  // A fixed range from zscale colours the levels instead of their own span,
  // so that several plots share one colour scale.
  if (colour_plot_state().fixed_range) za = colour_plot_state().fixed_min, ze = colour_plot_state().fixed_max;
  // Cells are rectangles of the linear axes; under an axis transform the
  // grid is curved, and the traced polygons follow it.
  const bool cells = shading_state().contour_method == kShadeCells && !axes_state().transform;
  // A level that is not a number is in no order, and neither method can
  // trace or colour it; the cells also need the levels strictly rising,
  // while the polygon method fills them in the order given.
  bool ordered = true;
  for (int k = 0; k < nlev; ++k) ordered = ordered && !std::isnan(zlev[k]);
  if (cells)
    for (int k = 0; k + 1 < nlev; ++k) ordered = ordered && zlev[k] < zlev[k + 1];
  if (!ordered) {
    set_message("Levels must be in increasing order");
    warning(101);
    return;
  }
  int* colours = static_cast<int*>(std::malloc(std::size_t(nlev) * sizeof(int)));
  if (!colours) {
    warning(53);
    return;
  }
  for (int k = 0; k < nlev; ++k) colours[k] = level_colour(zlev[k], k, za, ze);

  const int saved_colour = colour_state().current;
  const FillSettingsScope kept_fill;
  pen_flush();
  select_shading_pattern(16);
  CurveState& c = curve_state();
  c.area_entries = true;
  for (int k = 0; k < nlev; ++k) {
    select_fill_colour(colours[k]);
    record_curve_attributes(k + 1);
  }
  clip_to_axis_system(0);
  const ContourGrid grid{xray, nx, yray, ny, zmat};
  if (nx >= 2 && ny >= 2) {
    if (cells)
      shade_cells(grid, zlev, nlev, colours);
    else
      shade_polygons(grid, zlev, nlev, colours);
  }
  pen_flush();
  clip_to_axis_system(1);
  std::free(colours);
  select_fill_colour(saved_colour);
}

void shdmod(const char* copt, const char* ctype) {
  if (check_level(1, 3, "shdmod")) return;
  const int type = keyword_index("SURF+CONT", 2, ctype);
  if (type == 2) {
    const int method = keyword_index("CELL+POLY", 2, copt);
    if (method) shading_state().contour_method = method - 1;
  } else if (type == 1) {
    const int mode = keyword_index("FLAT+SMOO", 2, copt);
    if (mode) shading_state().surface_shading = mode - 1;
  }
}

}  // extern "C"
