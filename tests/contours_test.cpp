// Contour lines: the tracer's geometry in user coordinates through a
// recording sink, contur's lines and labels through the recording driver.
#include <cmath>
#include <functional>
#include <limits>

#include "fixture.h"
#include "surfaces/contours.h"

namespace veltra::test {
namespace {

struct Pt {
  float x, y;
};
using Line = std::vector<Pt>;

class LineRecorder final : public ContourSink {
 public:
  void point(float x, float y, ContourPen pen) override {
    if (pen == kContourStart) lines.emplace_back();
    lines.back().push_back({x, y});
  }
  void finish() override { ++finished; }
  std::vector<Line> lines;
  int finished = 0;
};

// A grid on x = 0..nx-1, y = 0..ny-1 with z(i, j) = f(i, j).
struct TestGrid {
  std::vector<float> x, y, z;
  TestGrid(int nx, int ny, const std::function<float(int, int)>& f) {
    for (int i = 0; i < nx; ++i) x.push_back(float(i));
    for (int j = 0; j < ny; ++j) y.push_back(float(j));
    for (int i = 0; i < nx; ++i)
      for (int j = 0; j < ny; ++j) z.push_back(f(i, j));
  }
  ContourGrid grid() const { return {x.data(), int(x.size()), y.data(), int(y.size()), z.data()}; }
  std::vector<Line> trace(float level) const {
    LineRecorder r;
    EXPECT_EQ(trace_contour_level(grid(), level, r), 0);
    EXPECT_EQ(r.finished, 1);
    return r.lines;
  }
};

TEST(ContourTracer, ValuesEqualToTheLevelCountAsLow) {
  const struct {
    const char* what;
    std::function<float(int, int)> f;
    float level;
    size_t lines;
  } cases[] = {
      {"all equal to the level", [](int, int) { return 1.0f; }, 1.0f, 0},
      {"all above the level", [](int, int) { return 2.0f; }, 1.0f, 0},
      {"peak equal to the level", [](int i, int j) { return i == 2 && j == 2 ? 1.0f : 0.0f; }, 1.0f, 0},
      {"peak just above the level", [](int i, int j) { return i == 2 && j == 2 ? 1.0f : 0.0f; }, 0.999f, 1},
      {"a plateau at the level around a peak",
       [](int i, int j) { return i == 2 && j == 2 ? 2.0f : 1.0f; }, 1.0f, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(TestGrid(5, 5, c.f).trace(c.level).size(), c.lines) << c.what;
}

TEST(ContourTracer, SingleHighPointGivesOneClosedLine) {
  const TestGrid g(5, 5, [](int i, int j) { return i == 2 && j == 3 ? 1.0f : 0.0f; });
  const auto lines = g.trace(0.5f);
  ASSERT_EQ(lines.size(), 1u);
  const Line& l = lines[0];
  ASSERT_GE(l.size(), 5u);
  EXPECT_EQ(l.front().x, l.back().x);
  EXPECT_EQ(l.front().y, l.back().y);
  // The line surrounds the high point, half way to its neighbours on the
  // edges and nearer still on the diagonals (the cell means are low).
  for (const Pt& p : l) {
    const float d = std::hypot(p.x - 2, p.y - 3);
    EXPECT_GT(d, 0.2f);
    EXPECT_LE(d, 0.5001f);
  }
  double area = 0;  // shoelace: a non-degenerate ring around the point
  for (size_t k = 1; k < l.size(); ++k) area += l[k - 1].x * l[k].y - l[k].x * l[k - 1].y;
  EXPECT_GT(std::fabs(area) / 2, 0.2);
}

TEST(ContourTracer, SaddleIsResolvedByTheCellMean) {
  // High corners (0,0) and (1,1), low corners (1,0) and (0,1), mean 0.5.
  const TestGrid g(2, 2, [](int i, int j) { return i == j ? 1.0f : 0.0f; });
  auto on_diagonal = [](const std::vector<Line>& lines, bool main) {
    for (const Line& l : lines)
      for (const Pt& p : l)
        if (p.x > 0.01f && p.x < 0.99f && p.y > 0.01f && p.y < 0.99f &&
            std::fabs(main ? p.x - p.y : p.x + p.y - 1) < 1e-5f)
          return true;
    return false;
  };
  // Mean above the level: the high corners are joined through the centre,
  // so the lines cut off the low corners and cross the low diagonal.
  const auto joined = g.trace(0.4f);
  ASSERT_EQ(joined.size(), 2u);
  EXPECT_TRUE(on_diagonal(joined, false));
  EXPECT_FALSE(on_diagonal(joined, true));
  // Mean below the level: each high corner is cut off on its own.
  const auto apart = g.trace(0.6f);
  ASSERT_EQ(apart.size(), 2u);
  EXPECT_TRUE(on_diagonal(apart, true));
  EXPECT_FALSE(on_diagonal(apart, false));
}

TEST(ContourTracer, LineAcrossTheGridIsTracedOnceFromItsRightCrossing) {
  // z = y: the line y = 2.5 runs across the grid; the counter-clockwise
  // walk goes from low to high on the right column only.
  const TestGrid g(6, 5, [](int, int j) { return float(j); });
  const auto lines = g.trace(2.5f);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FLOAT_EQ(lines[0].front().x, 5.0f);
  EXPECT_FLOAT_EQ(lines[0].back().x, 0.0f);
  for (const Pt& p : lines[0]) EXPECT_FLOAT_EQ(p.y, 2.5f);
  // Turned by 90 degrees (z = -x) the line starts on the top row.
  const auto top = TestGrid(6, 5, [](int i, int) { return -float(i); }).trace(-2.5f);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_FLOAT_EQ(top[0].front().y, 4.0f);
  EXPECT_FLOAT_EQ(top[0].back().y, 0.0f);
}

// A side of the grid whose values all equal the level, as sin(0) makes
// the row y = 0 of example 20 for its zero level: the line that crosses
// the grid towards that side runs straight on to it, where the values
// beside it say it lies, instead of turning along the side to a corner.
// z is linear across the line and grows away from the side, so the
// level's line is x = 1.5 (or y = 1.5) with its end on that side.
TEST(ContourTracer, LineRunsStraightOntoASideThatLiesAtTheLevel) {
  const struct {
    const char* side;
    int nx, ny;
    std::function<float(int, int)> f;
    bool vertical;  // the line is x = 1.5; else y = 1.5
    Pt end;         // where it meets the side
  } cases[] = {
      {"bottom row", 4, 3, [](int i, int j) { return (1.5f - float(i)) * float(j); }, true, {1.5f, 0}},
      {"top row", 4, 3, [](int i, int j) { return (1.5f - float(i)) * float(2 - j); }, true, {1.5f, 2}},
      {"left column", 3, 4, [](int i, int j) { return (1.5f - float(j)) * float(i); }, false, {0, 1.5f}},
      {"right column", 3, 4, [](int i, int j) { return (1.5f - float(j)) * float(2 - i); }, false,
       {2, 1.5f}},
      // The high side on the other hand of the line.
      {"bottom row, high on the right", 4, 3, [](int i, int j) { return (float(i) - 1.5f) * float(j); },
       true, {1.5f, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    const auto lines = TestGrid(c.nx, c.ny, c.f).trace(0.0f);
    ASSERT_EQ(lines.size(), 1u);
    const Line& l = lines[0];
    for (const Pt& p : l) {
      EXPECT_FLOAT_EQ(c.vertical ? p.x : p.y, 1.5f) << p.x << ", " << p.y;
    }
    const bool at_front = l.front().x == c.end.x && l.front().y == c.end.y;
    const bool at_back = l.back().x == c.end.x && l.back().y == c.end.y;
    EXPECT_TRUE(at_front || at_back) << "ends at " << l.front().x << ", " << l.front().y << " and "
                                     << l.back().x << ", " << l.back().y;
  }
}

TEST(ContourTracer, SingleRowOrColumnTracesNothing) {
  for (auto [nx, ny] : {std::pair{1, 5}, std::pair{5, 1}, std::pair{1, 1}}) {
    const TestGrid g(nx, ny, [](int i, int j) { return float(i + j); });
    EXPECT_TRUE(g.trace(1.5f).empty()) << nx << " x " << ny;
  }
}

TEST(ContourTracer, NotANumberCountsAsLowAndEveryPointIsFinite) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const TestGrid g(8, 8, [&](int i, int j) {
    if ((i * 7 + j * 3) % 5 == 0) return nan;
    if ((i + j) % 11 == 0) return inf;
    return float((i * 13 + j * 7) % 9);
  });
  for (float level : {0.5f, 3.0f, 7.5f, nan}) {
    const auto lines = g.trace(level);
    for (const Line& l : lines)
      for (const Pt& p : l) {
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        ASSERT_TRUE(p.x >= 0 && p.x <= 7 && p.y >= 0 && p.y <= 7);
      }
  }
  // A NaN peak inside high values is a hole: one closed line around it.
  const TestGrid hole(5, 5, [&](int i, int j) { return i == 2 && j == 2 ? nan : 1.0f; });
  const auto around = hole.trace(0.5f);
  ASSERT_EQ(around.size(), 1u);
  EXPECT_EQ(around[0].front().x, around[0].back().x);
  EXPECT_EQ(around[0].front().y, around[0].back().y);
}

// A closed line of several thousand points reaches the fill whole.
TEST(ContourTracer, PolygonCollectorFillsLongClosedLinesWhole) {
  const int n = 700;
  const TestGrid g(n, n, [&](int i, int j) { return -std::hypot(float(i - n / 2), float(j - n / 2)); });
  struct Filled {
    std::vector<int> sizes;
    float first_x = 0, last_x = 0;
  } filled;
  // Plot coordinates here are the user coordinates themselves.
  ContourPolygonCollector collect(
      [](const float* x, const float*, int count, void* data) {
        auto* f = static_cast<Filled*>(data);
        f->sizes.push_back(count);
        f->first_x = x[0], f->last_x = x[count - 1];
      },
      &filled, [](float x, float y, float* px, float* py) { *px = x, *py = y; });
  ASSERT_EQ(trace_contour_level(g.grid(), -300.0f, collect), 0);
  EXPECT_FALSE(collect.failed());
  ASSERT_EQ(filled.sizes.size(), 1u);
  EXPECT_GT(filled.sizes[0], 4000);
  EXPECT_EQ(filled.first_x, filled.last_x);
  // A line that ends on the boundary is not filled.
  filled.sizes.clear();
  const TestGrid ramp(6, 5, [](int, int j) { return float(j); });
  ContourPolygonCollector open_lines(
      [](const float*, const float*, int count, void* data) {
        static_cast<Filled*>(data)->sizes.push_back(count);
      },
      &filled, [](float x, float y, float* px, float* py) { *px = x, *py = y; });
  trace_contour_level(ramp.grid(), 2.5f, open_lines);
  EXPECT_TRUE(filled.sizes.empty());
}

// ---- contur through the pen pipeline ------------------------------------

class ContourTest : public VeltraTest {
 protected:
  // An axis system 0..10 x 0..10 on 1000 x 1000 plot units at (500, 1500).
  void axis_system(bool log_x = false) {
    start_plot_units_run();
    axspos(500, 1500);
    axslen(1000, 1000);
    if (log_x) axsscl("log", "x");
    stdout_of([&] {
      if (log_x)
        graf(0, 1, 0, 1, 0, 10, 0, 2);
      else
        graf(0, 10, 0, 2, 0, 10, 0, 2);
    });
    calls_.clear();
  }
  // The polylines drawn: each move starts one.
  std::vector<Line> polylines() const {
    std::vector<Line> out;
    for (const Call& c : calls_) {
      if (c.op != "vector") continue;
      if (c.value == 3 || out.empty()) out.emplace_back();
      out.back().push_back({c.x, c.y});
    }
    return out;
  }
  std::string chars() const {
    std::string s;
    for (const Call& c : calls_)
      if (c.op == "char") s += char(c.value);
    return s;
  }
};

TEST_F(ContourTest, LinesFollowTheAxisTransform) {
  axis_system();
  const TestGrid g(11, 11, [](int, int j) { return float(j); });
  contur(g.x.data(), 11, g.y.data(), 11, g.z.data(), 2.5f);
  const auto lines = polylines();
  ASSERT_EQ(lines.size(), 1u);
  // y = 2.5 lies 250 units above the lower axis at 1500; x from 10 to 0.
  EXPECT_NEAR(lines[0].front().x, 1500, 3);  // the axis window ends inside the last unit
  EXPECT_NEAR(lines[0].back().x, 500, 3);
  for (const Pt& p : lines[0]) EXPECT_NEAR(p.y, 1250, 1);
}

TEST_F(ContourTest, RefusalsDrawNothing) {
  const TestGrid g(5, 5, [](int i, int j) { return float(i + j); });
  // Level 1: warning 3.
  start_plot_units_run();
  calls_.clear();
  std::string out = stdout_of([&] { contur(g.x.data(), 5, g.y.data(), 5, g.z.data(), 2.5f); });
  EXPECT_NE(out.find("Warning   3"), std::string::npos) << out;
  EXPECT_TRUE(vectors().empty());
  stdout_of([] { velfin(); });
  // A zero on a logarithmic x axis: warning 27.
  axis_system(true);
  out = stdout_of([&] { contur(g.x.data(), 5, g.y.data(), 5, g.z.data(), 2.5f); });
  EXPECT_NE(out.find("Warning  27: Non positive values for log scaling in contur"), std::string::npos)
      << out;
  EXPECT_TRUE(vectors().empty());
  // nx = 1 draws nothing and warns nothing.
  out = stdout_of([&] { contur(g.x.data() + 1, 1, g.y.data(), 5, g.z.data(), 0.5f); });
  EXPECT_EQ(out, "");
  EXPECT_TRUE(vectors().empty());
  // conclr with more than 256 colours: warning 2, the table unchanged.
  const int colours[3] = {5, 6, 7};
  conclr(colours, 3);
  out = stdout_of([&] { conclr(colours, 257); });
  EXPECT_NE(out.find("Warning   2"), std::string::npos) << out;
  EXPECT_EQ(contour_state().colour_count, 3);
  EXPECT_EQ(contour_state().colours[2], 7);
}

TEST_F(ContourTest, LogAxisLinesArePlacedByTheLogTransform) {
  axis_system(true);  // x: 10^0 .. 10^1 on 1000 units
  const std::vector<float> x = {1, 10}, y = {0, 10};
  const std::vector<float> z = {0, 0, 1, 1};  // z = 0 at x = 1, 1 at x = 10
  contur(x.data(), 2, y.data(), 2, z.data(), 0.5f);
  const auto lines = polylines();
  ASSERT_EQ(lines.size(), 1u);
  // The crossing lies at x = 5.5 in user units: log10(5.5) of the axis.
  for (const Pt& p : lines[0]) EXPECT_NEAR(p.x, 500 + 1000 * std::log10(5.5f), 1);
}

TEST_F(ContourTest, ConlabKeepsTwentyCharacters) {
  start_plot_units_run();
  conlab("abcdefghijklmnopqrstuvwxyz");
  EXPECT_STREQ(contour_state().label_text, "abcdefghijklmnopqrst");
}

// Labels are drawn with the hardware font, so that the recording driver
// sees them as characters apart from the lines.
TEST_F(ContourTest, ShortLinesGetNoLabel) {
  axis_system();
  hwfont();
  labels("float", "contur");
  // A ring of about 0.5 user units = 50 plot units around a single peak:
  // some 30 units long in all.
  const TestGrid g(11, 11, [](int i, int j) { return i == 5 && j == 5 ? 1.0f : 0.0f; });
  calls_.clear();
  contur(g.x.data(), 11, g.y.data(), 11, g.z.data(), 0.5f);
  EXPECT_EQ(chars(), "");
  ASSERT_EQ(polylines().size(), 1u);
}

TEST_F(ContourTest, RightToLeftLineGetsUprightLabelsInGapsOfLabelLength) {
  axis_system();
  hwfont();
  height(30);
  labels("float", "contur");
  labdig(1, "con");
  const int width = nlnumb(2.5f, 1);
  const float gap = float(width) + 30;  // the label and half a height each side
  const TestGrid g(11, 11, [](int, int j) { return float(j); });
  calls_.clear();
  contur(g.x.data(), 11, g.y.data(), 11, g.z.data(), 2.5f);
  // Where the driver sees the first character of a text at x = 1000.
  const size_t before = calls_.size();
  angle(0);
  messag("2.5", 1000, 1000);
  float bearing = 0;
  for (size_t k = calls_.size(); k-- > before;)
    if (calls_[k].op == "char") bearing = calls_[k].x - 1000;
  calls_.resize(before);
  // The line runs from x = 1500 to 500: a label after the first 100 units
  // and one more after a further 500.
  const auto lines = polylines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(chars(), "2.52.5");
  for (size_t k = 0; k + 1 < lines.size(); ++k) {
    const float gap_start = lines[k].back().x, gap_end = lines[k + 1].front().x;
    EXPECT_NEAR(gap_start - gap_end, gap, 2) << "gap " << k;
    // The label's characters read left to right and sit inside the gap,
    // centred with a margin of half a height on each side.
    std::vector<float> xs;
    int seen = 0;
    for (const Call& c : calls_)
      if (c.op == "char" && seen++ / 3 == int(k)) xs.push_back(c.x);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_LT(xs[0], xs[1]);
    EXPECT_LT(xs[1], xs[2]);
    EXPECT_NEAR(xs[0], gap_end + 15 + bearing, 1.5f) << "gap " << k;
  }
  // Text angle back at 0 after contur.
  EXPECT_EQ(text_state().angle, 0);
}

TEST_F(ContourTest, UserLabelTextAndVerticalLinesReadUpwards) {
  axis_system();
  hwfont();
  height(30);
  labels("conlab", "contur");
  conlab("Ab");
  const TestGrid g(11, 11, [](int i, int) { return float(i); });  // x = 4.5, downwards
  calls_.clear();
  contur(g.x.data(), 11, g.y.data(), 11, g.z.data(), 4.5f);
  EXPECT_EQ(chars().substr(0, 2), "Ab");
  // Reading upwards: the second character lies above the first on the page.
  float first = 0, second = 0;
  int seen = 0;
  for (const Call& c : calls_)
    if (c.op == "char") (seen++ == 0 ? first : second) = c.y;
  EXPECT_GT(first, second);
}

}  // namespace
}  // namespace veltra::test
