// Shading patterns, the polygon and rectangle routines, and the software
// fill: hatch lines from an ordered scan-line fill.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "draw/fill.h"
#include "draw/pen.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

namespace {

// Predefined patterns 0..17 as codes 1000 a + 100 t + 10 d + cross.
const int kPatternCodes[18] = {0,     45150, 150450, 135150, 45450, 45151, 135210, 45451, 30140,
                               45211, 151,   45310,  70470,  45311, 451,   45210,  100,   550};

void set_pattern(int a, int t, int d, int cross) {
  FillSettings& f = fill_settings();
  f.angle = a, f.type = t, f.density = d, f.cross = cross != 0;
  // Only the grouped types leave lines out; no other keeps a grouping.
  f.group_draw = f.group_skip = 0;
  const bool fine = device_has(kFineHatching) && d == 0;
  switch (t) {
    case 2: f.distance = 20.0f, f.group_draw = 2, f.group_skip = int(float(d) + 0.9999f); break;
    case 3: f.distance = 15.0f, f.group_draw = 3, f.group_skip = int(float(d) + 0.9999f); break;
    case 4: f.distance = 1.0f, f.group_draw = 8, f.group_skip = int(5.0f * float(d) + 4.9999f); break;
    default: f.distance = fine ? 0.39999f : 5.0f * float(d) + 1.9999f; break;
  }
  f.pattern = 1000 * a + 100 * t + 10 * d + cross;
}

// Rotates points in place: x' = x cos b - y sin b, y' = x sin b + y cos b.
void rotate_points(float* x, float* y, int n, float s, float c) {
  for (int i = 0; i < n; ++i) {
    const float xi = x[i];
    x[i] = xi * c - y[i] * s;
    y[i] = xi * s + y[i] * c;
  }
}

// One round of hatch lines at angle b, and the grouping of scan lines.
struct HatchRound {
  float sin_b = 0, cos_b = 1;
  bool rotated = false;
  bool leaving_out = false;
  int counter = 0;
  bool have_last_y = false;
  float last_y = 0;
};

void draw_rotated_back(const HatchRound& r, const float* xp, const float* yp) {
  float x1 = xp[0], y1 = yp[0], x2 = xp[1], y2 = yp[1];
  if (r.rotated) {
    const float s = -r.sin_b, c = r.cos_b;
    const float a = x1, b = x2;
    x1 = a * c - y1 * s, y1 = a * s + y1 * c;
    x2 = b * c - y2 * s, y2 = b * s + y2 * c;
  }
  plot_move(x1, y1);
  plot_draw(x2, y2);
}

void draw_hatch_segment(const float* xp, const float* yp, void* context) {
  HatchRound& r = *static_cast<HatchRound*>(context);
  const FillSettings& f = fill_settings();
  if (f.type == 1 || f.type == 5) {
    draw_rotated_back(r, xp, yp);
    return;
  }
  const bool new_line = !r.have_last_y || yp[0] != r.last_y;
  r.have_last_y = true;
  r.last_y = yp[0];
  if (!r.leaving_out) {
    draw_rotated_back(r, xp, yp);
    if (new_line && ++r.counter == f.group_draw) r.counter = 0, r.leaving_out = true;
  } else if (new_line && ++r.counter == f.group_skip) {
    r.counter = 0, r.leaving_out = false;
  }
}

// Intersections of the scan line at y with the polygon's edges, walking the
// y-sorted vertex list (links, head in links[0]) and dropping vertices that
// can no longer contribute. Returns the count, or -1 after warning 26.
int scan_line_intersections(int n, const float* x, const float* y, float line_y, int* links,
                            float* xs, int capacity) {
  int count = 0;
  int previous = 0;
  for (int v = links[0]; v != 0 && y[v - 1] <= line_y; v = links[v]) {
    const int after = v == n ? 1 : v + 1, before = v == 1 ? n : v - 1;
    const float yv = y[v - 1], ya = y[after - 1], yb = y[before - 1];
    if ((ya <= yv && yb <= yv) || (ya <= line_y && yb <= line_y)) {
      links[previous] = links[v];  // behind the scan line for good
      continue;
    }
    previous = v;
    for (const int w : {after, before}) {
      if (y[w - 1] <= line_y) continue;
      if (count == capacity) {
        warning_int(26, count + 1);
        return -1;
      }
      xs[count++] = x[v - 1] + (x[w - 1] - x[v - 1]) * (line_y - yv) / (y[w - 1] - yv);
    }
  }
  return count;
}

// Sorted intersections into sorted, with runs of equal values reduced by
// pairs. A scan line meets a few edges: a stable insertion sort orders them
// as the linked merge sort does, without its pointer chasing.
int sorted_without_pairs(float* xs, int count, int* xs_links, float* sorted) {
  int m = count;
  if (count <= 64) {
    for (int i = 0; i < count; ++i) {
      const float key = xs[i];
      int j = i;
      for (; j > 0 && sorted[j - 1] > key; --j) sorted[j] = sorted[j - 1];
      sorted[j] = key;
    }
  } else {
    sort_linked(xs, count, xs_links);
    m = 0;
    for (int i = xs_links[0]; i != 0; i = xs_links[i]) sorted[m++] = xs[i - 1];
  }
  int kept = 0;
  for (int i = 0; i < m;) {
    int run = 1;
    while (i + run < m && sorted[i + run] == sorted[i]) ++run;
    if (run % 2) sorted[kept++] = sorted[i];
    i += run;
  }
  return kept;
}

}  // namespace

// A stable merge sort of m keys into a linked list: links[0] is the first
// element (1-based), links[i] the one after element i, 0 the end.
void sort_linked(const float* keys, int m, int* links) {
  links[0] = 0;
  if (m <= 0) return;
  for (int i = 0; i <= m; ++i) links[i] = i < m ? i + 1 : 0;
  links[m] = 0;
  // Bottom-up merging of sorted runs of doubling width.
  for (int width = 1; width < m; width *= 2) {
    int head = links[0];
    int tail = 0;  // last element of the merged list so far (0: links[0])
    while (head != 0) {
      int a = head, a_length = 0, b = head;
      for (; a_length < width && b != 0; ++a_length) b = links[b];
      int b_length = 0;
      int rest = b;
      for (; b_length < width && rest != 0; ++b_length) rest = links[rest];
      while (a_length > 0 || b_length > 0) {
        int take;
        if (b_length == 0 || (a_length > 0 && keys[a - 1] <= keys[b - 1])) {
          take = a, a = links[a], --a_length;
        } else {
          take = b, b = links[b], --b_length;
        }
        links[tail] = take;
        tail = take;
      }
      head = rest;
    }
    links[tail] = 0;
  }
}

namespace {

// One scan line's segment in pass `pass`: passes 1 to 4 draw the pass-th
// segment of every line, alternating direction; pass 5 the rest.
// Returns whether the line has segments for a later pass.
bool draw_line_segments(int pass, const float* s, int segments, float line_y, bool right_to_left,
                        SegmentFn segment, void* context) {
  const float ypair[2] = {line_y, line_y};
  if (pass <= 4) {
    if (segments < pass) return false;
    const float* p = s + 2 * (pass - 1);
    const float xpair[2] = {right_to_left ? p[1] : p[0], right_to_left ? p[0] : p[1]};
    segment(xpair, ypair, context);
    return segments > pass;
  }
  for (int j = pass - 1; j < segments; ++j) segment(s + 2 * j, ypair, context);
  return false;
}

}  // namespace

// The first pass finds every scan line's segments and keeps them, so that
// the later passes only draw; without memory for that, each pass finds
// them again.
namespace {

// The box, in the frame of the points, that holds every point of the
// clipping region (with a margin); false when a projection moves the
// points after the fill, so that no part can be left out.
bool scan_visible_box(const ScanView& view, float* xlo, float* ylo, float* xhi, float* yhi) {
  const PenState& p = pen_state();
  if (pen_stage_active(kProjectionStage)) return false;
  double x1 = p.clip_xmin, y1 = p.clip_ymin, x2 = p.clip_xmax, y2 = p.clip_ymax;
  if (pen_stage_active(kClippingStage)) {
    const double r = std::fabs(double(p.circle_r));
    x1 = std::min(x1, p.circle_x - r), x2 = std::max(x2, p.circle_x + r);
    y1 = std::min(y1, p.circle_y - r), y2 = std::max(y2, p.circle_y + r);
  }
  if (!view.offset_included) {
    x1 -= p.origin_x, x2 -= p.origin_x, y1 -= p.origin_y, y2 -= p.origin_y;
  }
  const double cx[4] = {x1, x2, x2, x1}, cy[4] = {y1, y1, y2, y2};
  double lx = 1e300, ly = 1e300, hx = -1e300, hy = -1e300;
  for (int i = 0; i < 4; ++i) {
    const double u = cx[i] * view.cos_b - cy[i] * view.sin_b;
    const double v = cx[i] * view.sin_b + cy[i] * view.cos_b;
    lx = std::min(lx, u), hx = std::max(hx, u), ly = std::min(ly, v), hy = std::max(hy, v);
  }
  constexpr double kMargin = 4;
  *xlo = float(lx - kMargin), *xhi = float(hx + kMargin);
  *ylo = float(ly - kMargin), *yhi = float(hy + kMargin);
  return true;
}

struct ClampedSegments {
  SegmentFn segment;
  void* context;
  float xlo, xhi;
};

// Hands on the part of a scan line's segment inside the visible box.
void clamped_segment(const float* xpair, const float* ypair, void* context) {
  const ClampedSegments& c = *static_cast<const ClampedSegments*>(context);
  const float lo = std::min(xpair[0], xpair[1]), hi = std::max(xpair[0], xpair[1]);
  if (hi < c.xlo || lo > c.xhi) return;
  const float xp[2] = {std::clamp(xpair[0], c.xlo, c.xhi), std::clamp(xpair[1], c.xlo, c.xhi)};
  c.segment(xp, ypair, c.context);
}

}  // namespace

void scan_fill(int n, const float* x, const float* y, float spacing, const ScanScratch& scratch,
               SegmentFn segment, void* context, const ScanView& view) {
  if (n < 3 || !(spacing > 0) || !std::isfinite(spacing)) return;
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) {
      report_bad_coordinate();
      return;
    }
  }
  int* sorted_links = scratch.vertex_links;
  int* work_links = scratch.vertex_links + (n + 1);
  sort_linked(y, n, sorted_links);
  int last = sorted_links[0];
  while (sorted_links[last] != 0) last = sorted_links[last];
  float ymin = y[sorted_links[0] - 1], ymax = y[last - 1];
  // Only the scan lines that can reach the visible region, with their ends
  // limited to it.
  ClampedSegments clamped{segment, context, -kPlotBound, kPlotBound};
  float ylo = -kPlotBound, yhi = kPlotBound;
  scan_visible_box(view, &clamped.xlo, &ylo, &clamped.xhi, &yhi);
  ymin = std::max(ymin, ylo), ymax = std::min(ymax, yhi);
  if (ymin > ymax) return;
  segment = clamped_segment, context = &clamped;
  const int first_line = int(ymin / spacing - 0.5f);
  float* xs = scratch.xs;
  float* sorted = scratch.xs + scratch.max_intersections;
  std::vector<float>& kept = fill_scratch().scan_segments;
  std::vector<int>& starts = fill_scratch().scan_line_starts;
  kept.clear();
  starts.clear();
  bool cached = true;
  for (int pass = 1;; ++pass) {
    for (int i = 0; i <= n; ++i) work_links[i] = sorted_links[i];
    const bool from_cache = pass > 1 && cached;
    bool more = false;
    bool right_to_left = true;
    for (int k = first_line, line = 0;; ++k, ++line) {
      const float line_y = spacing * float(k);
      if (!(line_y <= ymax + 0.5f * spacing)) break;
      right_to_left = !right_to_left;
      if (from_cache) {
        const int start = starts[size_t(line)], end = starts[size_t(line) + 1];
        more |= draw_line_segments(pass, kept.data() + start, (end - start) / 2, line_y,
                                   right_to_left, segment, context);
        continue;
      }
      const int count =
          scan_line_intersections(n, x, y, line_y, work_links, xs, scratch.max_intersections);
      if (count < 0) return;
      const int segments = sorted_without_pairs(xs, count, scratch.xs_links, sorted) / 2;
      if (pass == 1 && cached) {
        try {
          starts.push_back(int(kept.size()));
          kept.insert(kept.end(), sorted, sorted + 2 * segments);
        } catch (const std::bad_alloc&) {
          cached = false;
        }
      }
      more |= draw_line_segments(pass, sorted, segments, line_y, right_to_left, segment, context);
    }
    if (pass == 1 && cached) {
      try {
        starts.push_back(int(kept.size()));
      } catch (const std::bad_alloc&) {
        cached = false;
      }
    }
    if (!more || pass >= 5) return;
  }
}

int bounded_polygon(const float* x, const float* y, int n, float ox, float oy,
                    std::vector<float>* xs, std::vector<float>* ys) {
  bool all_good = true;
  for (int i = 0; i < n; ++i) all_good &= plot_point_ok(x[i] + ox, y[i] + oy);
  if (all_good) return -1;
  // Finite points in double, with the offset.
  std::vector<double> px, py, qx, qy;
  for (int i = 0; i < n; ++i) {
    if (std::isfinite(x[i]) && std::isfinite(y[i])) {
      px.push_back(double(x[i]) + ox);
      py.push_back(double(y[i]) + oy);
    } else {
      report_bad_coordinate();
    }
  }
  // Sutherland-Hodgman against the four sides of the bound's square.
  const double b = kPlotBound;
  for (int side = 0; side < 4 && !px.empty(); ++side) {
    const int axis = side % 2;
    const double sign = side < 2 ? 1.0 : -1.0;  // inside: sign * v <= b
    auto inside = [&](size_t i) { return sign * (axis ? py[i] : px[i]) <= b; };
    qx.clear(), qy.clear();
    const size_t m = px.size();
    for (size_t i = 0; i < m; ++i) {
      const size_t j = (i + 1) % m;
      const bool in_i = inside(i), in_j = inside(j);
      if (in_i) qx.push_back(px[i]), qy.push_back(py[i]);
      if (in_i != in_j) {
        const double vi = axis ? py[i] : px[i], vj = axis ? py[j] : px[j];
        const double t = (sign * b - vi) / (vj - vi);
        qx.push_back(axis ? px[i] + (px[j] - px[i]) * t : sign * b);
        qy.push_back(axis ? sign * b : py[i] + (py[j] - py[i]) * t);
      }
    }
    std::swap(px, qx), std::swap(py, qy);
  }
  xs->resize(px.size()), ys->resize(py.size());
  for (size_t i = 0; i < px.size(); ++i) {
    (*xs)[i] = bounded_plot_value(float(px[i])) - ox;
    (*ys)[i] = bounded_plot_value(float(py[i])) - oy;
  }
  return int(px.size());
}

size_t scan_scratch_bytes(int n) {
  return sizeof(int) * (2 * size_t(n + 1) + kMaxIntersections + 10 + 1) +
         sizeof(float) * 2 * kMaxIntersections;
}

ScanScratch scan_scratch_in(void* memory, int n) {
  ScanScratch s;
  s.vertex_links = static_cast<int*>(memory);
  s.xs_links = s.vertex_links + 2 * (n + 1);
  s.xs = reinterpret_cast<float*>(s.xs_links + kMaxIntersections + 10 + 1);
  s.max_intersections = kMaxIntersections;
  return s;
}

void hatch_polygon(float* x, float* y, int n, const ScanScratch& scratch) {
  FillSettings& f = fill_settings();
  const int remembered_type = line_state().line_type;
  const int hatch_type = f.type == 5 ? 6 : f.type == 6 ? 5 : f.type == 7 ? 4 : 0;
  select_line_type(hatch_type);
  int b = f.angle;
  for (int round = 1;; ++round) {
    HatchRound r;
    if (b != 0) {
      const float radians = float(b) * kFloatDegToRad;
      r.sin_b = std::sin(radians), r.cos_b = std::cos(radians), r.rotated = true;
      rotate_points(x, y, n, r.sin_b, r.cos_b);
    }
    scan_fill(n, x, y, f.distance, scratch, draw_hatch_segment, &r, {r.sin_b, r.cos_b, false});
    if (!f.cross || round == 2) break;
    if (b != 0) rotate_points(x, y, n, -r.sin_b, r.cos_b);
    b = f.angle < 90 ? f.angle + 90 : 180 - f.angle;
  }
  select_line_type(remembered_type);
}

void select_shading_pattern(int n) {
  const int code = n <= 17 ? kPatternCodes[n] : n;
  set_pattern(code / 1000, code % 1000 / 100, code % 100 / 10, code % 2);
  fill_settings().pattern = n;
}

void fill_defaults() {
  fill_settings().group_draw = fill_settings().group_skip = 0;
  set_pattern(0, 0, 0, 0);
  fill_settings().pattern = 0;
  fill_settings().outline = true;
}

namespace {

// Every digit of a pattern is checked, so each bad one is reported.
bool pattern_valid(int iang, int itype, int idens, int icross) {
  return check_range(iang, 0, 179) + check_range(icross, 0, 1) + check_range(itype, 0, 7) +
             check_range(idens, 0, 9) ==
         0;
}

}  // namespace

bool select_valid_shading_pattern(int n) {
  if (n < 0) {
    warning_int(2, n);
    return false;
  }
  const int code = n <= 17 ? kPatternCodes[n] : n;
  if (!pattern_valid(code / 1000, code % 1000 / 100, code % 100 / 10, code % 2)) return false;
  select_shading_pattern(n);
  return true;
}

void fill_area(const int* nx, const int* ny, int n) {
  if (n < 1 || !nx || !ny) {
    warning_int(2, n);
    return;
  }
  float* x = static_cast<float*>(std::malloc(sizeof(float) * 2 * size_t(n)));
  if (!x) {
    warning(53);
    return;
  }
  float* y = x + n;
  for (int i = 0; i < n; ++i) x[i] = float(nx[i]), y[i] = float(ny[i]);
  if (fill_settings().outline) {
    plot_move(x[0], y[0]);
    for (int i = 1; i < n; ++i) plot_draw(x[i], y[i]);
    plot_draw(x[0], y[0]);
  }
  if (fill_settings().type != 0) device_fill_polygon(x, y, n);
  std::free(x);
}

}  // namespace veltra

using namespace veltra;

extern "C" {

void mypat(int iang, int itype, int idens, int icross) {
  check_level(1, 3, "mypat");  // warns, and goes on
  if (pattern_valid(iang, itype, idens, icross)) set_pattern(iang, itype, idens, icross);
}

void shdpat(int n) {
  check_level(1, 3, "shdpat");  // warns, and goes on
  select_valid_shading_pattern(n);
}

void areaf(const int* nx, const int* ny, int n) {
  if (check_level(1, 3, "areaf")) return;
  fill_area(nx, ny, n);
}

void point(int nx, int ny, int nw, int nh, int ncol) {
  if (check_level(1, 3, "point")) return;
  const int remembered = colour_state().current;
  // In 64 bits, and limited to the plot bound: a rectangle near the ends
  // of int lies far off the page, never wrapped round onto it.
  using wide = long long;
  const wide x = wide(nx) + nw / 2, y = wide(ny) - nh / 2;
  const wide corners[4] = {x - nw + 1, y, x, y + nh - 1};
  int c[4];
  for (int i = 0; i < 4; ++i) {
    const wide bound = wide(kPlotBound);
    if (corners[i] < -bound || corners[i] > bound) report_bad_coordinate();
    c[i] = int(std::clamp(corners[i], -bound, bound));
  }
  device_fill_rect(c[0], c[1], c[2], c[3], ncol);
  select_colour(remembered);
}

}  // extern "C"
