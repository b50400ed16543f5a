// World maps in their axis box: the scale follows the latitudes on the
// central meridian, so a map of the whole globe wants an axis box twice
// as wide as high; grafmp says so when the box cuts the map off, the
// drawing stays inside the box, and points land where the projection's
// formula puts them.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "fixture.h"

namespace veltra::test {
namespace {

constexpr double kRad = std::numbers::pi / 180;
constexpr float kSydneyLon = 151.2f, kSydneyLat = -33.9f;

struct Box {
  int x0, y0, nx, ny;  // lower left corner and lengths
};
constexpr Box kDefaultLandscapeBox = {494, 1799, 1980, 1400};  // axspos / axslen unset

// Hammer's projection in the closed form, independent of the library's
// transform: x = 2 sqrt2 cos(phi) sin(l/2) / w, y = sqrt2 sin(phi) / w with
// w = sqrt(1 + cos(phi) cos(l/2)); a full globe spans 4 sqrt2 by 2 sqrt2.
std::pair<double, double> hammer_plot(const Box& b, double lon, double lat) {
  const double l = kRad * lon, phi = kRad * lat;
  const double w = std::sqrt(1 + std::cos(phi) * std::cos(l / 2));
  const double u = 2 * std::numbers::sqrt2 * std::cos(phi) * std::sin(l / 2) / w;
  const double v = std::numbers::sqrt2 * std::sin(phi) / w;
  const double s = (b.ny - 1) / (2 * std::numbers::sqrt2);
  return {b.x0 + b.nx / 2.0 + s * u, b.y0 - b.ny / 2.0 - s * v};
}

struct Extent {
  float x1 = 1e30f, y1 = 1e30f, x2 = -1e30f, y2 = -1e30f;
};

class MapAxisBoxTest : public VeltraTest {
 protected:
  // A Hammer map (or another world projection) of the given ranges in
  // the box; returns what grafmp printed.
  std::string hammer(const Box* box, float ya = -90, float ye = 90, const char* keyword = "hamm",
                     bool clip = true) {
    start_plot_units_run("post", "da4l");
    projct(keyword);
    if (box) {
      axspos(box->x0, box->y0);
      axslen(box->nx, box->ny);
    }
    if (!clip) noclip();
    return stdout_of([&] { grafmp(-180, 180, -180, 90, ya, ye, ya, 30); });
  }
  Extent drawn_extent() const {
    Extent e;
    for (const Call& c : vectors())
      e.x1 = std::min(e.x1, c.x), e.x2 = std::max(e.x2, c.x), e.y1 = std::min(e.y1, c.y),
      e.y2 = std::max(e.y2, c.y);
    return e;
  }
};

TEST_F(MapAxisBoxTest, GrafmpSaysWhenTheWorldMapDoesNotFitTheBox) {
  const Box wide = {100, 1800, 2800, 1400};
  const Box moll = {385, 1800, 2200, 1100};
  const std::string cut_default =
      " <<<< Warning 101: The world map needs an axis box of 2799 x 1400 plot units, not "
      "1980 x 1400; the parts outside are cut off in grafmp!\n";
  const struct {
    const char* what;
    const Box* box;
    float ya, ye;
    const char* keyword;
    bool clip;
    std::string expected;
  } cases[] = {
      {"default box", nullptr, -90, 90, "hamm", true, cut_default},
      {"box twice as wide as high", &wide, -90, 90, "hamm", true, ""},
      {"without clipping nothing is cut off", nullptr, -90, 90, "hamm", false, ""},
      // The parallels of 60 degrees bulge beyond those on the central
      // meridian, which the scale follows.
      {"latitudes -60 ... 60",
       &wide,
       -60,
       60,
       "hamm",
       true,
       " <<<< Warning 101: The world map needs an axis box of 3958 x 1715 plot units, not "
       "2800 x 1400; the parts outside are cut off in grafmp!\n"},
      {"Mollweide keyword in a 2:1 box", &moll, -90, 90, "moll", true, ""},
      {"Sanson in the default box", nullptr, -90, 90, "sans", true,
       " <<<< Warning 101: The world map needs an axis box of 2799 x 1400 plot units, not "
       "1980 x 1400; the parts outside are cut off in grafmp!\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(hammer(c.box, c.ya, c.ye, c.keyword, c.clip), c.expected);
    end_axis_system();
    stdout_of([] { velfin(); });
  }
}

// The coastlines and the grid stay inside the axis box: in the default
// box the grid's equator runs into both sides and stops there, in a box
// twice as wide as high the globe's outline (the back meridian) touches
// its sides and the coastlines reach beyond the 170th meridians.
TEST_F(MapAxisBoxTest, CoastlinesAndGridStayInsideTheAxisBox) {
  const Box wide = {80, 1800, 2800, 1400};
  for (const Box* box : {static_cast<const Box*>(nullptr), &wide}) {
    const Box b = box ? *box : kDefaultLandscapeBox;
    SCOPED_TRACE(b.nx);
    hammer(box);
    for (const bool grid : {false, true}) {
      calls_.clear();
      if (grid)
        gridmp(1, 1);
      else
        world();
      const Extent e = drawn_extent();
      EXPECT_GE(e.x1, b.x0);
      EXPECT_LE(e.x2, b.x0 + b.nx - 1);
      EXPECT_GE(e.y1, b.y0 - b.ny + 1);
      EXPECT_LE(e.y2, b.y0);
      if (!box && grid) {
        EXPECT_LE(e.x1, b.x0 + 3);
        EXPECT_GE(e.x2, b.x0 + b.nx - 4);
      } else if (grid) {
        EXPECT_NEAR(e.x1, hammer_plot(b, -180, 0).first, 2);
        EXPECT_NEAR(e.x2, hammer_plot(b, 180, 0).first, 2);
      } else if (box) {
        EXPECT_LT(e.x1, hammer_plot(b, -170, 0).first);
        EXPECT_GT(e.x2, hammer_plot(b, 170, 0).first);
      }
    }
    end_axis_system();
    stdout_of([] { velfin(); });
  }
}

// Sydney by user_to_plot and as a curvmp symbol: where the closed form
// puts it; in the default box it lies beyond the right side, cut off.
TEST_F(MapAxisBoxTest, SydneyLandsWhereTheProjectionPutsIt) {
  const Box wide = {80, 1800, 2800, 1400};
  for (const Box* box : {static_cast<const Box*>(nullptr), &wide}) {
    const Box b = box ? *box : kDefaultLandscapeBox;
    SCOPED_TRACE(b.nx);
    hammer(box);
    const auto [ex, ey] = hammer_plot(b, kSydneyLon, kSydneyLat);
    float x, y;
    user_to_plot(kSydneyLon, kSydneyLat, &x, &y);
    EXPECT_NEAR(x, ex, 0.01);
    EXPECT_NEAR(y, ey, 0.01);
    incmrk(-1);
    marker(3);  // plus: two strokes through the point
    calls_.clear();
    const float lon[] = {kSydneyLon}, lat[] = {kSydneyLat};
    stdout_of([&] { curvmp(lon, lat, 1); });
    const Extent e = drawn_extent();
    if (box) {
      EXPECT_NEAR((e.x1 + e.x2) / 2, ex, 1);
      EXPECT_NEAR((e.y1 + e.y2) / 2, ey, 1);
      EXPECT_GT(e.x2, e.x1 + 10);
    } else {
      EXPECT_GT(ex, b.x0 + b.nx - 1 + 20);  // wholly beyond the box
      EXPECT_TRUE(vectors().empty());
    }
    end_axis_system();
    stdout_of([] { velfin(); });
  }
}

}  // namespace
}  // namespace veltra::test
