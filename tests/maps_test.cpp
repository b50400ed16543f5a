// Map axis systems and map drawing: curves in 1-degree steps, the horizon
// of hemisphere maps, the grid of world maps, axis ticks at the frame
// crossings, contours through the projection, and world, shdmap and
// shdeur on small map files written by the tests.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>

#include "fixture.h"
#include "maps/projection.h"

namespace veltra::test {
namespace {

struct Ring {
  int id;
  std::vector<std::pair<float, float>> points;  // longitude, latitude
};

// A bdta file: each ring announced by its class (times 1000) and a
// negative marker, coordinates + 180 / + 90 in thousandths, the end
// marker, padding to whole blocks of 20 integers.
void write_bdta(const std::filesystem::path& path, const std::vector<Ring>& rings) {
  std::vector<int32_t> v;
  for (const Ring& r : rings) {
    v.push_back(r.id * 1000);
    v.push_back(-2);
    for (const auto& p : r.points) {
      v.push_back(int32_t(std::lround((p.first + 180) * 1000)));
      v.push_back(int32_t(std::lround((p.second + 90) * 1000)));
    }
  }
  v.push_back(-9000);
  while (v.size() % 20) v.push_back(-1000);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  for (int32_t x : v) {
    const uint32_t u = uint32_t(x);
    const char b[4] = {char(u & 255), char(u >> 8 & 255), char(u >> 16 & 255), char(u >> 24 & 255)};
    out.write(b, 4);
  }
}

Ring square(int id, float lon, float lat, float size) {
  return {id, {{lon, lat}, {lon + size, lat}, {lon + size, lat + size}, {lon, lat + size}, {lon, lat}}};
}

class MapsTest : public VeltraTest {
 protected:
  void SetUp() override {
    VeltraTest::SetUp();
    ::setenv("VELTRA", dir_.c_str(), 1);
  }
  void TearDown() override {
    VeltraTest::TearDown();
    ::unsetenv("VELTRA");
  }
  void map(const char* keyword, float xa, float xe, float ya, float ye, float pole_lat = 0,
           int ly = 1601) {
    start_plot_units_run("post");
    axspos(400, 1900);
    axslen(2001, ly);
    projct(keyword);
    mappol(0, pole_lat);
    nograf();
    grafmp(xa, xe, xa, (xe - xa) / 4, ya, ye, ya, (ye - ya) / 4);
    ASSERT_EQ(g().kernel.level, 2);
    pen_flush();
    calls_.clear();
  }
  struct Segment {
    float x1, y1, x2, y2;
  };
  std::vector<Segment> segments() {
    pen_flush();
    std::vector<Segment> out;
    float x = 0, y = 0;
    for (const Call& c : vectors()) {
      if (c.value == DRAW) out.push_back({x, y, c.x, c.y});
      x = c.x, y = c.y;
    }
    return out;
  }
  // Moves that lift the pen from where it was.
  int jumps() {
    pen_flush();
    int n = 0;
    float x = -1, y = -1;
    for (const Call& c : vectors()) {
      n += c.value == MOVE && (c.x != x || c.y != y);
      x = c.x, y = c.y;
    }
    return n;
  }
  std::vector<Call> polygons() const {
    std::vector<Call> out;
    for (const Call& c : calls_)
      if (c.op == "polygon") out.push_back(c);
    return out;
  }
  static std::pair<float, float> at(float lon, float lat) {
    float x, y;
    user_to_plot(lon, lat, &x, &y);
    return {x, y};
  }
  std::filesystem::path continents() const { return dir_ / "map" / "bdta1.dat"; }
};

TEST_F(MapsTest, CurveSegmentsFollowTheProjectionInDegreeSteps) {
  const float x[] = {0, 10}, y[] = {0, 0};
  for (const auto& [keyword, steps] : {std::pair{"hamm", 10}, {"merc", 10}, {"cyli", 1}}) {
    map(keyword, -180, 180, -80, 80);
    curvmp(x, y, 2);
    EXPECT_EQ(segments().size(), size_t(steps)) << keyword;
    stdout_of([] { velfin(); });
  }
  map("hamm", -180, 180, -90, 90);
  EXPECT_NE(stdout_of([&] { curvmp(x, y, 0); }).find("Warning   2"), std::string::npos);
}

// A point that is not finite breaks a map curve: the finite parts are
// drawn in their degree steps, nothing runs to the bad point, and the run
// warns once.
TEST_F(MapsTest, CurveBreaksAtPointsThatAreNotFinite) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const char* keyword : {"hamm", "merc", "orth"}) {
    for (const float bad : {nan, inf, -inf}) {
      for (const bool in_longitude : {true, false}) {
        SCOPED_TRACE(std::string(keyword) + " " + std::to_string(bad) + (in_longitude ? " lon" : " lat"));
        map(keyword, -180, 180, -80, 80);
        float x[] = {0, 10, 20, 30, 40}, y[] = {0, 0, 0, 0, 0};
        (in_longitude ? x : y)[2] = bad;
        const std::string out = stdout_of([&] { curvmp(x, y, 5); });
        const std::vector<Segment> drawn = segments();
        EXPECT_EQ(drawn.size(), 20u);  // 0 ... 10 and 30 ... 40 in degree steps
        const float left = at(0, 0).first, x10 = at(10, 0).first;
        const float x30 = at(30, 0).first, right = at(40, 0).first;
        for (const Segment& s : drawn) {
          const bool first_part = s.x1 >= left - 1 && s.x2 <= x10 + 1;
          const bool second_part = s.x1 >= x30 - 1 && s.x2 <= right + 1;
          EXPECT_TRUE(first_part || second_part) << s.x1 << " ... " << s.x2;
          EXPECT_NEAR(s.y1, at(0, 0).second, 1);
        }
        EXPECT_EQ(jumps(), 2);
        size_t warnings = 0;
        for (size_t at = out.find("Coordinate not finite"); at != std::string::npos;
             at = out.find("Coordinate not finite", at + 1))
          ++warnings;
        EXPECT_EQ(warnings, 1u) << out;
        stdout_of([] { velfin(); });
      }
    }
  }
}

// On an orthographic hemisphere a curve along the equator all round the
// globe is drawn on the near side only, ending and resuming at the horizon.
TEST_F(MapsTest, HemisphereCurveStopsAtTheHorizon) {
  map("orth", -180, 180, -90, 90, 0);
  // Through the back at -170 ... -90, the front, then the back again.
  const float xs[] = {-170, -130, -100, -60, 0, 60, 100, 130, 170};
  const float ys[9] = {};
  curvmp(xs, ys, 9);
  const auto centre = at(0, 0);
  float left = 1e9, right = -1e9;
  for (const Segment& s : segments()) {
    for (const auto& [px, py] : {std::pair{s.x1, s.y1}, {s.x2, s.y2}}) {
      EXPECT_LE(std::hypot(px - centre.first, py - centre.second), 800.5 + 1.5);
      left = std::min(left, px), right = std::max(right, px);
    }
  }
  EXPECT_NEAR(left, centre.first - 800, 2);  // from horizon to horizon
  EXPECT_NEAR(right, centre.first + 800, 2);
}

TEST_F(MapsTest, WorldGridIsCurvedAndCoversTheGlobe) {
  map("hamm", -180, 180, -90, 90, 0, 1001);
  gridmp(1, 1);
  const std::vector<Segment> drawn = segments();
  // 5 meridians and 5 parallels every 90 and 45 degrees, in 1-degree steps.
  EXPECT_GT(drawn.size(), size_t(1900));
  const auto c = at(0, 0);
  const double a = at(180, 0).first - c.first, b = c.second - at(0, 90).second;
  for (const Segment& s : drawn) {
    const double u = (s.x2 - c.first) / a, v = (c.second - s.y2) / b;
    ASSERT_LE(u * u + v * v, 1.0 + 5e-3);  // inside the outline ellipse
  }
  EXPECT_NE(stdout_of([] { gridmp(-1, 1); }).find("Warning   2"), std::string::npos);
}

// A latitude range of 1e-5 degrees makes the globe some 1e10 plot units
// high: of its parallels only those crossing the axis window may appear,
// each drawn across it. The parallels every 1/8 of the range are placed
// here by the projection alone: on a Mollweide map as horizontal lines,
// on a southern conic map as arcs about the pole.
TEST_F(MapsTest, GridOfANarrowLatitudeBandDrawsTheParallelsOnThePage) {
  const double top = 1900 - 1601 + 1, bottom = 1900, left = 400, right = 2400;
  for (const char* keyword : {"moll", "conf"}) {
    SCOPED_TRACE(keyword);
    map(keyword, -180, 180, -90, -89.99999f);
    gridmp(0, 2);
    const std::vector<Segment> drawn = segments();
    const double first = axes_state().sy.first, d = double(axes_state().sy.step) / 2;
    double cx, cy;  // the pole: a point of both maps
    geo_to_plot(0, -90, &cx, &cy);
    const bool conic = keyword[0] == 'c';
    // What places a point on a parallel: its plot y, or its distance from the pole.
    auto measure = [&](double x, double y) { return conic ? std::hypot(x - cx, y - cy) : y; };
    std::vector<double> expected;  // the parallels that cross the window
    std::vector<double> near;      // and those near it
    for (int k = 1; k <= 40; ++k) {
      double x, y;
      geo_to_plot(0, first + k * d, &x, &y);
      const double r = measure(x, y);
      near.push_back(r);
      const double nearest = conic ? std::hypot(std::max({left - cx, 0.0, cx - right}),
                                                std::max({top - cy, 0.0, cy - bottom}))
                                   : top;
      const double farthest = conic ? std::hypot(std::max(cx - left, right - cx),
                                                 std::max(cy - top, bottom - cy))
                                    : bottom;
      if (r > nearest + 1 && r < farthest - 1) expected.push_back(r);
    }
    ASSERT_GE(expected.size(), 3u);
    std::vector<int> hits(expected.size());
    for (const Segment& s : drawn) {
      for (const auto& [x, y] : {std::pair{s.x1, s.y1}, {s.x2, s.y2}}) {
        const double r = measure(x, y);
        const auto closest = std::min_element(near.begin(), near.end(), [&](double a, double b) {
          return std::fabs(a - r) < std::fabs(b - r);
        });
        EXPECT_NEAR(*closest, r, 1.5) << x << ", " << y;  // on one of the parallels
        for (size_t i = 0; i < expected.size(); ++i) hits[i] += std::fabs(expected[i] - r) < 1.5;
      }
      if (!conic) {
        EXPECT_EQ(s.y1, s.y2);
      }
    }
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_GT(hits[i], 0) << "the parallel at " << expected[i] << " is missing";
      if (!conic) {
        // Across the whole window.
        float lo = 1e9f, hi = -1e9f;
        for (const Segment& s : drawn)
          if (std::fabs(s.y1 - expected[i]) < 1.5) lo = std::min({lo, s.x1, s.x2}), hi = std::max({hi, s.x1, s.x2});
        EXPECT_LE(lo, left + 1);
        EXPECT_GE(hi, right - 1);
      }
    }
    stdout_of([] { velfin(); });
  }
}

// Ticks of a conic map stand where the meridians meet the lower frame.
TEST_F(MapsTest, TicksAtTheFrameCrossings) {
  start_plot_units_run("post");
  axspos(400, 1900);
  axslen(2001, 1601);
  projct("conf");
  labels("none", "xy");
  ticks(1, "xy");
  grafmp(-20, 40, -20, 10, 35, 70, 35, 5);
  pen_flush();
  std::vector<float> feet;
  for (const Segment& s : segments())
    if (s.x1 == s.x2 && std::min(s.y1, s.y2) == 1900 && std::max(s.y1, s.y2) == 1924) feet.push_back(s.x1);
  ASSERT_FALSE(feet.empty());
  // The meridian of the central longitude 10 is vertical through the middle.
  EXPECT_TRUE(std::any_of(feet.begin(), feet.end(), [](float x) { return std::fabs(x - 1400.5f) <= 0.5f; }));
  // Each foot lies on its meridian: the meridian's point at the frame.
  for (float fx : feet) {
    bool on_meridian = false;
    for (int lon = -20; lon <= 40; lon += 10)
      for (double lat = 30; lat < 40 && !on_meridian; lat += 0.01) {
        const auto p = at(float(lon), float(lat));
        on_meridian = std::fabs(p.second - 1900) < 1 && std::fabs(p.first - fx) < 1.5f;
      }
    EXPECT_TRUE(on_meridian) << fx;
  }
}

// Single map axes: ticks where the meridians meet the given line, and
// the range rules of grafmp for the axis' own range.
TEST_F(MapsTest, SingleMapAxes) {
  map("cyli", -180, 180, -90, 90);
  labels("none", "xy");
  xaxmap(-180, 180, -180, 90, "", 0, 1200);
  std::vector<float> feet;
  for (const Segment& s : segments())
    if (s.x1 == s.x2 && std::min(s.y1, s.y2) == 1200) feet.push_back(s.x1);
  std::sort(feet.begin(), feet.end());
  ASSERT_EQ(feet.size(), size_t(9));  // every 45 degrees: two ticks per label step
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(feet[k], at(-180.0f + 45 * k, 0).first, 0.6f);
  calls_.clear();
  // A transverse Mercator map: the ticks on the line through the centre
  // lie where the meridians cross it, left and right alike.
  stdout_of([] { velfin(); });
  map("utm", -20, 40, -60, 60);
  ticks(1, "xy");
  labels("none", "xy");
  const int centre_line = int(std::lround(at(10, 0).second));
  yaxmap(-60, 60, -60, 30, "", 0, 800);
  xaxmap(-20, 40, -20, 30, "", 0, centre_line);
  feet.clear();
  for (const Segment& s : segments())
    if (s.x1 == s.x2 && std::min(s.y1, s.y2) == centre_line) feet.push_back(s.x1);
  std::sort(feet.begin(), feet.end());
  ASSERT_EQ(feet.size(), size_t(3));
  EXPECT_NEAR(feet[1] - feet[0], feet[2] - feet[1], 1.0f);
  EXPECT_NEAR(feet[1], at(10, 0).first, 0.6f);
  const struct {
    std::function<void()> call;
    const char* warning;
  } faults[] = {
      {[] { xaxmap(10, 0, 0, 5, "", 0, 1000); }, "Warning 101: Map axis range does not increase in xaxmap"},
      {[] { yaxmap(-60, 95, -60, 30, "", 0, 800); }, "Warning   2: Incorrect parameter in yaxmap"},
      {[] { xaxmap(-20, 40, -20, 30, "", 2, 1000); }, "Warning   2"},
  };
  for (const auto& f : faults) EXPECT_NE(stdout_of(f.call).find(f.warning), std::string::npos) << f.warning;
}

// Contours go through the projection: on a sinusoidal map the contour of
// z = latitude at 30 is the parallel 30, a horizontal line.
TEST_F(MapsTest, ContoursAndShadedContoursOnAMap) {
  map("sans", -180, 180, -90, 90, 0, 1001);
  std::vector<float> x(37), y(19), z(37 * 19);
  for (int i = 0; i < 37; ++i) x[i] = -180.0f + 10 * i;
  for (int j = 0; j < 19; ++j) y[j] = -90.0f + 10 * j;
  for (int i = 0; i < 37; ++i)
    for (int j = 0; j < 19; ++j) z[i * 19 + j] = y[j];
  contur(x.data(), 37, y.data(), 19, z.data(), 35);
  const float parallel = at(0, 35).second;
  const std::vector<Segment> drawn = segments();
  ASSERT_GT(drawn.size(), size_t(30));
  float left = 1e9, right = -1e9;
  for (const Segment& s : drawn) {
    EXPECT_NEAR(s.y2, parallel, 1.0);
    left = std::min(left, s.x2), right = std::max(right, s.x2);
  }
  EXPECT_GT(right - left, 0.97f * (at(180, 35).first - at(-180, 35).first));
  // A closed line about (0, 0) for the polygons of the shaded contours.
  for (int i = 0; i < 37; ++i)
    for (int j = 0; j < 19; ++j) z[i * 19 + j] = -(x[i] * x[i] / 3600 + y[j] * y[j] / 900);
  calls_.clear();
  const float levels[] = {-1, -0.5f};
  conshd(x.data(), 37, y.data(), 19, z.data(), levels, 2);
  pen_flush();
  int rects = 0;
  for (const Call& c : calls_) rects += c.op == "rect";
  EXPECT_EQ(rects, 0);  // the cells of the linear axes do not fit a map
  EXPECT_EQ(polygons().size(), size_t(2));
}

TEST_F(MapsTest, ShdmapStopsAtTheFirstClassAboveTheWantedOnes) {
  write_bdta(continents(), {square(1, -60, -80, 10), square(3, 10, 10, 10), square(5, 20, 40, 10),
                            square(6, -100, 30, 10), square(3, 100, 20, 10)});
  const struct {
    const char* keyword;
    size_t filled;
  } cases[] = {{"eura", 2}, {"all", 5}, {"anta", 1}, {"nort", 1}, {"lake", 0}};
  for (const auto& c : cases) {
    map("cyli", -180, 180, -90, 90);
    shdpat(16);
    shdmap(c.keyword);
    pen_flush();
    EXPECT_EQ(polygons().size(), c.filled) << c.keyword;
    stdout_of([] { velfin(); });
  }
  map("cyli", -180, 180, -90, 90);
  EXPECT_NE(stdout_of([] { shdmap("mars"); }).find("Warning   2"), std::string::npos);
}

// -270 ... 90 repeats the world 360 degrees to the west; 0 ... 540
// twice to the east; latitudes beyond the poles mirror it.
TEST_F(MapsTest, WideCylindricalMapsShowTheWorldAgain) {
  write_bdta(continents(), {square(2, 10, 5, 10), square(2, 120, 5, 10)});
  const struct {
    float xa, xe, ya, ye;
    std::vector<std::pair<float, float>> corners;  // where the squares' first corners lie
  } cases[] = {
      {-270, 90, -90, 90, {{-240, 0}, {10, 0}}},
      {-180, 540, -90, 90, {{10, 0}, {120, 0}, {370, 0}, {480, 0}}},
      {-180, 180, -90, 180, {{10, 5}, {120, 5}, {10, 175}, {120, 175}}},
      {-180, 180, -90, 90, {{10, 0}, {120, 0}}},
  };
  for (const auto& c : cases) {
    map("cyli", c.xa, c.xe, c.ya, c.ye);
    shdpat(16);
    shdmap("afri");
    pen_flush();
    const std::vector<Call> filled = polygons();
    ASSERT_EQ(filled.size(), c.corners.size()) << c.xa << " " << c.xe;
    for (size_t i = 0; i < filled.size(); ++i)
      EXPECT_NEAR(filled[i].x, at(c.corners[i].first, c.corners[i].second).first, 0.5);
    stdout_of([] { velfin(); });
  }
}

// The map drawings fill with patterns of their own and give the caller's
// back: after solid countries an areaf with pattern 0 fills nothing, and
// after the outlines of world one with pattern 16 is filled.
TEST_F(MapsTest, MapDrawingsGiveTheCallersPatternBack) {
  write_bdta(continents(), {square(2, 10, 40, 10)});
  write_bdta(dir_ / "map" / "bdta2.dat", {square(5, 10, 45, 5)});
  const struct {
    const char* name;
    int pattern;
    void (*draw)();
    size_t filled_by_areaf;
  } cases[] = {
      {"shdeur", 0,
       [] {
         const int country[] = {5}, pattern[] = {16}, colour[] = {50};
         shdeur(country, pattern, colour, 1);
       },
       0},
      {"world", 16, [] { world(); }, 1},
  };
  const int xs[] = {100, 300, 300, 100}, ys[] = {100, 100, 300, 300};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    map("conf", -10, 30, 35, 70);
    shdpat(c.pattern);
    c.draw();
    pen_flush();
    const size_t before = polygons().size();
    areaf(xs, ys, 4);
    pen_flush();
    EXPECT_EQ(polygons().size() - before, c.filled_by_areaf);
    stdout_of([] { velfin(); });
  }
}

TEST_F(MapsTest, ShdeurTakesTheLastEntryOfACountry) {
  write_bdta(dir_ / "map" / "bdta2.dat", {square(5, 10, 45, 5), square(7, 0, 40, 5), square(5, 20, 45, 3)});
  map("conf", -10, 30, 35, 70);
  const int countries[] = {5, 7, 5}, patterns[] = {16, 16, 16}, colours[] = {50, 60, 80};
  shdeur(countries, patterns, colours, 3);
  pen_flush();
  std::vector<int> fill_colours;
  int colour = -1;
  for (const Call& c : calls_) {
    if (c.op == "colour") colour = c.value;
    if (c.op == "polygon") fill_colours.push_back(colour);
  }
  EXPECT_EQ(fill_colours, (std::vector<int>{80, 60, 80}));
  EXPECT_EQ(curve_state().entries[2].colour, 80);  // legend entries as listed
  EXPECT_EQ(curve_state().entries[0].colour, 50);
  const int bad[] = {33};
  EXPECT_NE(stdout_of([&] { shdeur(bad, patterns, colours, 1); }).find("Warning   2"), std::string::npos);
}

TEST_F(MapsTest, MissingMapFolderWarnsWithThePathAndDrawsNothing) {
  ::setenv("VELTRA", (dir_ / "nowhere").c_str(), 1);
  map("hamm", -180, 180, -90, 90);
  const std::string out = stdout_of([] { world(); });
  EXPECT_NE(out.find("Warning  36: File error in world!"), std::string::npos) << out;
  EXPECT_NE(out.find((dir_ / "nowhere" / "map" / "bdta1.dat").string()), std::string::npos) << out;
  EXPECT_EQ(out.find("Warning  36", out.find("Warning  36") + 1), std::string::npos);  // once
  EXPECT_TRUE(segments().empty());
  const std::string shd = stdout_of([] { shdmap("all"); });
  EXPECT_NE(shd.find("in shdmap"), std::string::npos);
}

// The Antarctica ring runs along the south border at its end; its outline
// leaves that out. Other rings are closed.
TEST_F(MapsTest, WorldOutlinesAndTheOpenAntarcticaRing) {
  Ring antarctica{1, {}};
  for (int k = 0; k <= 720; ++k) antarctica.points.push_back({-180 + 0.5f * k, -70});
  antarctica.points.push_back({180, -90});
  antarctica.points.push_back({-180, -90});
  write_bdta(continents(), {antarctica, square(2, 10, 0, 10)});
  map("cyli", -180, 180, -90, 90);
  world();
  const std::vector<Segment> drawn = segments();
  EXPECT_EQ(drawn.size(), size_t(720 + 4));
  EXPECT_EQ(jumps(), 2);
  // No segment reaches the south border.
  for (const Segment& s : drawn) EXPECT_LT(std::max(s.y1, s.y2), at(0, -80).second);
}

// On a northern conic map Antarctica is a ring about the pole, open at
// the back meridian: its fill, closed along the south border, stays
// outside the map (the border is a curve there, not a chord across it).
TEST_F(MapsTest, FarFillsStayOffConicMaps) {
  Ring antarctica{1, {}};
  for (int k = 0; k <= 720; ++k) antarctica.points.push_back({-180 + 0.5f * k, -70});
  antarctica.points.push_back({180, -90});
  antarctica.points.push_back({-180, -90});
  write_bdta(continents(), {antarctica});
  for (const char* keyword : {"conf", "albe", "coni"}) {
    for (const float xa : {-120.0f, -90.0f}) {
      map(keyword, xa, xa + 180, 20, 80);
      fill_settings().outline = false;
      shdpat(16);
      shdmap("anta");
      pen_flush();
      EXPECT_TRUE(polygons().empty() && vectors().empty()) << keyword << " " << xa;
      stdout_of([] { velfin(); });
    }
  }
}

// Land across the back meridian of a world map centred on -90 degrees is
// cut there: no line crosses the map, and its fill becomes two pieces,
// one at either edge.
TEST_F(MapsTest, BackMeridianCutsOutlinesAndSplitsFills) {
  write_bdta(continents(), {square(6, 80, 20, 20)});
  map("hamm", -180, 0, -90, 90, 0, 1001);
  ASSERT_NEAR(map_state().p.lc, -90, 1e-9);
  shdpat(16);
  shdmap("nort");
  const auto c = at(-90, 0);
  const float half_width = at(90, 0).first - c.first;
  for (const Segment& s : segments()) EXPECT_LT(std::fabs(s.x2 - s.x1), 0.2f * half_width);
  EXPECT_EQ(polygons().size(), size_t(2));
  stdout_of([] { velfin(); });
  // A world map centred on 0 keeps it whole.
  map("hamm", -180, 180, -90, 90, 0, 1001);
  shdpat(16);
  shdmap("nort");
  pen_flush();
  EXPECT_EQ(polygons().size(), size_t(1));
}

// Fills are clipped to the window and the hemisphere circle before they
// reach the device, which then fills them itself.
TEST_F(MapsTest, FillsAreClippedToTheMap) {
  write_bdta(continents(), {square(2, 80, -10, 60), square(3, -10, -10, 20)});
  map("merc", -90, 90, -60, 60);
  fill_settings().outline = false;
  shdpat(16);
  shdmap("all");
  pen_flush();
  EXPECT_EQ(polygons().size(), size_t(2));
  for (const Call& c : vectors()) ADD_FAILURE() << "hatched: " << c;
  stdout_of([] { velfin(); });
  map("orth", -180, 180, -90, 90, 0);
  fill_settings().outline = false;
  shdpat(16);
  shdmap("afri");  // from 80 to 140: partly behind the horizon
  pen_flush();
  ASSERT_EQ(polygons().size(), size_t(1));
  EXPECT_LE(polygons()[0].x, at(90, 0).first + 1);
  EXPECT_TRUE(vectors().empty());
  // Shaded contours likewise: a closed line about (85, 0) reaching behind
  // the horizon is filled within the circle only.
  std::vector<float> x(61), y(61), z(61 * 61);
  for (int i = 0; i < 61; ++i) x[i] = 55.0f + i, y[i] = -30.0f + i;
  for (int i = 0; i < 61; ++i)
    for (int j = 0; j < 61; ++j) z[i * 61 + j] = -((x[i] - 85) * (x[i] - 85) + y[j] * y[j]) / 400;
  // The device's polygons, every point of them.
  struct PolygonDriver final : Driver {
    std::vector<std::pair<float, float>>* points;
    explicit PolygonDriver(std::vector<std::pair<float, float>>* p) : points(p) {}
    void fill_polygon(const float* px, const float* py, int n, FillRule) override {
      for (int i = 0; i < n; ++i) points->push_back({px[i], py[i]});
    }
  };
  std::vector<std::pair<float, float>> filled;
  stdout_of([] { velfin(); });
  metafl("post");
  active_device().factory = [&filled](const DeviceRow&) { return std::make_unique<PolygonDriver>(&filled); };
  stdout_of([] { velini(); });
  active_device().context.scale = 1.0f;
  active_device().context.mapping = Mapping::DownRounded;
  axspos(400, 1900);
  axslen(2001, 1601);
  projct("orth");
  nograf();
  grafmp(-180, 180, -180, 45, -90, 90, -90, 45);
  const float level = -1;
  conshd(x.data(), 61, y.data(), 61, z.data(), &level, 1);
  pen_flush();
  ASSERT_FALSE(filled.empty());
  const auto c = at(0, 0);
  float widest = 0;
  for (const auto& [px, py] : filled) widest = std::max(widest, std::hypot(px - c.first, py - c.second));
  EXPECT_LE(widest, 802.0f);  // not beyond the horizon (and the frame)
  EXPECT_GT(widest, 790.0f);
}

}  // namespace
}  // namespace veltra::test

namespace veltra::test {
namespace {

// The library's own coastlines in every family of projections: no line
// runs across the map (at the date line, the poles or the horizon), and
// the GSHHS shorelines are drawn as well.
class CoastlineDrawingTest : public MapsTest {
 protected:
  void SetUp() override {
    MapsTest::SetUp();
    ::setenv("VELTRA", VELTRA_SOURCE_DIR "/data", 1);
  }
};

TEST_F(CoastlineDrawingTest, CoastlinesNeverCrossTheMap) {
  const struct {
    const char* keyword;
    float xa, xe, ya, ye, pole_lat;
    int resolution;
  } cases[] = {
      {"cyli", -180, 180, -90, 90, 0, 0},  {"cyli", -270, 90, -90, 90, 0, 0},
      {"merc", -180, 180, -85, 85, 0, 0},  {"hamm", -180, 180, -90, 90, 0, 0},
      {"hamm", -150, 30, -90, 90, 0, 0},   {"moll", -180, 180, -90, 90, 0, 0},
      {"wink", -180, 180, -90, 90, 0, 0},  {"sans", -180, 180, -90, 90, 0, 0},
      {"lamb", -180, 180, -90, 90, 45, 0}, {"orth", -180, 180, -90, 90, -90, 0},
      {"ster", -180, 180, -90, 90, 90, 0}, {"conf", -10, 30, 35, 70, 0, 0},
      {"lamb", -40, 60, 35, 70, 0, 0},     {"cyli", -180, 180, -90, 90, 0, 1},
      {"hamm", -180, 180, -90, 90, 0, 1},  {"hamm", -180, 180, -90, 90, 0, 5},
      {"cyli", -270, 90, -90, 90, 0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + std::to_string(c.xa) + " res " + std::to_string(c.resolution));
    mapres(c.resolution);
    map(c.keyword, c.xa, c.xe, c.ya, c.ye, c.pole_lat, 1001);
    const std::string out = stdout_of([] { world(); });
    EXPECT_EQ(out, "");
    const std::vector<Segment> drawn = segments();
    EXPECT_GT(drawn.size(), size_t(1000));
    float longest = 0;
    for (const Segment& s : drawn) longest = std::max(longest, std::hypot(s.x2 - s.x1, s.y2 - s.y1));
    EXPECT_LT(longest, 0.1f * 2001);
    stdout_of([] { velfin(); });
  }
  mapres(0);
}

}  // namespace
}  // namespace veltra::test
