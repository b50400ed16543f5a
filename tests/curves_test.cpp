// Curves: interpolation modes, symbols, attribute cycling and counters,
// spline interpolation with its limits, out-of-axis reports, clipping and
// a whole PostScript page.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "charts/axes.h"
#include "charts/curve_state.h"
#include "draw/pen.h"
#include "fixture.h"

namespace veltra::test {
namespace {

const std::filesystem::path kGolden = std::filesystem::path(VELTRA_SOURCE_DIR) / "tests/golden";

struct Point {
  int x, y;
  bool operator==(const Point&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Point& p) {
  return os << "(" << p.x << "," << p.y << ")";
}
using Polyline = std::vector<Point>;

class CurvesTest : public VeltraTest {
 protected:
  // An axis system of 100 plot units per user unit: user (x, y) lies at
  // plot (100 + 100 x, 1100 - 100 y); the window is 101..1099 both ways.
  void start(const char* xscale = "lin") {
    start_plot_units_run("post");
    axsscl(xscale, "x");
    axspos(100, 1100);
    axslen(1001, 1001);
    nograf();
    if (std::string(xscale) == "log")
      graf(0, 1, 0, 1, 0, 10, 0, 1);
    else
      graf(0, 10, 0, 1, 0, 10, 0, 1);
    calls_.clear();
  }
  // The device's polylines: each MOVE starts a new one.
  std::vector<Polyline> polylines() {
    pen_flush();
    std::vector<Polyline> out;
    for (const Call& c : vectors()) {
      if (c.value == MOVE || out.empty()) out.emplace_back();
      out.back().push_back({int(c.x), int(c.y)});
    }
    // A lone MOVE draws nothing.
    std::erase_if(out, [](const Polyline& l) { return l.size() < 2; });
    return out;
  }
  std::vector<int> colours() const {
    std::vector<int> out;
    for (const Call& c : calls_)
      if (c.op == "colour") out.push_back(c.value);
    return out;
  }
  std::string drawn(const std::vector<float>& x, const std::vector<float>& y) {
    return stdout_of([&] { curve(x.data(), y.data(), int(x.size())); });
  }
};

TEST_F(CurvesTest, OnePointDrawsOnlyItsSymbol) {
  start();
  incmrk(-1);
  marker(3);  // plus: two strokes of the symbol size
  EXPECT_EQ(drawn({5}, {5}), "");
  EXPECT_EQ(polylines(), (std::vector<Polyline>{{{582, 600}, {618, 600}}, {{600, 582}, {600, 618}}}));
  calls_.clear();
  incmrk(0);
  EXPECT_EQ(drawn({5}, {5}), " <<<< Warning   2: Incorrect parameter in curve!   (   1)\n");
  EXPECT_EQ(drawn({}, {}), " <<<< Warning   2: Incorrect parameter in curve!   (   0)\n");
  EXPECT_TRUE(polylines().empty());
}

TEST_F(CurvesTest, InterpolationModesDrawTheirPaths) {
  struct Case {
    const char* mode;
    float bar_width;
    std::vector<Polyline> expected;
  };
  // Points (1, 1), (2, 3), (3, 2).
  const std::vector<Case> cases = {
      {"line", 0.75f, {{{200, 1000}, {300, 800}, {400, 900}}}},
      // Horizontal pieces 0.5..1.5, 1.5..2.5, 2.5..3.5, jumps half-way.
      {"step",
       0.75f,
       {{{150, 1000}, {200, 1000}, {250, 1000}, {250, 800}, {300, 800}, {350, 800}, {350, 900},
         {400, 900}, {450, 900}}}},
      {"stairs", 0.75f, {{{200, 1000}, {300, 1000}, {300, 800}, {400, 800}, {400, 900}}}},
      {"stem", 0.75f, {{{200, 1099}, {200, 1000}}, {{300, 1099}, {300, 800}}, {{400, 1099}, {400, 900}}}},
      // A relative width of the first distance, from the origin line; the
      // bar sides start at the window edge, one unit above the axis line.
      {"bars",
       0.5f,
       {{{175, 1099}, {175, 1000}, {225, 1000}, {225, 1099}},
        {{275, 1099}, {275, 800}, {325, 800}, {325, 1099}},
        {{375, 1099}, {375, 900}, {425, 900}, {425, 1099}}}},
      // An absolute width in plot units.
      {"bars",
       -40.0f,
       {{{180, 1099}, {180, 1000}, {220, 1000}, {220, 1099}},
        {{280, 1099}, {280, 800}, {320, 800}, {320, 1099}},
        {{380, 1099}, {380, 900}, {420, 900}, {420, 1099}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.bar_width));
    start();
    polcrv(c.mode);
    barwth(c.bar_width);
    EXPECT_EQ(drawn({1, 2, 3}, {1, 3, 2}), "");
    EXPECT_EQ(polylines(), c.expected);
    TearDown();
    SetUp();
  }
}

TEST_F(CurvesTest, SymbolsAtEveryNthPointWithTheLine) {
  start();
  incmrk(2);
  marker(4);  // cross
  hsymbl(20);
  drawn({1, 2, 3, 4, 5}, {1, 1, 1, 1, 1});
  const std::vector<Polyline> p = polylines();
  // Symbols at points 0, 2 and 4 (two strokes each), then the line.
  ASSERT_EQ(p.size(), 7u);
  EXPECT_EQ(p[0], (Polyline{{190, 990}, {210, 1010}}));
  EXPECT_EQ(p[2], (Polyline{{390, 990}, {410, 1010}}));
  EXPECT_EQ(p[4], (Polyline{{590, 990}, {610, 1010}}));
  EXPECT_EQ(p[6], (Polyline{{200, 1000}, {300, 1000}, {400, 1000}, {500, 1000}, {600, 1000}}));
}

TEST_F(CurvesTest, ThirtyOneCurvesCycleAndWrap) {
  start();
  chncrv("both");
  incmrk(1);
  hsymbl(20);
  const int foreground = colour_state().current;
  std::vector<std::vector<Polyline>> lines;
  auto near = [](int end) { return [end](const Point& q) { return std::abs(q.x - end) <= 10; }; };
  for (int i = 1; i <= 31; ++i) {
    calls_.clear();
    const float y = float(i) / 4;
    drawn({1, 9}, {y, y});
    // The curve's own colour first, the one before it again at the end.
    const std::vector<int> c = colours();
    ASSERT_FALSE(c.empty()) << "curve " << i;
    EXPECT_EQ(c.front(), colour_state().curve_sequence[(i - 1) % 30]) << "curve " << i;
    EXPECT_EQ(colour_state().current, foreground) << "curve " << i;
    // The line's pieces, without the symbols at both ends.
    std::vector<Polyline> pieces;
    for (const Polyline& l : polylines())
      if (!std::all_of(l.begin(), l.end(), near(200)) && !std::all_of(l.begin(), l.end(), near(1000)))
        pieces.push_back(l);
    lines.push_back(pieces);
  }
  // Curve 1 and curve 31 are solid; curve 2 is dotted, curve 30 (line
  // type 5, dashes of 20 and gaps of 15) dashed.
  EXPECT_EQ(lines[0].size(), 1u);
  EXPECT_EQ(lines[30].size(), 1u);
  EXPECT_EQ(lines[0][0].front().x, 200);
  EXPECT_EQ(lines[0][0].back().x, 1000);
  EXPECT_GT(lines[1].size(), 10u);
  EXPECT_EQ(lines[29].front(), (Polyline{{200, lines[29].front()[0].y}, {220, lines[29].front()[0].y}}));
  // The legend table holds 30 entries; curve 31 did not replace entry 1.
  EXPECT_EQ(curve_state().entry_count, 30);
  for (int i = 1; i <= 30; ++i) {
    const LegendEntry& e = curve_state().entries[i - 1];
    SCOPED_TRACE(i);
    EXPECT_EQ(e.colour, colour_state().curve_sequence[i - 1]);
    EXPECT_EQ(e.line_type, (i - 1) % 8);
    // Symbols 0, then 1..20 in turn.
    EXPECT_EQ(e.symbol, i == 1 ? 0 : (i - 2) % 20 + 1);
  }
  EXPECT_EQ(symbol_state().marker, 11);  // curve 31 used 10
  // Colour and line style are back to what they were.
  EXPECT_EQ(colour_state().current, foreground);
  EXPECT_EQ(line_state().line_type, 0);
  EXPECT_EQ(line_state().pattern_length, 1);
}

TEST_F(CurvesTest, EndOfAxisSystemRestartsCounting) {
  start();
  chncrv("colo");
  incmrk(1);
  drawn({1, 2}, {1, 1});
  drawn({1, 2}, {2, 2});
  EXPECT_EQ(curve_state().entry_count, 2);
  EXPECT_EQ(symbol_state().marker, 2);
  end_axis_system();
  graf(0, 10, 0, 1, 0, 10, 0, 1);
  calls_.clear();
  drawn({1, 2}, {3, 3});
  EXPECT_EQ(colours().front(), colour_state().curve_sequence[0]);
  EXPECT_EQ(curve_state().entry_count, 1);
  EXPECT_EQ(curve_state().entries[0].symbol, 0);
  EXPECT_EQ(symbol_state().marker, 1);
}

TEST_F(CurvesTest, SplineLimitsAndWarnings) {
  struct Case {
    const char* name;
    const char* mode;
    int k;
    std::vector<float> x, y;
    const char* warning;
  };
  // n points along y = 5, x from 1 to below 9.
  auto xs = [](int n) {
    std::vector<float> x;
    for (int i = 0; i < n; ++i) x.push_back(1 + 8 * float(i) / float(n));
    return x;
  };
  auto ys = [](int n) { return std::vector<float>(size_t(n), 5.0f); };
  const std::vector<Case> cases = {
      {"142 points", "spli", 3, xs(142), ys(142), ""},
      {"143 points", "spli", 3, xs(143), ys(143),
       " <<<< Warning  31: Incorrect number of points for spline interpolation in curve!   ( 143)\n"},
      // The extremes of the work area: the lowest and the highest order.
      {"order 3, 200 points", "spli", 2, xs(200), ys(200), ""},
      {"order 3, 201 points", "pspl", 2, xs(201), ys(201),
       " <<<< Warning  31: Incorrect number of points for spline interpolation in curve!   ( 201)\n"},
      {"order 11, 47 points", "pspl", 10, xs(47), ys(47), ""},
      {"order 11, 48 points", "spli", 10, xs(48), ys(48),
       " <<<< Warning  31: Incorrect number of points for spline interpolation in curve!   (  48)\n"},
      {"order above the point count", "spli", 5, {1, 2, 3, 4, 5}, {1, 2, 1, 2, 1},
       " <<<< Warning  31: Incorrect number of points for spline interpolation in curve!   (   5)\n"},
      {"x not increasing", "spli", 3, {1, 2, 2, 4}, {1, 2, 1, 2},
       " <<<< Warning  32: No increasing x coordinates for spline interpolation in curve!\n"},
      {"x decreasing", "spli", 3, {4, 3, 2, 1}, {1, 2, 1, 2},
       " <<<< Warning  32: No increasing x coordinates for spline interpolation in curve!\n"},
      // A repeated point gives two equal parameters: two equal rows.
      {"parametric, repeated point", "pspl", 3, {1, 2, 2, 3, 4}, {1, 2, 2, 1, 3},
       " <<<< Warning  38: Singular matrix in curve!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    polcrv(c.mode);
    splmod(c.k, 200);
    EXPECT_EQ(drawn(c.x, c.y), c.warning);
    pen_flush();
    int draws = 0;
    for (const Call& v : vectors()) draws += v.value == DRAW;
    // From the first point: 199 interpolated points and the last point.
    EXPECT_EQ(draws, *c.warning ? 0 : 200);
    TearDown();
    SetUp();
  }
}

// Order-4 splines reproduce cubics exactly, so the interpolated points
// lie on the cubic through the data.
TEST_F(CurvesTest, SplineThroughACubicFollowsIt) {
  auto cubic = [](float x) { return 0.05f * x * x * x - 0.6f * x * x + 1.5f * x + 4; };
  std::vector<float> x, y;
  for (float v : {0.5f, 1.0f, 2.5f, 3.0f, 4.5f, 6.0f, 7.0f, 8.0f, 9.5f}) x.push_back(v), y.push_back(cubic(v));
  start();
  polcrv("spline");
  splmod(3, 50);
  EXPECT_EQ(drawn(x, y), "");
  const std::vector<Polyline> p = polylines();
  ASSERT_EQ(p.size(), 1u);
  ASSERT_EQ(p[0].size(), 51u);
  for (int j = 0; j <= 50; ++j) {
    const float u = 0.5f + float(j) * 9.0f / 50;
    EXPECT_EQ(p[0][j].x, int(std::lround(100 + 100 * u))) << j;
    EXPECT_NEAR(p[0][j].y, 1100 - 100 * cubic(u), 1.01) << j;
  }
}

TEST_F(CurvesTest, ParametricSplineOfAStraightLineStaysOnIt) {
  start();
  polcrv("pspl");
  splmod(2, 20);  // order 3: midpoint knots
  EXPECT_EQ(drawn({1, 2, 4, 5, 8}, {1, 2, 4, 5, 8}), "");
  const std::vector<Polyline> p = polylines();
  ASSERT_EQ(p.size(), 1u);
  ASSERT_EQ(p[0].size(), 21u);
  for (size_t j = 1; j < p[0].size(); ++j) {
    EXPECT_NEAR(p[0][j].x + p[0][j].y, 1200, 1) << j;  // on y = x
    EXPECT_GT(p[0][j].x, p[0][j - 1].x) << j;  // evenly along it
    EXPECT_NEAR(p[0][j].x - p[0][j - 1].x, 35, 1) << j;
  }
}

TEST_F(CurvesTest, SplineOnALogarithmicAxisSamplesEvenDecades) {
  start("log");  // x from 1 to 10 over 1000 plot units
  polcrv("spli");
  splmod(3, 10);
  EXPECT_EQ(drawn({1, 2, 4, 7, 10}, {1, 2, 3, 4, 5}), "");
  const std::vector<Polyline> p = polylines();
  ASSERT_EQ(p.size(), 1u);
  ASSERT_EQ(p[0].size(), 11u);
  for (int j = 0; j <= 10; ++j) EXPECT_NEAR(p[0][j].x, 100 + 100 * j, 1) << j;
}

TEST_F(CurvesTest, PointsOutsideTheScalingAreReported) {
  start();
  const std::string out = drawn({20, 1e7f, 5, 3e-7f, 0}, {5, 5, -2e-7f, 12, 0});
  EXPECT_EQ(out,
            " <<<< (20.000000 / 5.000000) out of axis scaling!\n"
            " <<<< (  1.0000e+07 / 5.000000) out of axis scaling!\n"
            " <<<< (5.000000 / -2.0000e-07) out of axis scaling!\n"
            " <<<< (  3.0000e-07 / 12.000000) out of axis scaling!\n");
  // Every point clipped at the window, nothing beyond it.
  for (const Polyline& l : polylines())
    for (const Point& q : l) {
      EXPECT_GE(q.x, 101);
      EXPECT_LE(q.x, 1099);
    }
  // All outside: one line per point, nothing visible.
  calls_.clear();
  EXPECT_EQ(drawn({11, 12}, {5, 6}),
            " <<<< (11.000000 / 5.000000) out of axis scaling!\n"
            " <<<< (12.000000 / 6.000000) out of axis scaling!\n");
  EXPECT_TRUE(polylines().empty());
  // Silent while warnings are off.
  g().kernel.error_output_mode = kWarningsOff;
  EXPECT_EQ(drawn({11, 12}, {5, 6}), "");
}

// A long line goes to the pen in runs of converted points; the device gets
// the same calls as from the same points drawn one by one, also where the
// line leaves the window, jumps to a point that is not a number and is
// drawn with an origin. The points outside the scaling are reported once,
// in order, also when the first of them comes late. 996 points end in a
// run of five, the narrow vectors' case.
TEST_F(CurvesTest, LongCurveDrawsAsItsPointsOneByOne) {
  start();
  pen_state().origin_x = 7, pen_state().origin_y = -3;
  std::vector<float> x(996), y(996);
  std::string report;
  char line[96];
  for (size_t i = 0; i < x.size(); ++i) {
    x[i] = 0.01f * float(i);
    y[i] = i == 500 ? NAN : 5 - 7 * std::sin(0.006f * float(i));
    if (y[i] < 0 || y[i] > 10) {
      ASSERT_GT(std::fabs(y[i]), 1e-6f);
      std::snprintf(line, sizeof line, " <<<< (%f / %f) out of axis scaling!\n", double(x[i]),
                    double(y[i]));
      report += line;
    }
  }
  ASSERT_GT(report.size(), 0u);
  ASSERT_FALSE(y[0] < 0 || y[0] > 10);  // the first point outside comes in a later run
  const long before = g().kernel.vector_count;
  EXPECT_EQ(drawn(x, y), report);
  pen_flush();
  const std::vector<Call> by_runs = calls_;
  const long counted = g().kernel.vector_count - before;

  calls_.clear();
  pen_flush();
  clip_to_axis_system(0);
  user_move(x[0], y[0]);
  for (size_t i = 1; i < x.size(); ++i) user_draw(x[i], y[i]);
  pen_flush();
  clip_to_axis_system(1);
  EXPECT_EQ(calls_, by_runs);
  EXPECT_EQ(g().kernel.vector_count - before - counted, counted);
  // Three passes (two with an offset) and a dash pattern, which the pen
  // takes point by point: still one report, in the same order.
  curve_state().passes = 3;
  EXPECT_EQ(drawn(x, y), report);
  curve_state().passes = 1;
  dash();
  EXPECT_EQ(drawn(x, y), report);
}

TEST_F(CurvesTest, LogarithmicAxisRefusesNonPositiveValues) {
  start("log");
  // y is linear: a negative y is only out of the scaling.
  EXPECT_EQ(drawn({1, 2}, {-1, 2}), " <<<< (1.000000 / -1.000000) out of axis scaling!\n");
  calls_.clear();
  EXPECT_EQ(drawn({0, 2}, {1, 2}), " <<<< Warning  27: Non positive values for log scaling in curve!\n");
  EXPECT_TRUE(polylines().empty());
  end_axis_system();
  axsscl("log", "xy");
  graf(0, 1, 0, 1, 0, 1, 0, 1);
  EXPECT_EQ(drawn({0, 2}, {1, -2}),
            " <<<< Warning  27: Non positive values for log scaling in curve!\n"
            " <<<< Warning  27: Non positive values for log scaling in curve!\n");
}

TEST_F(CurvesTest, ClippingToTheWindowAndNoclip) {
  start();
  const int saved[4] = {pen_state().clip_xmin, pen_state().clip_ymin, pen_state().clip_xmax, pen_state().clip_ymax};
  drawn({5, 15}, {5, 5});
  EXPECT_EQ(polylines(), (std::vector<Polyline>{{{600, 600}, {1099, 600}}}));
  EXPECT_EQ(pen_state().clip_xmin, saved[0]);
  EXPECT_EQ(pen_state().clip_xmax, saved[2]);
  calls_.clear();
  noclip();
  stdout_of([] {
    const float x[] = {5, 15}, y[] = {5, 5};
    curve(x, y, 2);
  });
  EXPECT_EQ(polylines(), (std::vector<Polyline>{{{600, 600}, {1600, 600}}}));
}

TEST_F(CurvesTest, PassesAreDrawnSideBySide) {
  start();
  curve_state().passes = 3;
  drawn({1, 5}, {5, 5});
  // Offsets 0, 1 and -1 move a horizontal line up and down.
  EXPECT_EQ(polylines(), (std::vector<Polyline>{{{200, 600}, {600, 600}},
                                                 {{200, 599}, {600, 599}},
                                                 {{200, 601}, {600, 601}}}));
  EXPECT_EQ(pen_state().line_offset, 0);
}

TEST_F(CurvesTest, SettersCheckTheirValues) {
  metafl("post");
  record();
  stdout_of([] { velini(); });
  EXPECT_EQ(stdout_of([] { splmod(1, 100); }), " <<<< Warning   2: Incorrect parameter in splmod!   (   1)\n");
  EXPECT_EQ(stdout_of([] { splmod(4, 4); }), " <<<< Warning   2: Incorrect parameter in splmod!   (   4)\n");
  EXPECT_EQ(curve_state().spline_order, 3);
  EXPECT_EQ(curve_state().spline_points, 200);
  EXPECT_EQ(stdout_of([] { polcrv("cubic"); }), " <<<< Warning   2: Incorrect parameter in polcrv!   (cubic)\n");
  EXPECT_EQ(curve_state().mode, kLine);
  EXPECT_EQ(stdout_of([] { chncrv("all"); }), " <<<< Warning   2: Incorrect parameter in chncrv!   (all)\n");
  polcrv("stairs");
  EXPECT_EQ(curve_state().mode, kStairs);
  EXPECT_EQ(stdout_of([] {
              const float v[] = {1, 2};
              curve(v, v, 2);
            }),
            " <<<< Warning   3: Incorrect level in curve!   (   1)\n");
}

// A page of every mode with symbols, one small axis system each, checked
// by a PostScript reader and against the golden file.
TEST_F(CurvesTest, PostScriptPageOfAllModes) {
  metafl("pscl");
  setpag("da4p");
  stdout_of([] {
    velini();
    const float x[] = {0, 1, 3, 4.5f, 6, 8, 9, 11, 12, 12.5f, 13, 15, 16, 17, 19, 20};
    const float y[] = {2, 4, 4.5f, 3, 1, 7, 2, 3, 5, 2, 2.5f, 2, 4, 6, 5.5f, 4};
    const char* modes[] = {"line", "step", "bars", "spli", "pspl", "stem", "stai"};
    chncrv("both");
    incmrk(1);
    hsymbl(20);
    axslen(1500, 300);
    nograf();
    for (int m = 0; m < 7; ++m) {
      axspos(300, 600 + 380 * m);
      graf(0, 20, 0, 5, 0, 8, 0, 2);
      line(300, 600 + 380 * m, 1800, 600 + 380 * m);  // the origin line
      polcrv(modes[m]);
      curve(x, y, 16);
      end_axis_system();
    }
    velfin();
  });
  const std::string text = read_file("veltra.psc");
  if (std::getenv("VELTRA_UPDATE_GOLDEN")) std::ofstream(kGolden / "curves-all-modes.psc") << text;
  EXPECT_EQ(text, read_file(kGolden / "curves-all-modes.psc"));
  VELTRA_NEED_VALIDATORS();
  const std::string command = "bash " + std::string(VELTRA_CHECK_OUTPUT) + " veltra.psc > check.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << read_file("check.txt");
}

}  // namespace
}  // namespace veltra::test
