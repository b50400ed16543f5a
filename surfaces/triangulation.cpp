// Delaunay triangulation by incremental insertion (see triangulation.h)
// and the public routine triang.
#include "surfaces/triangulation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "kernel/kernel.h"
#include "surfaces/predicates.h"
#include "veltra.h"

namespace veltra {
namespace {

struct Point {
  float x, y;
};

// Corners counter-clockwise; nb[i] is the triangle across the edge
// opposite corner i, that is the edge v[i + 1] -> v[i + 2].
struct Triangle {
  int v[3];
  int nb[3];
};

constexpr int kNext[3] = {1, 2, 0};
constexpr int kPrev[3] = {2, 0, 1};

bool same_point(Point a, Point b) {
  return std::fabs(double(a.x) - b.x) < 1e-35 && std::fabs(double(a.y) - b.y) < 1e-35;
}

// One level of the Hilbert curve: for the current orientation (bit 0:
// x and y exchanged, bit 1: both reflected) and the next bits of x and y,
// the quadrant's digit along the curve and the orientation inside it.
struct HilbertStep {
  std::uint8_t digit, state;
};
constexpr std::array<HilbertStep, 16> hilbert_steps() {
  std::array<HilbertStep, 16> table{};
  for (unsigned state = 0; state < 4; ++state)
    for (unsigned bits = 0; bits < 4; ++bits) {
      unsigned rx = bits >> 1, ry = bits & 1;
      if (state & 1) std::swap(rx, ry);
      if (state & 2) rx ^= 1, ry ^= 1;
      const unsigned next = ry ? state : state ^ 1 ^ (rx << 1);
      table[state * 4 + bits] = {std::uint8_t((3 * rx) ^ ry), std::uint8_t(next)};
    }
  return table;
}
constexpr std::array<HilbertStep, 16> kHilbertSteps = hilbert_steps();

// Index along a Hilbert curve over a 2^bits x 2^bits grid.
std::uint64_t hilbert_index(std::uint32_t x, std::uint32_t y, int bits) {
  std::uint64_t d = 0;
  unsigned state = 0;
  for (int level = bits - 1; level >= 0; --level) {
    const unsigned quadrant = ((x >> level) & 1) << 1 | ((y >> level) & 1);
    const HilbertStep step = kHilbertSteps[state * 4 + quadrant];
    d = d << 2 | step.digit;
    state = step.state;
  }
  return d;
}

// Sorts the keys by their bits from `low` to `high`, in passes of at most
// 15 bits; equal keys keep their order.
void radix_sort(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& spare, int low, int high) {
  const int passes = (high - low + 14) / 15;
  const int digit = (high - low + passes - 1) / passes;
  std::vector<std::uint32_t> count(std::size_t(1) << digit);
  for (int shift = low; shift < high; shift += digit) {
    std::fill(count.begin(), count.end(), 0u);
    const std::uint64_t mask = (std::uint64_t(1) << digit) - 1;
    for (std::uint64_t k : keys) ++count[(k >> shift) & mask];
    std::uint32_t at = 0;
    for (std::uint32_t& c : count) {
      const std::uint32_t here = c;
      c = at;
      at += here;
    }
    for (std::uint64_t k : keys) spare[count[(k >> shift) & mask]++] = k;
    keys.swap(spare);
  }
}

// The insertion order of the points named in `index`: each point joins
// one of a few rounds (the last holds about half of them, the one before
// a quarter, ...) at random, and each round runs along a Hilbert curve
// over the bounding box. Returns the point numbers in that order.
std::vector<int> insertion_order(const std::vector<Point>& pts, const std::vector<int>& index) {
  const std::size_t m = index.size();
  double xmin = pts[index[0]].x, xmax = xmin, ymin = pts[index[0]].y, ymax = ymin;
  for (int i : index) {
    xmin = std::min(xmin, double(pts[i].x)), xmax = std::max(xmax, double(pts[i].x));
    ymin = std::min(ymin, double(pts[i].y)), ymax = std::max(ymax, double(pts[i].y));
  }
  const int index_bits = std::max(1, int(std::bit_width(m)));
  constexpr int kRoundBits = 5;
  const int bits = std::min(16, (64 - kRoundBits - index_bits) / 2);
  const double cells = double((1u << bits) - 1);
  const double sx = xmax > xmin ? cells / (xmax - xmin) : 0, sy = ymax > ymin ? cells / (ymax - ymin) : 0;
  int rounds = 1;
  while (rounds < 31 && (m >> (rounds + 6)) > 0) ++rounds;  // first round of about 100 points
  std::vector<std::uint64_t> keys(m), spare(m);
  std::uint64_t random = 0x9e3779b97f4a7c15ull;
  for (std::size_t k = 0; k < m; ++k) {
    const Point p = pts[index[k]];
    random ^= random << 13, random ^= random >> 7, random ^= random << 17;
    const int later = std::min(std::countr_one(random), rounds - 1);
    const auto qx = std::uint32_t((p.x - xmin) * sx), qy = std::uint32_t((p.y - ymin) * sy);
    const std::uint64_t key = (std::uint64_t(rounds - 1 - later) << (2 * bits)) | hilbert_index(qx, qy, bits);
    keys[k] = (key << index_bits) | k;
  }
  radix_sort(keys, spare, index_bits, index_bits + 2 * bits + kRoundBits);
  std::vector<int> order(m);
  const std::uint64_t mask = (std::uint64_t(1) << index_bits) - 1;
  for (std::size_t k = 0; k < m; ++k) order[k] = index[keys[k] & mask];
  return order;
}

// The triangulation under construction. Vertex number `ghost_` is the
// vertex at infinity: a ghost triangle (a, b, ghost) lies outside the hull
// edge a -> b, whose outside is on its left.
class Builder {
 public:
  Builder(const std::vector<Point>& pts, int vertex_count)
      : p_(pts), ghost_(vertex_count), star_(std::size_t(vertex_count) + 1) {
    const std::size_t slots = 2 * std::size_t(vertex_count) + 2;
    tri_.reserve(slots);
    mark_.reserve(slots);
  }

  // Starts with the triangle a, b, c (not collinear) and its three ghosts.
  void start(int a, int b, int c) {
    if (orient(a, b, c) < 0) std::swap(b, c);
    tri_.push_back({{a, b, c}, {-1, -1, -1}});
    mark_.push_back(0);
    boundary_.clear();
    for (int i = 0; i < 3; ++i)
      boundary_.push_back({tri_[0].v[kPrev[i]], tri_[0].v[kNext[i]], 0, i});
    cavity_.clear();
    fill_star(ghost_);
  }

  // Inserts point q; false when it duplicates a vertex.
  bool insert(int q) {
    const int t = locate(q);
    for (int v : tri_[t].v)
      if (v != ghost_ && same_point(p_[v], p_[q])) return false;
    dig_cavity(t, q);
    fill_star(q);
    return true;
  }

  // Writes the real triangles with the points' own numbers; their count.
  int write(const std::vector<int>& number, int* c1, int* c2, int* c3) const {
    int count = 0;
    for (const Triangle& t : tri_) {
      if (is_ghost(t)) continue;
      c1[count] = number[t.v[0]], c2[count] = number[t.v[1]], c3[count] = number[t.v[2]];
      ++count;
    }
    return count;
  }

 private:
  struct Edge {
    int a, b;     // the cavity's boundary edge a -> b, the cavity on its left
    int outside;  // the triangle beyond it
    int back;     // the corner of `outside` opposite the edge
  };

  bool is_ghost(const Triangle& t) const { return t.v[0] == ghost_ || t.v[1] == ghost_ || t.v[2] == ghost_; }

  double orient(int a, int b, int c) const {
    return geometry::orient2d(p_[a].x, p_[a].y, p_[b].x, p_[b].y, p_[c].x, p_[c].y);
  }

  // Whether q lies strictly inside the circumcircle of triangle t; for a
  // ghost triangle, strictly outside its hull edge or inside the edge.
  bool conflict(int t, int q) const {
    const Triangle& T = tri_[t];
    for (int k = 0; k < 3; ++k)
      if (T.v[k] == ghost_) {
        const Point a = p_[T.v[kNext[k]]], b = p_[T.v[kPrev[k]]], p = p_[q];
        const double o = geometry::orient2d(a.x, a.y, b.x, b.y, p.x, p.y);
        if (o != 0) return o > 0;
        if (a.x != b.x) return (p.x > a.x) == (p.x < b.x) && p.x != a.x && p.x != b.x;
        return (p.y > a.y) == (p.y < b.y) && p.y != a.y && p.y != b.y;
      }
    const Point a = p_[T.v[0]], b = p_[T.v[1]], c = p_[T.v[2]], p = p_[q];
    return geometry::incircle(a.x, a.y, b.x, b.y, c.x, c.y, p.x, p.y) > 0;
  }

  // Walks from the last new triangle towards q, leaving each triangle by
  // an edge that has q strictly beyond it (in a random order of the
  // edges, which always ends). Returns a triangle holding q in its closure
  // or a ghost triangle that conflicts with q.
  int locate(int q) {
    int t = last_, from = -1;
    const std::size_t limit = 64 + 4 * tri_.size();
    for (std::size_t step = 0; step < limit; ++step) {
      const Triangle& T = tri_[t];
      if (is_ghost(T)) return t;
      random_ = random_ * 1664525u + 1013904223u;
      const int r = int((std::uint64_t(random_) * 3) >> 32);
      int next = -1;
      for (int k = 0; k < 3 && next < 0; ++k) {
        const int i = (r + k) % 3;
        if (T.nb[i] != from && orient(T.v[kNext[i]], T.v[kPrev[i]], q) < 0) next = T.nb[i];
      }
      if (next < 0) return t;
      from = t, t = next;
    }
    return locate_by_search(q);
  }

  // The slow and sure way, for a walk that took too long.
  int locate_by_search(int q) const {
    for (std::size_t t = 0; t < tri_.size(); ++t) {
      const Triangle& T = tri_[t];
      if (is_ghost(T)) {
        if (conflict(int(t), q)) return int(t);
        continue;
      }
      if (orient(T.v[0], T.v[1], q) >= 0 && orient(T.v[1], T.v[2], q) >= 0 && orient(T.v[2], T.v[0], q) >= 0)
        return int(t);
    }
    return last_;
  }

  // Collects the triangles whose circumcircle holds q, starting at t, and
  // the edges around them.
  void dig_cavity(int t, int q) {
    ++stamp_;
    cavity_.clear();
    boundary_.clear();
    mark_[t] = stamp_;
    cavity_.push_back(t);
    for (std::size_t k = 0; k < cavity_.size(); ++k) {
      const int c = cavity_[k];
      for (int i = 0; i < 3; ++i) {
        const int u = tri_[c].nb[i];
        if (mark_[u] == stamp_) continue;
        if (conflict(u, q)) {
          mark_[u] = stamp_;
          cavity_.push_back(u);
          continue;
        }
        const int a = tri_[c].v[kNext[i]], b = tri_[c].v[kPrev[i]];
        const Triangle& U = tri_[u];
        const int back = U.v[0] != a && U.v[0] != b ? 0 : U.v[1] != a && U.v[1] != b ? 1 : 2;
        boundary_.push_back({a, b, u, back});
      }
    }
  }

  // Replaces the cavity by the triangles joining apex to each boundary
  // edge, reusing the cavity's slots.
  void fill_star(int apex) {
    for (std::size_t j = 0; j < boundary_.size(); ++j) {
      const Edge& e = boundary_[j];
      int slot;
      if (j < cavity_.size()) {
        slot = cavity_[j];
      } else {
        slot = int(tri_.size());
        tri_.push_back({});
        mark_.push_back(0);
      }
      tri_[slot] = {{e.a, e.b, apex}, {-1, -1, e.outside}};
      tri_[e.outside].nb[e.back] = slot;
      star_[e.a] = slot;
    }
    for (std::size_t j = 0; j < boundary_.size(); ++j) {
      const int slot = j < cavity_.size() ? cavity_[j] : int(tri_.size() - (boundary_.size() - j));
      Triangle& T = tri_[slot];
      const int next = star_[T.v[1]];
      T.nb[0] = next;
      tri_[next].nb[1] = slot;
      if (T.v[0] != ghost_ && T.v[1] != ghost_ && T.v[2] != ghost_) last_ = slot;
    }
  }

  const std::vector<Point>& p_;
  const int ghost_;
  std::vector<Triangle> tri_;
  std::vector<int> mark_;     // stamp_ of the last cavity a triangle was in
  std::vector<int> star_;     // the new triangle starting at each vertex
  std::vector<int> cavity_;
  std::vector<Edge> boundary_;
  int stamp_ = 0, last_ = 0;
  std::uint32_t random_ = 12345;
};

// The corners of the first triangle: point 0, the next point apart from
// it (`second`) and the next one off their line (`third`). False when there
// is none; `second` is then past the end when all points are the same.
bool first_triangle(const std::vector<Point>& p, int& second, int& third) {
  const int m = int(p.size());
  second = 1;
  while (second < m && same_point(p[0], p[second])) ++second;
  for (third = second + 1; third < m; ++third)
    if (geometry::orient2d(p[0].x, p[0].y, p[second].x, p[second].y, p[third].x, p[third].y) != 0) return true;
  return false;
}

}  // namespace

TriangulationReport delaunay_triangulate(const float* x, const float* y, int n, int* c1, int* c2,
                                         int* c3) {
  TriangulationReport report;
  try {
    std::vector<Point> pts(std::size_t(std::max(n, 0)));
    std::vector<int> finite;
    finite.reserve(pts.size());
    for (int i = 0; i < n; ++i) {
      pts[i] = {x[i], y[i]};
      if (std::isfinite(x[i]) && std::isfinite(y[i]))
        finite.push_back(i);
      else
        ++report.not_finite;
    }
    if (finite.empty()) {
      report.outcome = TriangulationOutcome::Coincident;
      return report;
    }
    // Vertices are numbered in insertion order, so that neighbours in the
    // walk are neighbours in memory.
    const std::vector<int> order = insertion_order(pts, finite);
    finite = {};
    const int m = int(order.size());
    std::vector<Point> sorted(order.size());
    for (int k = 0; k < m; ++k) sorted[k] = pts[order[k]];
    pts = {};
    int second, third;
    if (!first_triangle(sorted, second, third)) {
      report.outcome = second >= m ? TriangulationOutcome::Coincident : TriangulationOutcome::Collinear;
      report.duplicates = std::min(second, m) - 1;
      return report;
    }
    Builder builder(sorted, m);
    builder.start(0, second, third);
    for (int k = 1; k < m; ++k)
      if (k != second && k != third && !builder.insert(k)) ++report.duplicates;
    report.triangles = builder.write(order, c1, c2, c3);
  } catch (const std::bad_alloc&) {
    report = {TriangulationOutcome::NoMemory, 0, 0, 0};
  }
  return report;
}

}  // namespace veltra

using namespace veltra;

extern "C" {

int triang(const float* xray, const float* yray, int n, int* i1ray, int* i2ray, int* i3ray, int nmax) {
  if (check_level(0, 3, "triang")) return 0;
  if (n < 3 || !xray || !yray) {
    warning_int(2, n);
    return 0;
  }
  if (nmax < 2 * std::int64_t(n) + 1 || !i1ray || !i2ray || !i3ray) {
    warning_int(2, nmax);
    return 0;
  }
  const TriangulationReport report = delaunay_triangulate(xray, yray, n, i1ray, i2ray, i3ray);
  if (report.not_finite > 0) {
    set_message("Points not finite are ignored");
    warning_int(101, report.not_finite);
  }
  switch (report.outcome) {
    case TriangulationOutcome::NoMemory:
      warning(53);
      return 0;
    case TriangulationOutcome::Coincident:
      set_message("Fewer than 3 different points");
      warning(101);
      return 0;
    case TriangulationOutcome::Collinear:
      set_message("Cannot calculate circle - points are collinear");
      warning(101);
      return 0;
    case TriangulationOutcome::Done:
      break;
  }
  for (int t = 0; t < report.triangles; ++t) ++i1ray[t], ++i2ray[t], ++i3ray[t];
  return report.triangles;
}

}  // extern "C"
