// Delaunay triangulation: the results of small point sets and the refused
// arguments, and whole triangulations of grids, lattice discs and random
// points checked by an independent routine in exact integer arithmetic.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <unordered_map>

#include "fixture.h"
#include "surfaces/predicates.h"

namespace veltra::test {
namespace {

using i128 = __int128;

struct IntPoint {
  std::int64_t x, y;
  auto operator<=>(const IntPoint&) const = default;
};

i128 orient(IntPoint a, IntPoint b, IntPoint c) {
  return i128(a.x - c.x) * (b.y - c.y) - i128(a.y - c.y) * (b.x - c.x);
}

// > 0 when d is inside the circle through the counter-clockwise a, b, c.
// Exact for coordinates below 2^25.
i128 incircle(IntPoint a, IntPoint b, IntPoint c, IntPoint d) {
  const i128 adx = a.x - d.x, ady = a.y - d.y, bdx = b.x - d.x, bdy = b.y - d.y;
  const i128 cdx = c.x - d.x, cdy = c.y - d.y;
  return (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) +
         (bdx * bdx + bdy * bdy) * (cdx * ady - adx * cdy) +
         (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
}

// Twice the area of the convex hull (monotone chain).
i128 twice_hull_area(std::vector<IntPoint> p) {
  std::sort(p.begin(), p.end());
  p.erase(std::unique(p.begin(), p.end()), p.end());
  if (p.size() < 3) return 0;
  std::vector<IntPoint> hull(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && orient(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && orient(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  i128 area = 0;
  for (std::size_t i = 0; i + 1 < k; ++i) area += i128(hull[i].x) * hull[i + 1].y - i128(hull[i + 1].x) * hull[i].y;
  return area;
}

// Everything wrong with the triangles i1..i3 (1-based) of the points p,
// found without the library's code: corners counter-clockwise and never
// collinear, each directed edge used once, every edge locally Delaunay
// (the far corner of the neighbour not strictly inside the circle), every
// different point used, the hull covered (areas add up to the hull's)
// and Euler's formula for a disc with its boundary edges.
std::string triangulation_faults(const std::vector<IntPoint>& p, const std::vector<int>& i1,
                                 const std::vector<int>& i2, const std::vector<int>& i3, int nt) {
  std::unordered_map<std::uint64_t, std::pair<int, int>> edges;  // (a, b) -> triangle, far corner
  auto key = [](int a, int b) { return std::uint64_t(std::uint32_t(a)) << 32 | std::uint32_t(b); };
  std::set<IntPoint> used;
  i128 area = 0;
  for (int t = 0; t < nt; ++t) {
    const int v[3] = {i1[t] - 1, i2[t] - 1, i3[t] - 1};
    for (int c : v)
      if (c < 0 || c >= int(p.size())) return "triangle " + std::to_string(t) + " has a bad corner";
    const i128 o = orient(p[v[0]], p[v[1]], p[v[2]]);
    if (o <= 0) return "triangle " + std::to_string(t) + (o == 0 ? " is degenerate" : " is clockwise");
    area += o;
    for (int k = 0; k < 3; ++k) {
      used.insert(p[v[k]]);
      if (!edges.emplace(key(v[k], v[(k + 1) % 3]), std::pair{t, v[(k + 2) % 3]}).second)
        return "edge used twice in one direction";
    }
  }
  int boundary = 0;
  for (const auto& [k, tf] : edges) {
    const int a = int(k >> 32), b = int(k & 0xffffffffu);
    const auto twin = edges.find(key(b, a));
    if (twin == edges.end()) {
      ++boundary;
      continue;
    }
    if (incircle(p[a], p[b], p[tf.second], p[twin->second.second]) > 0)
      return "edge " + std::to_string(a) + "-" + std::to_string(b) + " is not Delaunay";
  }
  if (used.size() != std::set<IntPoint>(p.begin(), p.end()).size()) return "points left out";
  if (area != twice_hull_area(p)) return "the triangles do not cover the hull exactly";
  if (nt != 2 * int(used.size()) - 2 - boundary) return "Euler's formula fails";
  return "";
}

class TriangulationTest : public VeltraTest {
 protected:
  // Triangulates the integer points times 2^scale; the faults found.
  std::string check(const std::vector<IntPoint>& p, int scale = 0, int* count = nullptr) {
    std::vector<float> x(p.size()), y(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
      x[i] = std::ldexp(float(p[i].x), scale);
      y[i] = std::ldexp(float(p[i].y), scale);
    }
    const int n = int(p.size()), nmax = 2 * n + 1;
    std::vector<int> i1(nmax), i2(nmax), i3(nmax);
    const int nt = triang(x.data(), y.data(), n, i1.data(), i2.data(), i3.data(), nmax);
    if (count) *count = nt;
    return triangulation_faults(p, i1, i2, i3, nt);
  }
  // The result and the warnings of triang on the float points.
  std::pair<int, std::string> run(std::vector<float> x, std::vector<float> y, int nmax = -1) {
    const int n = int(x.size());
    if (nmax < 0) nmax = 2 * n + 1;
    i1_.assign(std::max(nmax, 1), 0), i2_ = i1_, i3_ = i1_;
    int nt = 0;
    const std::string out =
        stdout_of([&] { nt = triang(x.data(), y.data(), n, i1_.data(), i2_.data(), i3_.data(), nmax); });
    return {nt, out};
  }
  std::vector<int> i1_, i2_, i3_;
};

std::vector<IntPoint> random_points(int n, std::uint64_t seed, int bits = 24) {
  std::vector<IntPoint> p(n);
  for (IntPoint& q : p) {
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    q = {std::int64_t(seed >> (64 - bits)), std::int64_t((seed >> 8) & ((1u << bits) - 1))};
  }
  return p;
}

std::vector<IntPoint> grid(int nx, int ny) {
  std::vector<IntPoint> p;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) p.push_back({i, j});
  return p;
}

TEST_F(TriangulationTest, SmallSetsGiveTheirTriangles) {
  struct Case {
    const char* what;
    std::vector<float> x, y;
    int triangles;
  } cases[] = {
      {"three points", {0, 1, 0}, {0, 0, 1}, 1},
      {"four points in convex position", {0, 2, 2, 0}, {0, 0, 1, 1.5f}, 2},
      {"a square (cocircular)", {0, 1, 1, 0}, {0, 0, 1, 1}, 2},
      {"a point inside a triangle", {0, 4, 0, 1}, {0, 0, 4, 1}, 3},
      {"duplicates ignored", {0, 2, 2, 0, 2, 0, 0}, {0, 0, 1, 1.5f, 0, 0, 1.5f}, 2},
      {"a point on the hull edge", {0, 2, 1, 1}, {0, 0, 0, 1}, 2},
      {"collinear but one", {0, 1, 2, 3, 4, 2}, {0, 0, 0, 0, 0, 1}, 4},
      {"five points on a circle", {1, 0, -1, 0, 0.6f}, {0, 1, 0, -1, -0.8f}, 3},
  };
  for (const Case& c : cases) {
    const auto [nt, out] = run(c.x, c.y);
    EXPECT_EQ(nt, c.triangles) << c.what;
    EXPECT_EQ(out, "") << c.what;
    for (int t = 0; t < nt; ++t) {
      const int a = i1_[t] - 1, b = i2_[t] - 1, d = i3_[t] - 1;
      EXPECT_GT(geometry::orient2d(c.x[a], c.y[a], c.x[b], c.y[b], c.x[d], c.y[d]), 0) << c.what;
    }
  }
  // The single triangle names the points 1, 2, 3 counter-clockwise.
  run({0, 1, 0}, {0, 0, 1});
  std::vector<int> corners = {i1_[0], i2_[0], i3_[0]};
  std::rotate(corners.begin(), std::min_element(corners.begin(), corners.end()), corners.end());
  EXPECT_EQ(corners, (std::vector<int>{1, 2, 3}));
}

TEST_F(TriangulationTest, RefusedAndDegenerateInput) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = INFINITY;
  struct Case {
    const char* what;
    std::vector<float> x, y;
    int nmax;  // -1: 2n + 1
    int triangles;
    std::string warning;
  } cases[] = {
      {"nmax = 2n", {0, 1, 0}, {0, 0, 1}, 6, 0, "Warning   2: Incorrect parameter in triang!   (   6)"},
      {"two points", {0, 1}, {0, 0}, -1, 0, "Warning   2: Incorrect parameter in triang!   (   2)"},
      {"no points", {}, {}, -1, 0, "Warning   2: Incorrect parameter in triang!   (   0)"},
      {"collinear", {0, 1, 2, 3}, {0, 1, 2, 3}, -1, 0,
       "Warning 101: Cannot calculate circle - points are collinear in triang!"},
      {"all the same", {5, 5, 5, 5}, {1, 1, 1, 1}, -1, 0, "Warning 101: Fewer than 3 different points in triang!"},
      {"within 1e-35 of each other", {0, 1e-36f, 0}, {0, 0, 1e-36f}, -1, 0,
       "Warning 101: Fewer than 3 different points in triang!"},
      {"not finite left out", {0, nan, 1, inf, 0}, {0, 0, 0, 1, 1}, -1, 1,
       "Warning 101: Points not finite are ignored in triang!   (   2)"},
      {"huge", {-3e38f, 3e38f, 0, 1}, {-3e38f, -3e38f, 3e38f, 1}, -1, 3, ""},
      {"tiny", {0, 1e-30f, 0, 2e-31f}, {0, 0, 1e-30f, 2e-31f}, -1, 3, ""},
      {"huge and tiny together", {-1e30f, 1e30f, 0, 0, 1e-30f, 0}, {-1e30f, -1e30f, 1e30f, 0, 0, 1e-30f}, -1, 7, ""},
  };
  for (const Case& c : cases) {
    const auto [nt, out] = run(c.x, c.y, c.nmax);
    EXPECT_EQ(nt, c.triangles) << c.what;
    if (c.warning.empty()) {
      EXPECT_EQ(out, "") << c.what;
    } else {
      EXPECT_NE(out.find(c.warning), std::string::npos) << c.what << ": " << out;
    }
  }
  // Missing arrays are refused too.
  int i[7];
  float x[3] = {0, 1, 0};
  EXPECT_NE(stdout_of([&] { EXPECT_EQ(triang(x, nullptr, 3, i, i, i, 7), 0); }), "");
  EXPECT_NE(stdout_of([&] { EXPECT_EQ(triang(x, x, 3, nullptr, i, i, 7), 0); }), "");
}

TEST_F(TriangulationTest, ExactPredicatesDecideNearlyDegenerateCases) {
  // Points a float step off a line or a circle, and exactly on them.
  const float e = std::nextafter(1.0f, 2.0f) - 1.0f;
  EXPECT_GT(geometry::orient2d(0, 0, 1, 1, 0.5f, 0.5f + e / 2), 0);
  EXPECT_LT(geometry::orient2d(0, 0, 1, 1, 0.5f, 0.5f - e / 2), 0);
  EXPECT_EQ(geometry::orient2d(0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f), 0);
  EXPECT_EQ(geometry::orient2d(1e38f, 1e38f, -1e38f, -1e38f, 3e-39f, 3e-39f), 0);
  EXPECT_LT(geometry::orient2d(1e38f, 1e38f, -1e38f, -1e38f, 0, 1e-45f), 0);
  EXPECT_EQ(geometry::incircle(1, 0, 0, 1, -1, 0, 0, -1), 0);
  EXPECT_GT(geometry::incircle(1, 0, 0, 1, -1, 0, 0, -1 + e), 0);
  EXPECT_LT(geometry::incircle(1, 0, 0, 1, -1, 0, 0, -1 - e), 0);
  EXPECT_LT(geometry::incircle(1e30f, 0, 0, 1e30f, -1e30f, 0, 1e-30f, -1e30f), 0);  // a hair outside
  // The exact stage agrees with integer arithmetic on random near-cocircular points.
  for (const IntPoint& q : random_points(2000, 99, 12)) {
    const IntPoint a{0, 5000}, b{-3000, -4000}, c{4000, -3000}, d{q.x - 2048 + 5000, q.y - 2048};
    const i128 want = incircle(a, b, c, d);
    const double got = geometry::incircle_exact(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y);
    EXPECT_EQ(got > 0, want > 0);
    EXPECT_EQ(got < 0, want < 0);
  }
}

TEST_F(TriangulationTest, StructuredSetsTriangulateCompletely) {
  std::vector<IntPoint> disc;  // lattice points of a disc: many on one circle
  for (int i = -40; i <= 40; ++i)
    for (int j = -40; j <= 40; ++j)
      if (i * i + j * j <= 1600) disc.push_back({i, j});
  std::vector<IntPoint> lines;  // two long lines and one point between
  for (int i = 0; i < 500; ++i) lines.push_back({i, 0}), lines.push_back({i, 7});
  lines.push_back({250, 3});
  std::vector<IntPoint> repeated = grid(30, 30);  // a grid given three times
  const auto copy = repeated;
  repeated.insert(repeated.end(), copy.begin(), copy.end());
  repeated.insert(repeated.end(), copy.rbegin(), copy.rend());
  std::vector<IntPoint> wide = grid(128, 128);  // products that double precision rounds
  for (IntPoint& q : wide) q = {q.x * 131071, q.y * 131069};
  std::vector<IntPoint> round;  // rounded to the integers next to a large circle
  for (int k = 0; k < 3000; ++k)
    round.push_back({std::llround(4194304 * std::cos(k * 0.0020943951)), std::llround(4194304 * std::sin(k * 0.0020943951))});
  round.push_back({0, 0});
  std::vector<IntPoint> circle;  // points on a circle, exactly (Pythagorean)
  for (auto [a, b] : std::vector<std::pair<int, int>>{{0, 65}, {16, 63}, {25, 60}, {33, 56}, {39, 52}})
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) circle.push_back({sx * a, sy * b}), circle.push_back({sx * b, sy * a});
  struct Case {
    const char* what;
    std::vector<IntPoint> points;
    int scale;
    int triangles;  // a grid of nx x ny points has 2 (nx - 1)(ny - 1); 0: not checked
  } cases[] = {
      {"grid 100 x 100", grid(100, 100), 0, 2 * 99 * 99},
      {"grid 7 x 300", grid(7, 300), 0, 2 * 6 * 299},
      {"grid three times", repeated, 0, 2 * 29 * 29},
      {"wide grid", wide, 0, 2 * 127 * 127},
      {"grid near the float maximum", grid(20, 20), 123, 2 * 19 * 19},
      {"grid of tiny values", grid(20, 20), -100, 2 * 19 * 19},
      {"lattice disc", disc, 0, 0},
      {"two lines", lines, 0, 0},
      {"cocircular", circle, 0, 0},
      {"near a circle", round, 0, 0},
  };
  for (const Case& c : cases) {
    int nt = 0;
    EXPECT_EQ(check(c.points, c.scale, &nt), "") << c.what;
    EXPECT_GT(nt, 0) << c.what;
    if (c.triangles) {
      EXPECT_EQ(nt, c.triangles) << c.what;
    }
  }
}

TEST_F(TriangulationTest, RandomPointsAreDelaunay) {
  int nt = 0;
  EXPECT_EQ(check(random_points(100000, 7), -24, &nt), "");
  EXPECT_GT(nt, 199000);
  // Clustered: a few dense spots far apart, on a coarse grid with duplicates.
  std::vector<IntPoint> spots = random_points(20000, 11, 8);
  for (std::size_t i = 0; i < spots.size(); ++i) spots[i].x += std::int64_t(i % 4) * 1000000;
  EXPECT_EQ(check(spots), "");
}

TEST_F(TriangulationTest, AMillionPointsInBoundedTime) {
  const int n = 1000000, nmax = 2 * n + 1;
  std::vector<float> x(n), y(n);
  std::uint64_t s = 5;
  for (int i = 0; i < n; ++i) {
    s ^= s << 13, s ^= s >> 7, s ^= s << 17;
    x[i] = float(s >> 40), y[i] = float((s >> 8) & 0xffffff);
  }
  std::vector<int> i1(nmax), i2(nmax), i3(nmax);
  const auto start = std::chrono::steady_clock::now();
  const int nt = triang(x.data(), y.data(), n, i1.data(), i2.data(), i3.data(), nmax);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GT(nt, 2 * n - 100);
  EXPECT_LT(seconds, 10.0);  // the sanitizer build included; about 0.5 s in Release
}

}  // namespace
}  // namespace veltra::test
