// Mesh surfaces with hidden lines: the floating horizon on its own, the
// lines surmat draws for its step arguments, and what it refuses.
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "fixture.h"
#include "surfaces/box3d.h"
#include "surfaces/hidden.h"
#include "surfaces/surfaces.h"

namespace veltra::test {
namespace {

class SurfacesTest : public VeltraTest {
 protected:
  void start() {
    start_plot_units_run("post", "da4p");
    axspos(200, 2000);
    axslen(1600, 1600);
  }
  // Lines through the pen with the horizon on and raising.
  void start_horizon() {
    start();
    start_hidden_lines();
    ASSERT_TRUE(horizon_reset());
    horizon_state().update = true;
  }
  static void polyline(std::initializer_list<std::pair<float, float>> points) {
    bool first = true;
    for (const auto& [x, y] : points) {
      if (first)
        plot_move(x, y);
      else
        plot_draw(x, y);
      first = false;
    }
    pen_flush();
  }
  // Total length of the drawn pieces.
  double drawn_length() const {
    double total = 0;
    const std::vector<Call> v = vectors();
    for (size_t i = 1; i < v.size(); ++i)
      if (v[i].value == DRAW) total += std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y);
    return total;
  }
};

// The front edge and a ridge drawn first; a line behind them is hidden
// where the ridge rises above it and shows again beyond, also at the
// ridge's corner column.
TEST_F(SurfacesTest, LineBehindARidgeIsHiddenWhereTheHorizonIsHigher) {
  start_horizon();
  polyline({{0, 600}, {400, 600}});
  polyline({{100, 600}, {200, 300}, {300, 600}});
  calls_.clear();
  polyline({{50, 450}, {350, 450}});
  // The ridge is above y = 450 (smaller y) for x in 150..250; its steep
  // sides record in each column the y at which they leave it.
  EXPECT_EQ(vectors(), (std::vector<Call>{{"vector", 50, 450, MOVE},
                                          {"vector", 149, 450, DRAW},
                                          {"vector", 250, 450, MOVE},
                                          {"vector", 350, 450, DRAW}}));
  // In front of everything (below on the page) a line is wholly visible.
  calls_.clear();
  polyline({{50, 650}, {350, 650}});
  EXPECT_EQ(vectors().size(), 2u);
}

// Seen from above a flat matrix hides nothing: every grid line is drawn,
// but for the single pixels where lines cross.
TEST_F(SurfacesTest, FlatMatrixFromAboveIsFullyVisible) {
  start();
  view3d(0, 0, 10, "abs");
  graf3d(0, 4, 0, 1, 0, 4, 0, 1, -1, 1, -1, 1);
  std::vector<float> z(25, 0.0f);
  calls_.clear();
  surmat(z.data(), 5, 5, 1, 1);
  // The flat square seen from (0, 0, 10): side 2 at distance 10 from the
  // eye, projected with W = 900 and tan(alpha) = 0.25; ten lines of it.
  const float side = 2 * 800 / (0.25f * 10);
  EXPECT_NEAR(drawn_length(), 10 * side, 1);
  EXPECT_FALSE(pen_stage_active(kHorizonStage));
}

// surmat with negative steps uses every |n|-th grid line: on 11 x 11 with
// ixpts = -2 the lines 1, 3, ..., 11 along x.
TEST_F(SurfacesTest, GridPositionsForTheStepArguments) {
  struct Case {
    int n, steps;
    bool ascending;
    std::vector<float> expected;
  } cases[] = {
      {11, -2, true, {0, 2, 4, 6, 8, 10}},
      {11, -2, false, {10, 8, 6, 4, 2, 0}},
      {10, -4, true, {0, 4, 8, 9}},  // the last line is always there
      {3, 2, true, {0, 0.5f, 1, 1.5f, 2}},
      {3, 1, false, {2, 1, 0}},
      {2, -5, true, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " " << c.steps);
    EXPECT_EQ(grid_positions(c.n, c.steps, c.ascending, 1000), c.expected);
  }
  // A grid denser than the limit is thinned to at most that many lines.
  const std::vector<float> thinned = grid_positions(100001, 1, true, 1000);
  EXPECT_LE(thinned.size(), 1000u);
  EXPECT_EQ(thinned.front(), 0);
  EXPECT_EQ(thinned.back(), 100000);
}

TEST_F(SurfacesTest, RefusalsAndMissingValues) {
  start();
  const float z[4] = {0, 0, 0, 0};
  EXPECT_NE(stdout_of([&] { surmat(z, 2, 2, 1, 1); }).find("surmat"), std::string::npos);
  stdout_of([] { graf3(0, 1, 0, 1, 0, 1, 0, 1, -1, 1, -1, 1); });  // its bar lies off the page
  EXPECT_NE(stdout_of([&] { surmat(z, 2, 2, 1, 1); }).find("Warning  35"), std::string::npos);
  end_axis_system();
  graf3d(0, 1, 0, 1, 0, 1, 0, 1, -1, 1, -1, 1);
  struct Case {
    int nx, ny;
  } bad[] = {{1, 2}, {2, 1}, {0, 0}, {-3, 5}};
  for (const Case& c : bad)
    EXPECT_NE(stdout_of([&] { surmat(z, c.nx, c.ny, 1, 1); }).find("Warning   2"),
              std::string::npos);
  calls_.clear();
  surmat(z, 2, 2, 0, 0);
  EXPECT_TRUE(vectors().empty());
  // A missing value breaks the lines through it and warns once.
  const float nan = NAN;
  const float holes[9] = {0, 0, 0, 0, nan, 0, 0, 0, 0};
  const std::string out = stdout_of([&] { surmat(holes, 3, 3, 1, 1); });
  EXPECT_NE(out.find("Warning 101"), std::string::npos) << out;
  EXPECT_FALSE(vectors().empty());
  EXPECT_NE(stdout_of([] { surmsh("most"); }).find("Warning   2"), std::string::npos);
  surmsh("only");
  EXPECT_EQ(surface_state().mesh_mode, kMeshOnly);
}

// Viewpoints that touch the box, lie far away or on the vertical through
// its centre still give a picture or a warning: every point that reaches
// the device is a number on the page's scale.
TEST_F(SurfacesTest, ExtremeViewpointsGiveNoGarbage) {
  const float views[][3] = {{1.0001f, 0, 0}, {0, 0, 1.0001f}, {0, 0, -3},
                            {1e30f, 0, 0},   {0, -1e-7f, 5},  {1.2f, 1.2f, 1.2f}};
  for (const auto& v : views) {
    SCOPED_TRACE(testing::Message() << v[0] << " " << v[1] << " " << v[2]);
    start();
    view3d(v[0], v[1], v[2], "abs");
    std::vector<float> z(100);
    for (int i = 0; i < 100; ++i) z[size_t(i)] = std::sin(0.3f * float(i));
    const float x[2] = {-2, 3}, y[2] = {0.5f, 0.5f};
    stdout_of([&] {
      graf3d(0, 1, 0, 1, 0, 1, 0, 1, -1, 1, -1, 1);
      surmat(z.data(), 10, 10, 1, 1);
      curv3d(x, y, y, 2);
    });
    EXPECT_EQ(g().kernel.level, 3);
    for (const Call& c : vectors()) {
      ASSERT_TRUE(std::isfinite(c.x) && std::isfinite(c.y)) << c;
      ASSERT_LE(std::fabs(c.x), kPlotBound);
      ASSERT_LE(std::fabs(c.y), kPlotBound);
    }
    TearDown();
    SetUp();
  }
}

// The points of the pieces drawn in calls [from, to), one or more in
// every page column they cross: (column, y).
std::vector<std::pair<int, float>> drawn_points(const std::vector<Call>& v, size_t from,
                                                size_t to) {
  std::vector<std::pair<int, float>> points;
  for (size_t i = std::max<size_t>(from, 1); i < to; ++i) {
    if (v[i].value != DRAW) continue;
    const Call &a = v[i - 1], &b = v[i];
    const int steps = int(std::ceil(std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)))) + 1;
    for (int k = 0; k <= steps; ++k) {
      const float t = float(k) / float(steps);
      points.emplace_back(int(std::lround(a.x + t * (b.x - a.x))), a.y + t * (b.y - a.y));
    }
  }
  return points;
}

// A surface kept as a shield (shlsur) hides what is drawn after it
// wherever it lies on the page: steep lines and the hatching of a wall
// behind it show above and below it but nowhere on it, also not in the
// columns where its mesh lines meet.
TEST_F(SurfacesTest, ShieldingSurfaceHidesLaterLinesOverItsWholeExtent) {
  struct Case {
    const char* name;
    void (*draw)();
  };
  const Case cases[] = {
      {"steep lines",
       [] {
         for (int x = 200; x < 1800; ++x) {
           plot_move(float(x), 300);
           plot_draw(float(x) + 0.4f, 2000);
           pen_flush();
         }
       }},
      {"hatched wall",
       [] {
         grfini(-1, 1, -1, 1, 1, -1, 1, 1, 1);
         shdpat(7);
         const int nx[] = {200, 1799, 1799, 200}, ny[] = {2000, 2000, 401, 401};
         areaf(nx, ny, 4);
         grffin();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    view3d(-5, -5, 4, "abs");
    graf3d(0, 360, 0, 90, 0, 360, 0, 90, -3, 3, -3, 1);
    std::vector<float> z(20 * 20);
    for (int i = 0; i < 20; ++i)
      for (int j = 0; j < 20; ++j)
        z[size_t(i * 20 + j)] = 2 * std::sin(float(i) * 0.33f) * std::sin(float(j) * 0.33f);
    shlsur();
    calls_.clear();
    surmat(z.data(), 20, 20, 1, 1);
    const size_t surface_end = vectors().size();
    c.draw();
    const std::vector<Call> v = vectors();
    ASSERT_GT(v.size(), surface_end + 100);
    // The surface as it shows on the page: per column from its top to
    // its bottom.
    std::map<int, std::pair<float, float>> surface;
    for (const auto& [column, y] : drawn_points(v, 0, surface_end)) {
      auto [it, fresh] = surface.try_emplace(column, y, y);
      if (!fresh) it->second = {std::min(it->second.first, y), std::max(it->second.second, y)};
    }
    int inside = 0, outside = 0;
    for (const auto& [column, y] : drawn_points(v, surface_end + 1, v.size())) {
      const auto it = surface.find(column);
      if (it == surface.end()) continue;
      const auto [top, bottom] = it->second;
      // Pieces may reach the surface's edge by the rounding of a pixel.
      if (y <= top - 1.5f || y >= bottom + 1.5f) {
        ++outside;
      } else if (y > top + 1.5f && y < bottom - 1.5f && ++inside <= 5) {
        ADD_FAILURE() << "column " << column << ": drawn at " << y << " on the surface " << top
                      << ".." << bottom;
      }
    }
    EXPECT_GT(outside, 1000);  // the later drawing shows around the surface
    EXPECT_EQ(inside, 0);
    TearDown();
    SetUp();
  }
}

// A matrix far larger than the page has columns is drawn in bounded time.
TEST_F(SurfacesTest, HugeMatrixIsThinnedToThePage) {
  start();
  graf3d(0, 1, 0, 1, 0, 1, 0, 1, -1, 1, -1, 1);
  const int n = 6000;
  std::vector<float> z(size_t(n) * 3, 0.0f);
  calls_.clear();
  surmat(z.data(), n, 3, 1, 1);
  EXPECT_LT(vectors().size(), 1000000u);
  EXPECT_FALSE(vectors().empty());
}

}  // namespace
}  // namespace veltra::test
