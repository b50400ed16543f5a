// Map projections: forward transforms of known points for every keyword,
// shapes against the PROJ cartographic tool, conic standard parallels,
// the southern conic, hemisphere views and the range rules of grafmp.
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>
#include <sstream>

#include "charts/axes.h"
#include "draw/pen.h"
#include "fixture.h"
#include "maps/map_axes.h"
#include "maps/projection.h"

namespace veltra::test {
namespace {

constexpr double kRad = std::numbers::pi / 180;

struct Ranges {
  float xa, xe, ya, ye;
};

class MapProjectionTest : public VeltraTest {
 protected:
  // A map axis system of the projection on a 2001 x 1601 axis box with
  // its lower left corner at (400, 1900); nothing is drawn.
  void map(const char* keyword, Ranges r, float pole_lon = 0, float pole_lat = 0) {
    start_plot_units_run("post");
    axspos(400, 1900);
    axslen(2001, 1601);
    projct(keyword);
    mappol(pole_lon, pole_lat);
    nograf();
    grafmp(r.xa, r.xe, r.xa, (r.xe - r.xa) / 4, r.ya, r.ye, r.ya, (r.ye - r.ya) / 4);
    ASSERT_EQ(g().kernel.level, 2) << keyword;
  }
  static std::pair<double, double> at(float lon, float lat) {
    float x, y;
    user_to_plot(lon, lat, &x, &y);
    return {x, y};
  }
  void end_map() {
    end_axis_system();
    stdout_of([] { velfin(); });
  }
};

// Every keyword: its code, and the plain properties of its transform:
// the central longitude on the middle of the axis box, east to the right
// and north upwards, and mirror symmetry about the central meridian.
TEST_F(MapProjectionTest, EveryKeywordMapsTheCentreAndKeepsItsOrientation) {
  const struct {
    const char* keyword;
    int code;
    Ranges r;
  } cases[] = {
      {"cyli", 0, {-180, 180, -90, 90}},   {"merc", 1, {-180, 180, -80, 80}},
      {"exac", 2, {-180, 180, -80, 80}},   {"corr", 3, {-180, 180, -80, 80}},
      {"utm", 4, {-20, 40, -60, 60}},      {"obli", 5, {-40, 60, 20, 70}},
      {"equa", 6, {-180, 180, -90, 90}},   {"moll", 10, {-180, 180, -90, 90}},
      {"aito", 11, {-180, 180, -90, 90}},  {"hamm", 12, {-180, 180, -90, 90}},
      {"wink", 13, {-180, 180, -90, 90}},  {"sans", 14, {-180, 180, -90, 90}},
      {"elli", 15, {-180, 180, -90, 90}},  {"conf", 20, {-10, 30, 35, 70}},
      {"albe", 21, {-10, 30, 35, 70}},     {"poly", 22, {-10, 30, 35, 70}},
      {"coni", 23, {-10, 30, 35, 70}},     {"gnom", 30, {-40, 60, 35, 70}},
      {"orth", 31, {-40, 60, 35, 70}},     {"ster", 32, {-40, 60, 35, 70}},
      {"azim", 33, {-40, 60, 35, 70}},     {"lamb", 34, {-40, 60, 35, 70}},
  };
  for (const auto& c : cases) {
    map(c.keyword, c.r);
    SCOPED_TRACE(c.keyword);
    EXPECT_EQ(map_state().code, c.code);
    const float lc = (c.r.xa + c.r.xe) / 2, mid = (c.r.ya + c.r.ye) / 2;
    const float d = (c.r.xe - c.r.xa) / 4, h = (c.r.ye - c.r.ya) / 4;
    const auto centre = at(lc, mid);
    EXPECT_NEAR(centre.first, 400 + (c.code == 0 ? 1000 : 2001 / 2.0), 0.51);
    const auto east = at(lc + d, mid), west = at(lc - d, mid), north = at(lc, mid + h);
    EXPECT_GT(east.first, centre.first + 50);
    EXPECT_LT(north.second, centre.second - 50);
    EXPECT_NEAR(east.first - centre.first, centre.first - west.first, 0.05);
    EXPECT_NEAR(east.second, west.second, 0.05);
    end_map();
  }
}

TEST_F(MapProjectionTest, KnownPoints) {
  // Mercator: latitude 90 is taken as 89.99, a finite point.
  map("merc", {-180, 180, -85, 85});
  const auto pole = at(0, 90), almost = at(0, 89.99f);
  EXPECT_TRUE(std::isfinite(pole.second));
  EXPECT_NEAR(pole.second, almost.second, 0.1);  // 89.99 as a float lies a little off
  // The lower latitude on the lower axis, the upper on the upper one.
  EXPECT_NEAR(at(0, -85).second, 1900, 0.01);
  EXPECT_NEAR(at(0, 85).second, 1900 - 1600, 0.01);
  end_map();
  // Aitoff: the central longitude mid-box, the back meridian at u = pi,
  // with the scale set by the poles at v = +-pi/2.
  map("aito", {-180, 180, -90, 90});
  const double s = 1600 / std::numbers::pi;
  EXPECT_NEAR(at(0, 0).first, 400 + 1000.5, 0.01);
  EXPECT_NEAR(at(180, 0).first - at(0, 0).first, s * std::numbers::pi, 0.05);
  EXPECT_NEAR(at(0, 0).second - at(0, 90).second, 800, 0.05);
  end_map();
  // Hammer: the pole at v = sqrt 2, the back meridian at u = 2 sqrt 2.
  map("hamm", {-180, 180, -90, 90});
  EXPECT_NEAR((at(180, 0).first - at(0, 0).first) / (at(0, 0).second - at(0, 90).second), 2.0, 1e-4);
  end_map();
  // Transverse Mercator: the central meridian is a vertical line.
  map("utm", {-20, 40, -60, 60});
  for (float lat : {-60.0f, -10.0f, 30.0f, 60.0f}) EXPECT_NEAR(at(10, lat).first, 1400.5, 0.01);
  end_map();
  // Elliptical: the poles are points, the outline an ellipse of axes 2:1.
  map("elli", {-180, 180, -90, 90});
  EXPECT_NEAR(at(-120, 90).first, at(120, 90).first, 0.01);
  EXPECT_NEAR((at(180, 0).first - at(0, 0).first) / (at(0, 0).second - at(0, 90).second), 2.0, 1e-4);
  const auto e = at(180, 60), c0 = at(0, 0);
  const double ex = (e.first - c0.first) / 1600, ey = (c0.second - e.second) / 800;
  EXPECT_NEAR(ex * ex + ey * ey, 1.0, 1e-4);
  end_map();
  // Oblique Mercator: conformal along the great circle heading east
  // through the centre, so its points at equal distance on either side
  // lie on one horizontal line with the centre.
  map("obli", {-40, 60, 20, 70});
  const double lat0 = 45 * kRad;
  // The point 30 degrees along the great circle heading east from (10, 45).
  const double lat = std::asin(std::sin(lat0) * std::cos(30 * kRad)) / kRad;
  const double dlon = std::atan2(std::sin(30 * kRad), std::cos(lat0) * std::cos(30 * kRad)) / kRad;
  EXPECT_NEAR(at(10 + float(dlon), float(lat)).second, at(10, 45).second, 0.05);
  end_map();
}

// Hammer maps project whole arrays two or four points at a time: every
// point of an array, also those that need wrapping, are not finite or
// stand alone at the end, lands exactly where the point alone would.
TEST_F(MapProjectionTest, HammerArraysLandWhereSinglePointsDo) {
  const float nan = std::nanf(""), inf = INFINITY;
  std::vector<std::pair<float, float>> points = {
      {0, 0},       {180, 90},   {-180, -90}, {179.999f, 0.001f}, {-0.001f, 89.999f},
      {12.345f, 67.89f}, {250, 10}, {-300, -20}, {nan, 10},  {10, nan},
      {45, 95},     {-45, -200}, {inf, 0},    {0, -inf},   {120, 60},
      {-120, -60},  {1e30f, 5},  {33, 1e30f}, {-179.5f, 45}};
  // A long run of ordinary points, broken once by a point to wrap.
  for (int k = 0; k < 41; ++k)
    points.emplace_back(k == 22 ? 200.0f : -179.0f + 8.9f * float(k), -89.5f + 4.43f * float(k));
  for (const Ranges r : {Ranges{-180, 180, -90, 90}, Ranges{-60, 120, -90, 90}}) {
    map("hamm", r);
    std::vector<float> x, y;
    for (const auto& [lon, lat] : points) x.push_back(lon), y.push_back(lat);
    for (size_t n : {points.size(), points.size() - 1}) {
      std::vector<float> px(n), py(n);
      user_to_plot_points(x.data(), y.data(), px.data(), py.data(), int(n));
      for (size_t i = 0; i < n; ++i) {
        float sx, sy;
        user_to_plot(x[i], y[i], &sx, &sy);
        EXPECT_EQ(px[i], sx) << "point " << i << " of " << n << ", map from " << r.xa;
        EXPECT_EQ(py[i], sy) << "point " << i << " of " << n << ", map from " << r.xa;
      }
    }
    end_map();
  }
}

// A run of points drawn at once leaves the same lines as the points drawn
// one by one: on world maps with and without a step across the back
// meridian, and on cylindrical, conic and azimuthal maps.
TEST_F(MapProjectionTest, PointRunsDrawWhatSinglePointsDraw) {
  struct Case {
    const char* keyword;
    Ranges r;
  };
  const Case cases[] = {{"hamm", {-180, 180, -90, 90}}, {"hamm", {-60, 120, -90, 90}},
                        {"moll", {-180, 180, -90, 90}}, {"merc", {-180, 180, -80, 80}},
                        {"conf", {-10, 30, 10, 60}},    {"lamb", {-180, 180, -90, 90}}};
  std::vector<double> lon, lat;
  for (double w = -180; w <= 180; w += 1) lon.push_back(w), lat.push_back(40);  // a parallel
  for (double w = 170; w <= 200; w += 2.5) lon.push_back(w), lat.push_back(-20);  // across 180
  lon.push_back(30), lat.push_back(89.5);
  // The first 361 points are the parallel alone, with no step across.
  auto draw = [&](size_t n, bool at_once) {
    calls_.clear();
    map_move(-170, 0);
    if (at_once) {
      map_draw_points(lon.data(), lat.data(), int(n));
    } else {
      for (size_t i = 0; i < n; ++i) map_draw(lon[i], lat[i]);
    }
    pen_flush();
    return vectors();
  };
  for (const Case& c : cases) {
    map(c.keyword, c.r);
    for (size_t n : {size_t(361), lon.size()}) {
      const std::vector<Call> single = draw(n, false);
      EXPECT_GT(single.size(), 10u) << c.keyword;
      EXPECT_EQ(draw(n, true), single) << c.keyword << " from " << c.r.xa << ", " << n << " points";
    }
    end_map();
  }
}

// Conic maps put their standard parallels at a quarter and three
// quarters of the latitude range; there the scale of the parallels is
// the same, and smaller between them.
TEST_F(MapProjectionTest, ConicStandardParallels) {
  for (const char* keyword : {"conf", "albe", "coni"}) {
    SCOPED_TRACE(keyword);
    map(keyword, {-20, 20, 30, 70});
    auto parallel_scale = [](float lat) {
      const auto a = at(-0.5f, lat), b = at(0.5f, lat);
      return std::hypot(b.first - a.first, b.second - a.second) / std::cos(lat * kRad);
    };
    EXPECT_NEAR(parallel_scale(40) / parallel_scale(60), 1.0, 1e-4);
    EXPECT_LT(parallel_scale(50), parallel_scale(40) * 0.999);
    end_map();
  }
}

TEST_F(MapProjectionTest, SouthernConicHasItsPoleBelow) {
  map("conf", {-20, 20, -70, -30});
  const auto sw = at(-20, -70), se = at(20, -70), nw = at(-20, -30), ne = at(20, -30);
  EXPECT_GT(sw.second, nw.second);                        // south is down
  EXPECT_LT(se.first - sw.first, ne.first - nw.first);    // meridians meet towards the south
  EXPECT_NEAR(at(0, -70).second, 1900, 0.5);
  EXPECT_NEAR(at(0, -30).second, 300, 0.5);
  end_map();
}

// A latitude range above 90 degrees shows a whole hemisphere as a circle
// of diameter min(lx, ly) about the centre of mappol.
TEST_F(MapProjectionTest, HemisphereCircle) {
  for (const char* keyword : {"orth", "lamb", "ster", "azim", "gnom"}) {
    SCOPED_TRACE(keyword);
    map(keyword, {-180, 180, -90, 90}, 20, 40);
    const auto centre = at(20, 40);
    EXPECT_NEAR(centre.first, 1400.5, 0.01);
    EXPECT_NEAR(centre.second, 1900 - 800.5, 0.01);
    const double horizon = std::string(keyword) == "gnom" ? 85 : 90;
    // Points at the horizon's distance from the centre, in four directions.
    for (double bearing : {0.0, 90.0, 200.0, 300.0}) {
      const double b = bearing * kRad, d = horizon * kRad, p0 = 40 * kRad;
      const double lat = std::asin(std::sin(p0) * std::cos(d) + std::cos(p0) * std::sin(d) * std::cos(b));
      const double lon = 20 + std::atan2(std::sin(b) * std::sin(d) * std::cos(p0),
                                         std::cos(d) - std::sin(p0) * std::sin(lat)) / kRad;
      const auto p = at(float(lon), float(lat / kRad));
      EXPECT_NEAR(std::hypot(p.first - centre.first, p.second - centre.second), 800, 0.1) << bearing;
    }
    float cx = 0, cy = 0, r = 0;
    ASSERT_TRUE(axes_state().transform);
    EXPECT_TRUE(axes_state().transform->circle_window(&cx, &cy, &r));
    EXPECT_NEAR(r, 800.5 + 1, 0.01);  // with the frame
    end_map();
  }
}

TEST_F(MapProjectionTest, GrafmpRefusesRangesTheProjectionCannotShow) {
  const struct {
    const char* keyword;
    Ranges r;
    bool accepted;
  } cases[] = {
      {"merc", {-180, 180, -85, 85}, true},    {"merc", {-180, 180, -85, 86}, false},
      {"cyli", {-540, 540, -180, 180}, true},  {"cyli", {-541, 0, 0, 10}, false},
      {"hamm", {-180, 190, -90, 90}, false},   {"conf", {-10, 30, -10, 40}, false},
      {"conf", {-10, 30, -40, 0}, true},       {"lamb", {-100, 90, 30, 60}, false},
      {"lamb", {-90, 90, 30, 60}, true},       {"lamb", {-180, 180, -90, 90}, true},
      {"merc", {10, 10, 0, 20}, false},        {"merc", {0, 20, 30, 10}, false},
  };
  for (const auto& c : cases) {
    start_plot_units_run("post");
    projct(c.keyword);
    nograf();
    const std::string out = stdout_of([&] { grafmp(c.r.xa, c.r.xe, c.r.xa, 5, c.r.ya, c.r.ye, c.r.ya, 5); });
    EXPECT_EQ(g().kernel.level, c.accepted ? 2 : 1) << c.keyword << " " << c.r.xa << " " << c.r.ye;
    EXPECT_EQ(out.find("Warning") == std::string::npos, c.accepted) << out;
    stdout_of([] { velfin(); });
  }
  start_plot_units_run("post");
  EXPECT_NE(stdout_of([] { projct("xyz"); }).find("Warning   2"), std::string::npos);
  EXPECT_EQ(map_state().code, 0);
  EXPECT_NE(stdout_of([] { mappol(0, 91); }).find("Warning   2"), std::string::npos);
}

// The shape of every projection that PROJ also knows, against its
// output: after the best similarity (scale, rotation, offset) the points
// agree within 1e-4 of the map's extent, and the rotation is nil (north
// up, east to the right, never mirrored).
TEST_F(MapProjectionTest, ShapesAgreeWithProj) {
  if (std::system("proj 2>/dev/null </dev/null >/dev/null; command -v proj >/dev/null") != 0)
    VELTRA_MISSING_READER("proj (Debian package proj-bin) is not installed");
  const struct {
    const char* keyword;
    Ranges r;
    float pole_lon, pole_lat;
    const char* proj;
  } cases[] = {
      {"merc", {-180, 180, -80, 80}, 0, 0, "+proj=merc +R=1"},
      {"exac", {-180, 180, -80, 80}, 0, 0, "+proj=merc +ellps=WGS84"},
      {"corr", {-180, 180, -80, 80}, 0, 0, "+proj=mill +R=1"},
      {"equa", {-180, 180, -80, 80}, 0, 0, "+proj=cea +R=1"},
      {"utm", {-20, 40, -60, 60}, 0, 0, "+proj=tmerc +R=1 +lon_0=10"},
      {"moll", {-180, 180, -90, 90}, 0, 0, "+proj=moll +R=1"},
      {"aito", {-180, 180, -90, 90}, 0, 0, "+proj=aitoff +R=1"},
      {"hamm", {-180, 180, -90, 90}, 0, 0, "+proj=hammer +R=1"},
      {"wink", {-180, 180, -90, 90}, 0, 0, "+proj=wintri +R=1 +lat_1=40"},
      {"sans", {-180, 180, -90, 90}, 0, 0, "+proj=sinu +R=1"},
      {"hamm", {-60, 120, -90, 90}, 0, 0, "+proj=hammer +R=1 +lon_0=30"},
      {"conf", {-10, 30, 35, 70}, 0, 0, "+proj=lcc +R=1 +lon_0=10 +lat_1=43.75 +lat_2=61.25"},
      {"albe", {-10, 30, 35, 70}, 0, 0, "+proj=aea +R=1 +lon_0=10 +lat_1=43.75 +lat_2=61.25"},
      {"coni", {-10, 30, 35, 70}, 0, 0, "+proj=eqdc +R=1 +lon_0=10 +lat_1=43.75 +lat_2=61.25"},
      {"conf", {-10, 30, -70, -30}, 0, 0, "+proj=lcc +R=1 +lon_0=10 +lat_1=-40 +lat_2=-60"},
      {"poly", {-10, 30, 35, 70}, 0, 0, "+proj=poly +R=1 +lon_0=10"},
      {"lamb", {-40, 60, 35, 70}, 0, 0, "+proj=laea +R=1 +lon_0=10 +lat_0=52.5"},
      {"ster", {-40, 60, 35, 70}, 0, 0, "+proj=stere +R=1 +lon_0=10 +lat_0=52.5"},
      {"orth", {-40, 60, 35, 70}, 0, 0, "+proj=ortho +R=1 +lon_0=10 +lat_0=52.5"},
      {"gnom", {-40, 60, 35, 70}, 0, 0, "+proj=gnom +R=1 +lon_0=10 +lat_0=52.5"},
      {"azim", {-40, 60, 35, 70}, 0, 0, "+proj=aeqd +R=1 +lon_0=10 +lat_0=52.5"},
      {"lamb", {-180, 180, -90, 90}, -30, 45, "+proj=laea +R=1 +lon_0=-30 +lat_0=45"},
      {"orth", {-180, 180, -90, 90}, 0, 90, "+proj=ortho +R=1 +lon_0=0 +lat_0=90"},
      {"ster", {-180, 180, -90, 90}, 0, -90, "+proj=stere +R=1 +lon_0=0 +lat_0=-90"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + c.proj);
    map(c.keyword, c.r, c.pole_lon, c.pole_lat);
    const Projection& p = map_state().p;
    // Points inside the ranges (a margin from edges where a projection
    // splits), for azimuthal maps within 80 degrees of the centre.
    std::vector<std::pair<double, double>> geo;
    for (int i = 0; i <= 12; ++i)
      for (int j = 0; j <= 8; ++j) {
        const double lon = c.r.xa + (c.r.xe - c.r.xa) * (0.02 + 0.96 * i / 12.0);
        const double lat = c.r.ya + (c.r.ye - c.r.ya) * (0.02 + 0.96 * j / 8.0);
        if (p.family() == ProjectionFamily::Azimuthal) {
          double A, delta;
          azimuth_distance(lon, lat, &A, &delta);
          if (delta > 80 * kRad) continue;
        }
        geo.push_back({lon, lat});
      }
    std::ostringstream input;
    input.precision(12);
    for (const auto& q : geo) input << q.first << " " << q.second << "\n";
    const std::filesystem::path in = dir_ / "points.txt", out = dir_ / "projected.txt";
    std::ofstream(in) << input.str();
    const std::string command = std::string("proj ") + c.proj + " -f %.12f <" + in.string() + " >" + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::istringstream result(read_file(out));
    std::vector<std::complex<double>> ours, theirs;
    for (const auto& q : geo) {
      double x, y;
      ASSERT_TRUE(result >> x >> y);
      const auto mine = at(float(q.first), float(q.second));
      ours.push_back({mine.first, -mine.second});  // plot y grows downwards
      theirs.push_back({x, y});
    }
    std::complex<double> mo, to;
    for (size_t i = 0; i < ours.size(); ++i) mo += ours[i], to += theirs[i];
    mo /= double(ours.size()), to /= double(ours.size());
    std::complex<double> num;
    double den = 0, extent = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
      num += std::conj(ours[i] - mo) * (theirs[i] - to);
      den += std::norm(ours[i] - mo);
      extent = std::max(extent, std::abs(theirs[i] - to));
    }
    const std::complex<double> a = num / den;
    double worst = 0;
    for (size_t i = 0; i < ours.size(); ++i)
      worst = std::max(worst, std::abs(theirs[i] - to - a * (ours[i] - mo)));
    EXPECT_LT(worst / extent, 1e-4);
    EXPECT_NEAR(std::arg(a), 0, 1e-4);
    end_map();
  }
}

}  // namespace
}  // namespace veltra::test
