// 3-D colour plots: the mapping of z values to colours, graf3's levels,
// its colour bar and the bar's labels, the rectangles crvmat paints, and
// missing values.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "charts/axes.h"
#include "demo/examples.h"
#include "draw/draw_state.h"
#include "draw/pen.h"
#include "fixture.h"
#include "surfaces/colour_plots.h"

namespace veltra::test {
namespace {

struct Rect {
  int x1, y1, x2, y2, colour;
  auto operator<=>(const Rect&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "[" << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2 << " c" << r.colour << "]";
}

class ColourPlotTest : public VeltraTest {
 protected:
  // PostScript in plot units, axis system at (300, 1850), 2200 x 1400.
  void start(const char* device = "post") {
    start_plot_units_run(device);
    axspos(300, 1850);
    ax3len(2200, 1400, 1400);
    calls_.clear();
  }
  std::vector<Rect> rects() const {
    std::vector<Rect> out;
    for (size_t i = 0; i + 1 < calls_.size(); ++i)
      if (calls_[i].op == "rect")
        out.push_back({int(calls_[i].x), int(calls_[i].y), int(calls_[i + 1].x),
                       int(calls_[i + 1].y), calls_[i].value});
    return out;
  }
};

TEST_F(ColourPlotTest, ZToColourAtTheEndsAndOutside) {
  start();
  const float above_end = std::nextafter(2.0f, 3.0f), below_start = std::nextafter(-2.0f, -3.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float za, ze, z;
    int colour;
  } cases[] = {
      {-2, 2, -2, 1},   {-2, 2, 2, 254},    {-2, 2, above_end, 255}, {-2, 2, below_start, 0},
      {-2, 2, 0, 128},  {-2, 2, 1.99f, 254}, {-2, 2, -1.99f, 1},
      // Reversed: za gets the first colour, ze the last; outside swapped.
      {2, -2, 2, 1},    {2, -2, -2, 254},   {2, -2, 2.5f, 0},        {2, -2, -2.5f, 255},
      {2, -2, 0, 128},
      {-2, 2, nan, 0},  {-2, 2, INFINITY, 255}, {-2, 2, -INFINITY, 0},
  };
  for (const Case& c : cases) {
    set_z_colour_range(c.za, c.ze);
    EXPECT_EQ(z_to_colour(c.z), c.colour) << c.za << ".." << c.ze << " z " << c.z;
  }
  // A logarithmic z axis: the range is given as exponents.
  axsscl("log", "z");
  set_z_colour_range(0, 2);
  EXPECT_EQ(z_to_colour(1), 1);
  EXPECT_EQ(z_to_colour(100), 254);
  EXPECT_EQ(z_to_colour(10), 128);
  EXPECT_EQ(z_to_colour(0.5f), 0);
  EXPECT_EQ(z_to_colour(-1), 0);
  EXPECT_EQ(z_to_colour(101), 255);
  // The small table has the colours 1 .. 8 between 0 and 9.
  axsscl("lin", "z");
  setvlt("small");
  set_z_colour_range(0, 8);
  EXPECT_EQ(z_to_colour(0), 1);
  EXPECT_EQ(z_to_colour(7.99f), 8);
  EXPECT_EQ(z_to_colour(8), 8);
  EXPECT_EQ(z_to_colour(8.01f), 9);
  EXPECT_EQ(z_to_colour(-0.01f), 0);
}

TEST_F(ColourPlotTest, Graf3EntersLevelThreeAndIsRefusedElsewhere) {
  start();
  std::string out = stdout_of([] { graf3(0, 360, 0, 90, 0, 360, 0, 90, -2, 2, -2, 1); });
  EXPECT_EQ(out, "");
  EXPECT_EQ(g().kernel.level, 3);
  out = stdout_of([] { graf3(0, 360, 0, 90, 0, 360, 0, 90, -2, 2, -2, 1); });
  EXPECT_NE(out.find("Warning   3"), std::string::npos) << out;
  EXPECT_NE(out.find("graf3"), std::string::npos) << out;
  EXPECT_EQ(g().kernel.level, 3);
  end_axis_system();
  EXPECT_EQ(g().kernel.level, 1);

  const float z[4] = {0, 1, 2, 3};
  // After the colour axis system has ended, and in a 2-D one, crvmat is refused.
  out = stdout_of([&] { crvmat(z, 2, 2, 1, 1); });
  EXPECT_NE(out.find("Warning   3"), std::string::npos) << out;
  graf(0, 1, 0, 1, 0, 1, 0, 1);
  out = stdout_of([&] { crvmat(z, 2, 2, 1, 1); });
  EXPECT_NE(out.find("Warning   3"), std::string::npos) << out;
  end_axis_system();

  // An empty z range is refused: no level 3, no bar.
  calls_.clear();
  out = stdout_of([] { graf3(0, 1, 0, 1, 0, 1, 0, 1, 5, 5, 5, 1); });
  EXPECT_NE(out.find("Warning  10"), std::string::npos) << out;
  EXPECT_EQ(g().kernel.level, 1);
  EXPECT_TRUE(rects().empty());

  // Level 3 of a 3-D axis box is not a colour plot.
  graf3(0, 1, 0, 1, 0, 1, 0, 1, 0, 3, 0, 1);
  axes_state().kind = AxisState::kBoxAxes;
  calls_.clear();
  out = stdout_of([&] { crvmat(z, 2, 2, 1, 1); });
  EXPECT_NE(out.find("Confusion of graf3d and graf3"), std::string::npos) << out;
  EXPECT_TRUE(rects().empty());
  axes_state().kind = AxisState::kColourAxes;
  for (auto [nx, ny, px, py] : {std::tuple{1, 2, 1, 1}, {2, 1, 1, 1}, {2, 2, 0, 1}, {2, 2, 1, -1}}) {
    out = stdout_of([&] { crvmat(z, nx, ny, px, py); });
    EXPECT_NE(out.find("Incorrect parameter"), std::string::npos) << nx << ny << px << py;
  }
  EXPECT_TRUE(rects().empty());
  out = stdout_of([&] { crvmat(nullptr, 2, 2, 1, 1); });
  EXPECT_NE(out.find("Incorrect parameter"), std::string::npos);
}

TEST_F(ColourPlotTest, ColourBarBandsBesideTheAxisSystem) {
  start();
  graf3(0, 360, 0, 90, 0, 360, 0, 90, -2, 2, -2, 1);
  const std::vector<Rect> bands = rects();
  ASSERT_EQ(bands.size(), 254u);
  // x: origin 300 + length 2200 + distance 85, 85 wide.
  const float a = 1399.0f / 254.0f;
  int previous = 0;
  for (int i = 1; i <= 254; ++i) {
    const Rect& r = bands[size_t(i - 1)];
    EXPECT_EQ(r.x1, 2585);
    EXPECT_EQ(r.x2, 2669);
    EXPECT_EQ(r.colour, i);
    int top = int(1850.0f - a * float(i) + 0.5f);
    if (i == 254) --top;
    EXPECT_EQ(r.y1, top) << i;
    // PostScript bands share their boundary row with the band below.
    EXPECT_EQ(r.y2, i == 1 ? 1851 : previous) << i;
    previous = top;
  }
  // The last band is one unit taller: the bar reaches past the axis top.
  EXPECT_EQ(bands.back().y1, 1850 - 1400);
  // The colour in force before graf3 is the current one again.
  ASSERT_FALSE(calls_.empty());
  auto last_colour = std::find_if(calls_.rbegin(), calls_.rend(),
                                  [](const Call& c) { return c.op == "colour"; });
  ASSERT_NE(last_colour, calls_.rend());
  EXPECT_EQ(last_colour->value, colour_state().current);
}

TEST_F(ColourPlotTest, BandsAbutOnRasterDevices) {
  start("png");
  graf3(0, 360, 0, 90, 0, 360, 0, 90, -2, 2, -2, 1);
  const std::vector<Rect> bands = rects();
  ASSERT_EQ(bands.size(), 254u);
  for (size_t i = 1; i < bands.size(); ++i) EXPECT_EQ(bands[i].y2, bands[i - 1].y1 - 1) << i;
}

// Which devices widen the cells by one unit and keep bar bands off each
// other's boundary row: the screens neither, PostScript, PDF and the
// Windows metafile only the cells, every other device both.
TEST_F(ColourPlotTest, CellsAndBandsByDevice) {
  struct Case {
    const char* device;
    int cell;             // rectangle size for 31 points over 1500 units
    int band_separation;  // rows between a band's top and the next band's bottom;
                          // -1: bands are strokes (no rectangle fill of its own)
  };
  const Case cases[] = {
      {"cons", 50, 0}, {"xwin", 50, 0}, {"post", 51, 0}, {"pscl", 51, 0}, {"pdf", 51, 0},
      {"wmf", 51, 0},  {"png", 51, 1},  {"virt", 51, 1}, {"svg", 51, 1},
      {"kyoc", 51, 1}, {"java", 51, 1}, {"gksl", 51, -1}, {"cgm", 51, -1}, {"hpgl", 51, -1},
      {"tekt", 51, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    start(c.device);
    int w = 0, h = 0;
    rectangle_size_for_grid(31, 31, 1500, 1500, &w, &h);
    EXPECT_EQ(w, c.cell);
    EXPECT_EQ(h, c.cell);
    if (c.band_separation >= 0) {
      graf3(0, 360, 0, 90, 0, 360, 0, 90, -2, 2, -2, 1);
      const std::vector<Rect> bands = rects();
      EXPECT_GT(bands.size(), 2u);
      int misplaced = 0;
      for (size_t i = 1; i < bands.size(); ++i)
        misplaced += bands[i].y2 != bands[i - 1].y1 - c.band_separation;
      EXPECT_EQ(misplaced, 0);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(ColourPlotTest, BarAxisCarriesTheZLabels) {
  start();
  hwfont();
  labdig(-1, "y");
  labdig(2, "z");
  graf3(0, 360, 0, 90, 0, 360, 0, 90, -2, 2, -2, 1);
  // Characters right of the bar are the z labels, one row per label.
  std::map<int, std::string> rows;
  std::string left;
  for (const Call& c : calls_) {
    if (c.op != "char") continue;
    if (c.x > 2670) rows[int(c.y)] += char(c.value);
    else if (c.x < 300) left += char(c.value);
  }
  ASSERT_EQ(rows.size(), 5u);
  const char* expected[5] = {"2.00", "1.00", "0.00", "-1.00", "-2.00"};  // top to bottom
  int k = 0, previous_y = 0;
  for (const auto& [y, text] : rows) {
    EXPECT_EQ(text, expected[k]) << y;
    if (k > 0) {
      EXPECT_NEAR(y - previous_y, 1399.0 / 4, 1.0);
    }
    previous_y = y, ++k;
  }
  // Z's settings were lent to the Y axis only for the bar.
  EXPECT_EQ(left.find('.'), std::string::npos) << left;
  EXPECT_EQ(axes_state().axis[1].decimals, -1);
  EXPECT_EQ(axes_state().axis[2].decimals, 2);
}

TEST_F(ColourPlotTest, CentringCountsTheBar) {
  start();
  ax3len(1500, 1000, 1000);
  axspos(300, 1200);
  center();
  graf(0, 1, 0, 1, 0, 1, 0, 1);
  const int plain = pen_state().origin_x;
  end_axis_system();
  axes_state().centring = 0;  // centring happens once per run: ask again
  center();
  graf3(0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1);
  EXPECT_EQ(pen_state().origin_x, plain - 85);
  EXPECT_EQ(axes_state().reserved_right, 0);
}

TEST_F(ColourPlotTest, RectangleSizeFromTheGrid) {
  start();
  int w = 0, h = 0;
  rectangle_size_for_grid(31, 31, 1500, 1500, &w, &h);  // 1499 / 30 = 49.97
  EXPECT_EQ(w, 51);  // 50, one more on PostScript so that neighbours overlap
  EXPECT_EQ(h, 51);
  rectangle_size_for_grid(10000, 2, 1500, 2, &w, &h);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  autres(31, 31);
  ax3len(1500, 1500, 1500);
  graf3(0, 30, 0, 10, 0, 30, 0, 10, 0, 1, 0, 1);
  EXPECT_EQ(colour_plot_state().rect_width, 51);
  EXPECT_EQ(colour_plot_state().rect_height, 51);
}

// One rectangle per matrix value with ixpts = iypts = 1, each centred at
// its grid point, cut at the axis window and coloured by its value.
TEST_F(ColourPlotTest, OneRectanglePerMatrixValue) {
  start();
  autres(3, 2);
  ax3len(1001, 501, 501);
  graf3(0, 2, 0, 1, 0, 1, 0, 1, 0, 6, 0, 1);
  // w = 1000 / 2 + 1, h = 500 / 1 + 1 on PostScript.
  ASSERT_EQ(colour_plot_state().rect_width, 501);
  ASSERT_EQ(colour_plot_state().rect_height, 501);
  float z[6];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 2; ++k) z[i * 2 + k] = float(2 * i + k);
  calls_.clear();
  const std::string out = stdout_of([&] { crvmat(z, 3, 2, 1, 1); });
  EXPECT_EQ(out, "");
  std::vector<Rect> got = rects();
  std::vector<Rect> expected;
  const int wx1 = 301, wx2 = 1299, wy1 = 1850 - 501 + 2, wy2 = 1849;  // the axis window
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 2; ++k) {
      const int px = 300 + 500 * i + 250, py = 1850 - 500 * k - 250;
      const int colour = std::min(254, 1 + int(float(2 * i + k) * 254.0f / 6.0f));
      expected.push_back({std::max(px - 500, wx1), std::max(py, wy1), std::min(px, wx2),
                          std::min(py + 500, wy2), colour});
    }
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
}

TEST_F(ColourPlotTest, StepsInterpolateBetweenMatrixValues) {
  start();
  graf3(0, 1, 0, 1, 0, 1, 0, 1, 0, 4, 0, 1);
  const float z[6] = {0, 0, 0, 4, 4, 4};  // rising along x only
  calls_.clear();
  crvmat(z, 2, 3, 4, 1);
  // 1 x 1 rectangles at x steps 0, 1/4, 2/4, 3/4 and the right edge; those
  // on the axis lines lie outside the window, the others show z = 1, 2, 3.
  std::map<int, std::set<int>> colours_at_x;
  for (const Rect& r : rects()) {
    EXPECT_EQ(r.x1, r.x2);
    EXPECT_EQ(r.y1, r.y2);
    EXPECT_EQ(r.y1, 1151);  // the middle row, 1850 - 1399 / 2 rounded; the others are on the axes
    colours_at_x[r.x1].insert(r.colour);
  }
  ASSERT_EQ(colours_at_x.size(), 3u);
  const int expected[3] = {64, 128, 191};
  int k = 0;
  for (const auto& [x, colours] : colours_at_x) EXPECT_EQ(colours, std::set<int>{expected[k++]}) << x;
}

// A value that is not a number leaves its own rectangles empty; grid
// points that do not depend on it are painted as usual.
TEST_F(ColourPlotTest, MissingValuesAreNotPainted) {
  start();
  autres(3, 3);
  graf3(0, 2, 0, 1, 0, 2, 0, 1, 0, 9, 0, 1);
  float z[9];
  for (int i = 0; i < 9; ++i) z[i] = float(i);
  z[4] = std::numeric_limits<float>::quiet_NaN();  // the centre
  calls_.clear();
  crvmat(z, 3, 3, 1, 1);
  EXPECT_EQ(rects().size(), 8u);
  calls_.clear();
  crvmat(z, 3, 3, 2, 2);
  // Of the 25 points of half steps, the 9 around the centre need it.
  EXPECT_EQ(rects().size(), 16u);
}

// Step counts far beyond what the axis can show are limited to a few
// per plot unit: the call returns at once and still fills the cell with
// the whole range of colours.
TEST_F(ColourPlotTest, HugeStepCountsStayBounded) {
  start();
  autres(2, 2);
  ax3len(101, 101, 101);
  graf3(0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1);
  const float z[4] = {0, 0.5f, 0.5f, 1};
  calls_.clear();
  crvmat(z, 2, 2, 2147483647, 2147483647);
  const std::vector<Rect> got = rects();
  EXPECT_LE(got.size(), size_t(4 * 101 + 11) * (4 * 101 + 11) + 2 * (4 * 101 + 11) + 1);
  EXPECT_GT(got.size(), 101u * 101u);
  std::set<int> colours;
  for (const Rect& r : got) colours.insert(r.colour);
  EXPECT_EQ(*colours.begin(), 1);
  EXPECT_GE(*colours.rbegin(), 252);
  // Sized for the steps painted, 414 across 101 units: 1 + 1 on PostScript.
  EXPECT_EQ(colour_plot_state().rect_width, 2);
  EXPECT_EQ(colour_plot_state().rect_height, 2);
}

TEST_F(ColourPlotTest, PointsOutsideTheScalingAreReported) {
  start();
  graf3(0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1);
  calls_.clear();
  int result = 0;
  std::string out = stdout_of([&] { result = colour_rect(5, 0.5f, 0.5f, 10, 10); });
  EXPECT_NE(result, 0);
  EXPECT_EQ(out, " <<<< (  5.0000e+00 /  5.0000e-01) out of axis scaling!\n");
  EXPECT_TRUE(rects().empty());
  EXPECT_EQ(colour_rect(0.5f, 0.5f, 0.5f, 10, 10), 0);
  EXPECT_EQ(rects().size(), 1u);
}

TEST_F(ColourPlotTest, ZscaleRefusesAnEmptyRange) {
  start();
  std::string out = stdout_of([] { zscale(1, 1); });
  EXPECT_NE(out.find("Incorrect parameter"), std::string::npos);
  EXPECT_FALSE(colour_plot_state().fixed_range);
  zscale(-1, 1);
  EXPECT_TRUE(colour_plot_state().fixed_range);
  EXPECT_EQ(colour_plot_state().fixed_min, -1);
  EXPECT_EQ(colour_plot_state().fixed_max, 1);
  reset("ZSCA");
  EXPECT_FALSE(colour_plot_state().fixed_range);
}

TEST_F(ColourPlotTest, SwapTwiceRestores) {
  start();
  name("Zed", "z");
  labdig(3, "z");
  axsscl("log", "z");
  swap_axis_settings(2, 3);
  EXPECT_EQ(axes_state().axis[1].name, "Zed");
  EXPECT_EQ(axes_state().axis[1].log, 1);
  EXPECT_EQ(axes_state().axis[1].decimals, 3);
  swap_axis_settings(2, 3);
  EXPECT_EQ(axes_state().axis[2].name, "Zed");
  EXPECT_EQ(axes_state().axis[1].name, "");
  EXPECT_EQ(axes_state().axis[1].log, 0);
}

// The demonstration program's colour plot: a 50 x 50 matrix of
// 46 x 30 rectangles (autres over 2200 x 1400, one more on PostScript)
// beside a bar of all 254 colours.
TEST_F(ColourPlotTest, ExampleColourPlot) {
  metafl("post");
  setpag("da4l");
  record();
  stdout_of([] { example_colour_plot_3d(); });
  std::vector<Rect> bar, cells;
  for (const Rect& r : rects()) (r.x1 >= 2585 ? bar : cells).push_back(r);
  EXPECT_EQ(bar.size(), 254u);
  ASSERT_EQ(cells.size(), 2500u);
  std::set<int> colours;
  int whole = 0;
  for (const Rect& r : cells) {
    colours.insert(r.colour);
    // Cells cut by the axis window are smaller.
    EXPECT_LE(r.x2 - r.x1 + 1, 46);
    EXPECT_LE(r.y2 - r.y1 + 1, 30);
    whole += r.x2 - r.x1 + 1 == 46 && r.y2 - r.y1 + 1 == 30;
  }
  EXPECT_EQ(whole, 48 * 48);
  EXPECT_EQ(*colours.begin(), 1);     // z = -2
  EXPECT_EQ(*colours.rbegin(), 254);  // z = 2
}

}  // namespace
}  // namespace veltra::test
