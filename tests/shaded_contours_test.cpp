// Shaded contours: the level classes, the cells filled as rectangles,
// split along the contour line or cut into sub-cells, the polygon method,
// the level colours and the refusals, through a driver that keeps every
// fill with its points and colour.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "draw/device.h"
#include "draw/draw_state.h"
#include "fixture.h"
#include "surfaces/shaded_contours.h"

namespace veltra::test {
namespace {

struct Fill {
  bool rect = false;
  int colour = 0;
  std::vector<float> x, y;  // a rectangle: its two corners, inclusive
  double area() const {
    if (rect) return double(x[1] - x[0] + 1) * double(y[1] - y[0] + 1);
    double a = 0;
    for (size_t k = 0; k < x.size(); ++k) {
      const size_t l = (k + 1) % x.size();
      a += double(x[k]) * y[l] - double(x[l]) * y[k];
    }
    return std::fabs(a) / 2;
  }
  float min_x() const { return *std::min_element(x.begin(), x.end()); }
  float max_x() const { return *std::max_element(x.begin(), x.end()); }
};

class FillRecorder final : public Driver {
 public:
  explicit FillRecorder(std::vector<Fill>* fills) : fills_(fills) {}
  void vector(float, float, int) override {}
  void set_colour(int index) override { colour_ = index; }
  void fill_rect(float x1, float y1, float x2, float y2, int index) override {
    fills_->push_back({true, index, {x1, x2}, {y1, y2}});
  }
  void fill_polygon(const float* x, const float* y, int n, FillRule) override {
    fills_->push_back({false, colour_, std::vector<float>(x, x + n), std::vector<float>(y, y + n)});
  }
  Outcome close() override { return Outcome::NotWritten; }

 private:
  std::vector<Fill>* fills_;
  int colour_ = 0;
};

class ShadedContourTest : public VeltraTest {
 protected:
  // An axis system 0..10 x 0..10 on 1000 x 1000 plot units at (500, 1500),
  // on PDF unless told: its rectangles cover both corners, as the fills'
  // areas count them; PostScript's end at the second corner.
  void axis_system(bool log_x = false, const char* device = "pdf") {
    metafl(device);
    setpag("da4l");
    active_device().factory = [this](const DeviceRow&) { return std::make_unique<FillRecorder>(&fills_); };
    stdout_of([] { velini(); });
    active_device().context.scale = 1.0f;
    active_device().context.mapping = Mapping::DownRounded;
    axspos(500, 1500);
    axslen(1000, 1000);
    if (log_x) axsscl("log", "x");
    stdout_of([&] {
      if (log_x)
        graf(0, 3, 0, 1, 0, 10, 0, 2);
      else
        graf(0, 10, 0, 2, 0, 10, 0, 2);
    });
    fills_.clear();
  }
  static float px(float x, float y = 0) {
    float X = x, Y = y;
    user_to_plot_points(&X, &Y, 1);
    return X;
  }
  static float py(float y) {
    float X = 1, Y = y;
    user_to_plot_points(&X, &Y, 1);
    return Y;
  }
  // conshd on one cell (x0..x1) x (y0..y1) with corner values c0..c3 in
  // the order (x0,y0), (x1,y0), (x1,y1), (x0,y1).
  std::string one_cell(const float (&c)[4], std::vector<float> levels, float x0 = 2, float x1 = 4,
                       float y0 = 2, float y1 = 4) {
    xs_ = {x0, x1}, ys_ = {y0, y1};
    zs_ = {c[0], c[3], c[1], c[2]};  // z[i * ny + j]
    levels_ = std::move(levels);
    return stdout_of(
        [&] { conshd(xs_.data(), 2, ys_.data(), 2, zs_.data(), levels_.data(), int(levels_.size())); });
  }
  // conshd on a 5 x 5 grid over 1 ... 5 that is 0 but for a peak of 4 in
  // its middle: every level between is a closed line.
  std::string peak(std::vector<float> levels) {
    xs_ = {1, 2, 3, 4, 5}, ys_ = xs_;
    zs_.assign(25, 0.0f);
    zs_[2 * 5 + 2] = 4;
    levels_ = std::move(levels);
    return stdout_of(
        [&] { conshd(xs_.data(), 5, ys_.data(), 5, zs_.data(), levels_.data(), int(levels_.size())); });
  }
  double area(int colour) const {
    double a = 0;
    for (const Fill& f : fills_)
      if (f.colour == colour) a += f.area();
    return a;
  }
  std::vector<Fill> fills_;
  std::vector<float> xs_, ys_, zs_, levels_;
};

TEST(LevelClass, BoundsBelongToTheLowerClass) {
  const float lev[] = {1, 2, 3};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float z;
    int cls;
  } cases[] = {{0.5f, 0}, {1, 0}, {1.0001f, 1}, {2, 1}, {2.5f, 2}, {3, 2},
               {3.0001f, 3}, {inf, 3}, {-inf, 0}, {nan, 0}};
  for (const auto& c : cases) EXPECT_EQ(level_class(c.z, lev, 3), c.cls) << c.z;
  const float single[] = {0};
  EXPECT_EQ(level_class(0, single, 1), 0);
  EXPECT_EQ(level_class(1e-6f, single, 1), 1);
}

TEST_F(ShadedContourTest, UniformCellIsOneRectangleInItsClassColour) {
  // From the cell's left and upper edges to its right and lower edges:
  // on a device whose rectangles cover their second corner's unit, that
  // corner is one unit before the edges; PostScript's rectangles end at
  // the corner, which is then the edge itself. Neighbours tile without
  // gap or overlap either way.
  const struct {
    const char* device;
    int short_of_edge;
  } devices[] = {{"pdf", 1}, {"svg", 1}, {"png", 1}, {"post", 0}, {"pscl", 0}};
  for (const auto& d : devices) {
    SCOPED_TRACE(d.device);
    axis_system(false, d.device);
    const int colours[] = {30, 60, 90};
    conclr(colours, 3);
    const struct {
      float z;
      int fills, colour;
    } cases[] = {{0.5f, 0, 0}, {1.0f, 0, 0}, {1.5f, 1, 30}, {2.0f, 1, 30}, {2.5f, 1, 60}, {7.0f, 1, 90}};
    for (const auto& c : cases) {
      fills_.clear();
      one_cell({c.z, c.z, c.z, c.z}, {1, 2, 3});
      ASSERT_EQ(fills_.size(), size_t(c.fills)) << c.z;
      if (!c.fills) continue;
      const Fill& f = fills_[0];
      EXPECT_TRUE(f.rect);
      EXPECT_EQ(f.colour, c.colour) << c.z;
      EXPECT_EQ(f.x[0], std::floor(px(2) + 0.5f));
      EXPECT_EQ(f.x[1], std::floor(px(4) + 0.5f) - float(d.short_of_edge));
      EXPECT_EQ(f.y[0], std::floor(py(4) + 0.5f));
      EXPECT_EQ(f.y[1], std::floor(py(2) + 0.5f) - float(d.short_of_edge));
    }
    fills_.clear();
    stdout_of([] { velfin(); });
  }
}

TEST_F(ShadedContourTest, NeighbouringCellsTileWithoutGapOrOverlap) {
  axis_system();
  const int colours[] = {30, 60};
  conclr(colours, 2);
  // Three columns: a uniform cell, a cell split at x = 3.5 (the middle of
  // 3..4), a uniform cell of the upper class.
  xs_ = {2, 3, 4, 5}, ys_ = {2, 4};
  zs_ = {0, 0, 0, 0, 2, 2, 2, 2};
  levels_ = {-1, 1};
  conshd(xs_.data(), 4, ys_.data(), 2, zs_.data(), levels_.data(), 2);
  const double width = std::floor(px(5) + 0.5) - std::floor(px(2) + 0.5);
  const double height = std::floor(py(2) + 0.5) - std::floor(py(4) + 0.5);
  EXPECT_NEAR(area(30) + area(60), width * height, 1e-3 * width * height);
  EXPECT_NEAR(area(30), (px(3.5f) - std::floor(px(2) + 0.5)) * height, 0.01 * width * height);
  for (const Fill& f : fills_)
    if (!f.rect) {
      EXPECT_GE(f.min_x(), std::floor(px(3) + 0.5f));
    }
}

// Whole cells of one colour along a grid column are one rectangle; a cell
// of another colour ends the run, and the areas stay those of the cells.
TEST_F(ShadedContourTest, RunsOfWholeCellsAlongAColumnAreOneRectangle) {
  axis_system();
  const int colours[] = {30, 60};
  conclr(colours, 2);
  // Two columns of four cells, all of class 1.
  xs_ = {2, 3, 4}, ys_ = {1, 2, 3, 4, 5};
  zs_ = std::vector<float>(15, 0.0f);
  levels_ = {-1, 1};
  conshd(xs_.data(), 3, ys_.data(), 5, zs_.data(), levels_.data(), 2);
  int rects = 0;
  for (const Fill& f : fills_) rects += f.rect;
  EXPECT_EQ(rects, 2) << "one rectangle per column";
  const double width = std::floor(px(4) + 0.5) - std::floor(px(2) + 0.5);
  const double height = std::floor(py(1) + 0.5) - std::floor(py(5) + 0.5);
  EXPECT_NEAR(area(30), width * height, 1e-3 * width * height);
  // A row of higher values across the middle splits each column's run:
  // whole cells below and above it, split cells next to it.
  fills_.clear();
  zs_ = {0, 0, 5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 5, 0, 0};
  conshd(xs_.data(), 3, ys_.data(), 5, zs_.data(), levels_.data(), 2);
  rects = 0;
  for (const Fill& f : fills_) rects += f.rect;
  EXPECT_EQ(rects, 4) << "a run below and one above the row, in each column";
}

// One boundary through a cell: the low part in the lower class's colour
// (none for class 0), the high part in the upper one, together the cell.
TEST_F(ShadedContourTest, SplitCellsFollowTheContourLine) {
  const struct {
    const char* what;
    float c[4];
    std::vector<float> levels;
    int low_polygons, high_polygons;
    double high_fraction;
  } cases[] = {
      {"half and half", {0, 2, 2, 0}, {-1, 1}, 1, 1, 0.5},
      {"class 0 below stays empty", {0, 2, 2, 0}, {1}, 0, 1, 0.5},
      // The crossing on the diagonal lies 2/3 of the way to the centre
      // (mean 0.5, or 1.5): a corner quadrilateral of a sixth of the cell.
      {"one high corner", {0, 0, 2, 0}, {-1, 1}, 1, 1, 1.0 / 6},
      {"one low corner", {2, 2, 0, 2}, {-1, 1}, 1, 1, 5.0 / 6},
      // Saddles: a centre mean equal to the level is low, so the two high
      // corners stay apart; above it they are joined.
      // The boundary passes the diagonals of all three corners on the
      // centre's other side, as the traced line does.
      {"three high corners, low centre", {-10, 2, 2, 2}, {-20, 1}, 1, 1, 0.29167},
      {"one high corner, high centre", {0, 10, 0, 0}, {-1, 1}, 1, 1, 0.66},
      {"saddle, centre at the level", {2, 0, 2, 0}, {-1, 1}, 1, 2, 0.5},
      {"saddle, centre above the level", {2, 0, 2, 0}, {-1, 0.9f}, 2, 1, -1},
      {"saddle, centre below the level", {2, 0, 2, 0}, {-1, 1.1f}, 1, 2, -1},
  };
  for (const auto& c : cases) {
    axis_system();
    const int colours[] = {30, 60};
    conclr(colours, 2);
    one_cell(c.c, c.levels);
    const int high = int(c.levels.size()) == 1 ? 30 : 60;
    int lows = 0, highs = 0;
    for (const Fill& f : fills_) {
      EXPECT_FALSE(f.rect) << c.what;
      (f.colour == high ? highs : lows)++;
    }
    EXPECT_EQ(lows, c.low_polygons) << c.what;
    EXPECT_EQ(highs, c.high_polygons) << c.what;
    const double cell = double(std::floor(px(4) + 0.5f) - std::floor(px(2) + 0.5f)) *
                        double(std::floor(py(2) + 0.5f) - std::floor(py(4) + 0.5f));
    if (c.low_polygons) {
      EXPECT_NEAR(area(30) + area(60), cell, 1e-3 * cell) << c.what;
    }
    if (c.high_fraction >= 0) {
      EXPECT_NEAR(area(high) / cell, c.high_fraction, 0.005) << c.what;
    }
    fills_.clear();
    stdout_of([] { velfin(); });
  }
}

TEST_F(ShadedContourTest, SplitCrossingsAreInterpolatedInUserCoordinatesOnLogAxes) {
  axis_system(true);
  const int colours[] = {30};
  conclr(colours, 1);
  // Values 0 at x = 1 and 2 at x = 100: level 1 lies at x = 50.5.
  one_cell({0, 2, 2, 0}, {1}, 1, 100, 2, 4);
  ASSERT_EQ(fills_.size(), 1u);
  EXPECT_NEAR(fills_[0].min_x(), px(50.5f), 0.6f);
  EXPECT_NEAR(fills_[0].max_x(), std::floor(px(100) + 0.5f), 0.01f);
  fills_.clear();
  xs_ = {0, 10};  // not positive on the logarithmic axis
  const std::string out = stdout_of(
      [&] { conshd(xs_.data(), 2, ys_.data(), 2, zs_.data(), levels_.data(), 1); });
  EXPECT_NE(out.find("Warning  27"), std::string::npos) << out;
  EXPECT_TRUE(fills_.empty());
}

TEST_F(ShadedContourTest, CellsOfSeveralBoundariesAreSubCellsOfFivePlotUnits) {
  axis_system();
  const int colours[] = {30, 60};
  conclr(colours, 2);
  // z = 2 u along x: class 1 for 0.25 < u <= 0.75, class 2 above.
  one_cell({0, 2, 2, 0}, {0.5f, 1.5f});
  ASSERT_FALSE(fills_.empty());
  const float x0 = px(2), x1 = px(4), w = x1 - x0;
  for (const Fill& f : fills_) {
    ASSERT_TRUE(f.rect);
    EXPECT_LE(f.x[1] - f.x[0] + 1, 6.0f);
    const float centre = ((f.x[0] + f.x[1] + 1) / 2 - x0) / w;
    if (f.colour == 30) {
      EXPECT_GT(centre, 0.25f - 0.02f);
      EXPECT_LT(centre, 0.75f + 0.02f);
    } else {
      EXPECT_EQ(f.colour, 60);
      EXPECT_GT(centre, 0.75f - 0.02f);
    }
  }
  const double h = std::floor(py(2) + 0.5) - std::floor(py(4) + 0.5);
  EXPECT_NEAR(area(30) / (w * h), 0.5, 0.02);
  EXPECT_NEAR(area(60) / (w * h), 0.25, 0.02);
}

TEST_F(ShadedContourTest, CellMethodRefusesLevelsThatDoNotIncrease) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    std::vector<float> levels;
    bool refused;
  } cases[] = {{{1, 2, 3}, false}, {{1, 1, 3}, true}, {{3, 2, 1}, true}, {{1, nan, 3}, true}};
  for (const auto& c : cases) {
    axis_system();
    const std::string out = one_cell({0, 5, 5, 5}, c.levels);
    EXPECT_EQ(out.find("Levels must be in increasing order") != std::string::npos, c.refused) << out;
    EXPECT_EQ(fills_.empty(), c.refused);
    fills_.clear();
    stdout_of([] { velfin(); });
  }
}

// The polygon method fills the levels in the order given, but a level that
// is not a number has no line and no colour: it refuses such levels as the
// cell method does, with the same warning and nothing drawn.
TEST_F(ShadedContourTest, PolygonMethodRefusesLevelsThatAreNotNumbers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    std::vector<float> levels;
    bool refused;
  } cases[] = {{{1, 3}, false}, {{3, 1}, false}, {{1, nan, 3}, true}, {{nan}, true}, {{1, nan}, true}};
  for (const auto& c : cases) {
    axis_system();
    stdout_of([] { shdmod("poly", "contur"); });
    const std::string out = peak(c.levels);
    EXPECT_EQ(out.find("Levels must be in increasing order") != std::string::npos, c.refused) << out;
    EXPECT_EQ(fills_.empty(), c.refused);
    fills_.clear();
    stdout_of([] { velfin(); });
  }
}

// An infinite level makes the colour range infinite: the levels still get
// colours of the range, and the cells are filled.
TEST_F(ShadedContourTest, InfiniteLevelsTakeColoursOfTheRange) {
  const float inf = std::numeric_limits<float>::infinity();
  for (const char* method : {"cell", "poly"}) {
    for (const std::vector<float>& levels : {std::vector<float>{-inf, 1, 3}, {1, 3, inf}}) {
      axis_system();
      stdout_of([&] { shdmod(method, "contur"); });
      peak(levels);
      EXPECT_FALSE(fills_.empty()) << method;
      for (const Fill& f : fills_) {
        EXPECT_GE(f.colour, colour_state().first) << method;
        EXPECT_LE(f.colour, colour_state().last) << method;
      }
      fills_.clear();
      stdout_of([] { velfin(); });
    }
  }
}

TEST_F(ShadedContourTest, PolygonMethodFillsClosedLinesOnly) {
  axis_system();
  const int colours[] = {30, 60};
  conclr(colours, 2);
  stdout_of([] { shdmod("poly", "contur"); });
  EXPECT_EQ(shading_state().contour_method, kShadePolygons);
  // A peak in the middle of a 5 x 5 grid and a slope from edge to edge;
  // equal levels are drawn by this method.
  xs_ = {1, 2, 3, 4, 5}, ys_ = xs_;
  std::vector<float> peak(25, 0.0f), slope(25);
  peak[2 * 5 + 2] = 2;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) slope[size_t(i * 5 + j)] = float(i);
  levels_ = {1, 1};
  const std::string out = stdout_of(
      [&] { conshd(xs_.data(), 5, ys_.data(), 5, peak.data(), levels_.data(), 2); });
  EXPECT_EQ(out.find("Levels must"), std::string::npos);
  ASSERT_EQ(fills_.size(), 2u);
  EXPECT_EQ(fills_[0].colour, 30);
  EXPECT_EQ(fills_[1].colour, 60);
  EXPECT_GT(fills_[0].min_x(), px(2));
  EXPECT_LT(fills_[0].max_x(), px(4));
  fills_.clear();
  conshd(xs_.data(), 5, ys_.data(), 5, slope.data(), levels_.data(), 1);
  EXPECT_TRUE(fills_.empty());
}

TEST_F(ShadedContourTest, LevelColoursFromTheColourRangeOrConclr) {
  axis_system();
  const ColourState& c = colour_state();
  EXPECT_EQ(level_colour(0, 0, 0, 2), c.first);
  EXPECT_EQ(level_colour(1, 1, 0, 2), c.first + (c.last - c.first + 1) / 2);
  EXPECT_EQ(level_colour(2, 2, 0, 2), c.last);
  EXPECT_EQ(level_colour(5, 0, 5, 5), c.last);  // one level alone
  // Uniform cells above each of three levels take the range's colours.
  for (const float z : {0.5f, 1.5f, 2.5f}) {
    fills_.clear();
    one_cell({z, z, z, z}, {0, 1, 2});
    ASSERT_EQ(fills_.size(), 1u);
    EXPECT_EQ(fills_[0].colour, level_colour(std::floor(z), int(z), 0, 2));
  }
  // A zscale range replaces the levels' span: level 1 of 0..4 is a quarter up.
  zscale(0, 4);
  fills_.clear();
  one_cell({1.5f, 1.5f, 1.5f, 1.5f}, {0, 1, 2});
  ASSERT_EQ(fills_.size(), 1u);
  EXPECT_EQ(fills_[0].colour, level_colour(1, 1, 0, 4));
  EXPECT_NE(fills_[0].colour, level_colour(1, 1, 0, 2));
  reset("zscale");
  // Fewer conclr colours than levels: a warning, colour 0 beyond them.
  const int colours[] = {30};
  conclr(colours, 1);
  fills_.clear();
  const std::string out = one_cell({1.5f, 1.5f, 1.5f, 1.5f}, {0, 1, 2});
  EXPECT_NE(out.find("More contour levels as defined colours"), std::string::npos) << out;
  ASSERT_EQ(fills_.size(), 1u);
  EXPECT_EQ(fills_[0].colour, 0);
  EXPECT_EQ(colour_state().current, c.foreground);  // restored
}

// conshd fills solidly and gives the caller's pattern back: an areaf
// with pattern 0 after it fills nothing.
TEST_F(ShadedContourTest, TheCallersPatternIsBackAfterwards) {
  axis_system();
  shdpat(0);
  xs_ = {2, 4}, ys_ = {2, 4};
  zs_ = {0, 0, 2, 2};
  levels_ = {-1, 1};
  conshd(xs_.data(), 2, ys_.data(), 2, zs_.data(), levels_.data(), 2);
  ASSERT_FALSE(fills_.empty());
  fills_.clear();
  const int x[] = {100, 300, 300, 100}, y[] = {100, 100, 300, 300};
  areaf(x, y, 4);
  pen_flush();
  EXPECT_TRUE(fills_.empty());
}

TEST_F(ShadedContourTest, ShdmodKeywords) {
  axis_system();
  const struct {
    const char* copt;
    const char* ctype;
    int method, surface;
    bool warns;
  } cases[] = {{"POLY", "CONT", 1, 0, false}, {"cell", "contur", 0, 0, false},
               {"smooth", "surf", 0, 1, false}, {"flat", "SURF", 0, 0, false},
               {"poly", "curve", 0, 0, true}, {"what", "cont", 0, 0, true}};
  for (const auto& c : cases) {
    const std::string out = stdout_of([&] { shdmod(c.copt, c.ctype); });
    EXPECT_EQ(shading_state().contour_method, c.method) << c.copt << " " << c.ctype;
    EXPECT_EQ(shading_state().surface_shading, c.surface) << c.copt << " " << c.ctype;
    EXPECT_EQ(out.find("Warning   2") != std::string::npos, c.warns) << out;
  }
  stdout_of([] { velfin(); });
  stdout_of([] { velini(); });
  EXPECT_EQ(shading_state().contour_method, kShadeCells);
}


// A PostScript page with a small grid of cells shaded by conshd, written
// to grid.psc: an axis system 0..10 on 1001 x 1001 plot units at
// (500, 1500) of a portrait page, 100 plot units per user unit, levels
// 1, 2, 3 in the colours 150, 200, 250.
class ShadedPostScriptTest : public VeltraTest {
 protected:
  void write_grid(const std::vector<float>& x, const std::vector<float>& y,
                  const std::vector<float>& z) {
    metafl("post");
    setpag("da4p");
    setfil("grid.psc");
    stdout_of([&] {
      velini();
      axspos(500, 1500);
      axslen(1001, 1001);
      graf(0, 10, 0, 2, 0, 10, 0, 2);
      const int colours[] = {150, 200, 250};
      conclr(colours, 3);
      const float levels[] = {1, 2, 3};
      conshd(x.data(), int(x.size()), y.data(), int(y.size()), z.data(), levels, 3);
      velfin();
    });
  }
};

// The records of the file in one line, separated by single blanks.
std::string joined_records(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const char d = c == '\n' ? ' ' : c;
    if (d == ' ' && !out.empty() && out.back() == ' ') continue;
    out += d;
  }
  return out;
}

// Two whole cells side by side: each column is one rectangle from the
// smaller to the larger edge, and the second starts where the first ends.
// Plot x 700 ... 900 ... 1100 and y 1100 ... 1300 on the sheet of 2969
// units at 1.8571428 device units each: x 1300, 1671, 2043 and y 3471,
// 3100.
TEST_F(ShadedPostScriptTest, CellsReachTheirEdges) {
  write_grid({2, 4, 6}, {2, 4}, std::vector<float>(6, 5.0f));
  const std::string records = joined_records(read_file("grid.psc"));
  EXPECT_NE(records.find(" 1300 3471 1671 3100 5 5 5 e 1671 3471 2043 3100 5 5 5 e "),
            std::string::npos)
      << records.substr(records.size() > 300 ? records.size() - 300 : 0);
}

struct GreyPage {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  int at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// A binary grey map as Ghostscript writes it: "P5", a comment line,
// width, height and 255, then the rows.
GreyPage read_pgm(const std::string& path) {
  GreyPage page;
  const std::string data = read_file(path);
  std::istringstream in(data);
  std::string magic;
  in >> magic;
  int header[3] = {0, 0, 0};
  for (int& value : header) {
    in >> std::ws;
    while (in.peek() == '#') {
      std::string comment;
      std::getline(in, comment);
      in >> std::ws;
    }
    in >> value;
  }
  if (magic != "P5" || header[2] != 255 || !in) return page;
  const size_t start = size_t(in.tellg()) + 1;
  const size_t size = size_t(header[0]) * size_t(header[1]);
  if (data.size() < start + size) return page;
  page.width = header[0], page.height = header[1];
  page.pixels.assign(data.begin() + long(start), data.begin() + long(start + size));
  return page;
}

// Rendered by Ghostscript at 600 dpi, where one plot unit is more than two
// pixels, the shaded cells cover their whole area: not one pixel of the
// white paper shows between the columns, between sub-cells or along the
// grid's edges.
TEST_F(ShadedPostScriptTest, CellsLeaveNoPaperInsideTheGridAt600Dpi) {
  if (std::system("command -v gs >/dev/null 2>&1") != 0) VELTRA_MISSING_READER("Ghostscript is missing");
  // z = 5 (class 3) at x = 2, 4, 6 and 1.5 (class 1) at x = 8: the last
  // column's cells are cut into sub-cells of classes 1 to 3.
  const std::vector<float> x = {2, 4, 6, 8}, y = {2, 4, 6};
  std::vector<float> z;
  for (const float xi : x)
    for (size_t j = 0; j < y.size(); ++j) z.push_back(xi < 7 ? 5.0f : 1.5f);
  write_grid(x, y, z);
  ASSERT_EQ(std::system("gs -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=a4 -dFIXEDMEDIA "
                        "-sDEVICE=pgmraw -r600 -sOutputFile=grid.pgm grid.psc > gs.log 2>&1"),
            0)
      << read_file("gs.log");
  const GreyPage page = read_pgm("grid.pgm");
  ASSERT_GT(page.width, 0);
  // The page's own scale from its prolog: a device unit is f/cm points,
  // with the origin at 150 and 200 device units of 1/cm.
  const std::string text = read_file("grid.psc");
  double f = 0;
  const size_t at = text.find("setlinewidth");
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(std::sscanf(text.c_str() + at, "setlinewidth %lf", &f), 1);
  const double cm = 0.14226378, dpi = 600.0 / 72.0, sheet = 842.0;
  auto column = [&](double device_x) { return (150 + f * device_x) * cm * dpi; };
  auto row = [&](double device_y) { return (sheet - (200 + f * device_y) * cm) * dpi; };
  // The grid: plot x 700 ... 1300, y 900 ... 1300, in device units
  // nint(x s) and nint((2969 - y) s) with s = 1.8571428.
  const int left = int(std::ceil(column(1300))) + 1, right = int(std::floor(column(2414))) - 1;
  const int top = int(std::ceil(row(3842))) + 1, bottom = int(std::floor(row(3100))) - 1;
  ASSERT_LT(left, right);
  ASSERT_LT(top, bottom);
  ASSERT_LT(right, page.width);
  ASSERT_LT(bottom, page.height);
  int paper = 0, first_x = -1, first_y = -1;
  for (int py = top; py <= bottom; ++py)
    for (int px = left; px <= right; ++px)
      if (page.at(px, py) == 255 && paper++ == 0) first_x = px, first_y = py;
  EXPECT_EQ(paper, 0) << "first paper pixel at (" << first_x << ", " << first_y << ") of the grid ("
                      << left << ".." << right << ", " << top << ".." << bottom << ")";
  // Just outside the grid the paper shows: the box is the grid's own.
  EXPECT_EQ(page.at(left - 6, (top + bottom) / 2), 255);
  EXPECT_EQ(page.at(right + 6, (top + bottom) / 2), 255);
}

}  // namespace
}  // namespace veltra::test
