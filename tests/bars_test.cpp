// Bar graphs: widths and groups, label modes and positions, the label
// shield behind inside labels, bar shielding, the pattern cycle, legend
// entries, warnings and a whole PostScript page.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "charts/bar_state.h"
#include "charts/curve_state.h"
#include "draw/pen.h"
#include "draw/shield.h"
#include "fixture.h"
#include "text/text.h"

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

Polyline rectangle(int left, int right, int j, int k) {
  return {{left, j}, {right, j}, {right, k}, {left, k}, {left, j}};
}

// A text of hardware characters and the base line it stands on.
struct Text {
  std::string chars;
  float left, right, base;
};

class BarsTest : public VeltraTest {
 protected:
  // 100 plot units per user unit: user (x, y) lies at plot
  // (100 + 100 x, 1100 - 100 y); the axis window is 101..1099 both ways.
  void start() {
    start_plot_units_run("post");
    axspos(100, 1100);
    axslen(1001, 1001);
    nograf();
    graf(0, 10, 0, 1, 0, 10, 0, 1);
    calls_.clear();
  }
  std::string drawn(const std::vector<float>& x, const std::vector<float>& y1,
                    const std::vector<float>& y2) {
    return stdout_of([&] { bars(x.data(), y1.data(), y2.data(), int(x.size())); });
  }
  std::vector<Polyline> polylines() {
    pen_flush();
    std::vector<Polyline> out;
    for (const Call& c : vectors()) {
      if (c.value == MOVE || out.empty()) out.emplace_back();
      out.back().push_back({int(c.x), int(c.y)});
    }
    std::erase_if(out, [](const Polyline& l) { return l.size() < 2; });
    return out;
  }
  // Every drawn piece as a pair of points.
  std::vector<std::pair<Point, Point>> segments() {
    pen_flush();
    std::vector<std::pair<Point, Point>> out;
    const std::vector<Call> v = vectors();
    for (size_t i = 1; i < v.size(); ++i)
      if (v[i].value == DRAW)
        out.push_back({{int(v[i - 1].x), int(v[i - 1].y)}, {int(v[i].x), int(v[i].y)}});
    return out;
  }
  // Hardware characters grouped into texts by their base line.
  std::vector<Text> texts() const {
    std::vector<Text> out;
    for (const Call& c : calls_) {
      if (c.op != "char") continue;
      if (out.empty() || out.back().base != c.y) out.push_back({"", c.x, c.x, c.y});
      out.back().chars += char(c.value);
      out.back().right = c.x;
    }
    return out;
  }
};

// Group width W = 75 at 100 plot units per x unit for the default 0.75.
TEST_F(BarsTest, WidthsAndPlacesInTheGroup) {
  struct Case {
    float width;
    int nb;
    float gap;
    std::vector<int> lefts;  // of the bar at x = 1 (plot x 200) per call
    int bar;                 // width of one bar
  };
  const Case cases[] = {
      {0.75f, 1, 0, {163}, 75},               // 200 - 37.5, rounded away from 0
      {-50, 1, 0, {175}, 50},                 // plot units
      {0.75f, 3, 0.2f, {163, 189, 215}, 22},  // B = 75 / 3.4, G = 0.2 B
      {0.75f, 2, -5, {163, 203}, 35},         // B = (75 - 5) / 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width + c.nb);
    start();
    barwth(c.width);
    bargrp(c.nb, c.gap);
    const int calls = 2 * int(c.lefts.size());  // the next group starts at the left again
    for (int call = 0; call < calls; ++call) {
      calls_.clear();
      shdpat(0);  // outlines only
      EXPECT_EQ(drawn({1, 2, 3}, {1, 1, 1}, {2, 3, 4}), "");
      const int left = c.lefts[size_t(call) % c.lefts.size()];
      const std::vector<Polyline> p = polylines();
      ASSERT_EQ(p.size(), 3u);
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p[size_t(i)], rectangle(left + 100 * i, left + 100 * i + c.bar, 1000, 900 - 100 * i));
    }
    stdout_of([] { velfin(); });
  }
}

TEST_F(BarsTest, SingleBarTakesItsWidthFromTheAxisStep) {
  start();
  EXPECT_EQ(drawn({5}, {1}, {3}), "");
  EXPECT_EQ(polylines(), (std::vector<Polyline>{rectangle(563, 638, 1000, 800)}));
}

// The position in the group counts calls across axis systems and plot
// runs; a group made smaller in its middle starts again at its left.
TEST_F(BarsTest, GroupPositionOutlivesAxisSystemsAndPlotRuns) {
  start();
  bargrp(3, 0.2f);
  drawn({1}, {1}, {2});
  EXPECT_EQ(bar_state().group_position, 1);
  end_axis_system();
  graf(0, 10, 0, 1, 0, 10, 0, 1);
  drawn({1}, {1}, {2});
  EXPECT_EQ(bar_state().group_position, 2);
  stdout_of([] { velfin(); });
  start();
  EXPECT_EQ(bar_state().group_size, 1);
  EXPECT_EQ(bar_state().group_gap, 0.2f);
  EXPECT_EQ(bar_state().group_position, 2);
  bargrp(2, 0);
  drawn({1}, {1}, {2});
  EXPECT_EQ(bar_state().group_position, 1);
  EXPECT_EQ(polylines().front().front(), (Point{163, 1000}));  // the left slot
}

// Label value 4.0 of MAXI on bars from 1 to 4 (y2 above y1) and from 4 to
// 1 (the label's place counts from the y2 end).
TEST_F(BarsTest, AutomaticLabelsAboveNarrowAndInsideWideBars) {
  struct Case {
    float width;
    float y1, y2;
    bool inside;
  };
  for (const Case& c : {Case{0.2f, 1, 4, false}, Case{0.75f, 1, 4, true}, Case{0.75f, 4, 1, true},
                        Case{0.2f, 4, 1, false}}) {
    SCOPED_TRACE(c.width + c.y1);
    start();
    hwfont();
    labels("maxi", "bars");
    barwth(c.width);
    shdpat(16);
    calls_.clear();
    EXPECT_EQ(drawn({5}, {c.y1}, {c.y2}), "");
    const int h = 36, v = text_width("4.0");
    const int bw = nint(float(v) + 18), bh = 54;
    const int left = nint(600 - 50 * c.width), right = left + nint(100 * c.width);
    const bool upwards = c.y2 > c.y1;
    const int top = 700, bottom = 1000;
    const int x = nint(float(left) + float(right - left - v) / 2 - 0.25f * h);
    int y;
    if (c.inside)
      y = upwards ? nint(top + 1.25f * h) : nint(bottom - 2.75f * h);
    else
      y = upwards ? nint(top - 2.25f * h) : nint(bottom + 0.75f * h);
    const std::vector<Text> t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].chars, "4.0");
    EXPECT_GT(t[0].left, float(x));
    EXPECT_LT(t[0].right, float(x + bw));
    EXPECT_GT(t[0].base, float(y + 9));
    EXPECT_LT(t[0].base, float(y + bh));
    // The solid fill leaves the box of an inside label free, and only it.
    int beside = 0, behind = 0;
    for (const auto& [a, b] : segments()) {
      if (a.y != b.y || a.y <= y || a.y >= y + bh - 1) continue;
      const bool crosses = std::min(a.x, b.x) < x + bw - 1 && std::max(a.x, b.x) > x;
      if (crosses && std::min(a.x, b.x) > left && std::max(a.x, b.x) < right) ++behind;
      if (!crosses) ++beside;
    }
    if (c.inside) {
      EXPECT_EQ(behind, 0);
      EXPECT_GT(beside, 20);
    }
    EXPECT_EQ(shield_state().regions, 0);  // the label's shield is gone again
    stdout_of([] { velfin(); });
  }
}

// Each position code on a wide bar from y 1 to 6, with the label 6.0 of
// SECO: units digit 1 left, 2 centred, 3 right; tens digit 1 above ... 5
// below.
TEST_F(BarsTest, PositionCodesPlaceTheLabelBox) {
  struct Case {
    const char* position;
    int code;
  };
  const Case cases[] = {{"insi", 22}, {"outs", 12}, {"left", 21}, {"righ", 23}, {"cent", 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    start();
    hwfont();
    labels("second", "bars");
    labpos(c.position, "bars");
    EXPECT_EQ(label_options().bar_position, c.code);
    calls_.clear();
    drawn({5}, {1}, {6});
    const int h = 36, v = text_width("6.0"), left = 563, right = 638, top = 500, bottom = 1000;
    const int xs[4] = {0, nint(left - v - 1.25f * h), nint(left + (right - left - v) / 2.0f - 0.25f * h),
                       nint(right + 0.75f * h)};
    const int ys[6] = {0, nint(top - 2.25f * h), nint(top + 1.25f * h),
                       nint(top + (bottom - top - h) / 2.0f - 0.25f * h), nint(bottom - 2.75f * h),
                       nint(bottom + 0.75f * h)};
    const int x = xs[c.code % 10], y = ys[c.code / 10];
    const std::vector<Text> t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].chars, "6.0");
    EXPECT_NEAR(t[0].left, float(x + 9) + text_width("6") / 2.0f, 1.0f);
    EXPECT_NEAR(t[0].base, float(y + 9 + h - 1), 1.0f);
    stdout_of([] { velfin(); });
  }
}

TEST_F(BarsTest, LabelValuesOfEveryMode) {
  struct Case {
    const char* mode;
    const char* text;
  };
  for (const Case& c : {Case{"seco", "1.5"}, Case{"firs", "3.5"}, Case{"maxi", "3.5"},
                        Case{"mini", "1.5"}, Case{"delt", "-2.0"}, Case{"posi", "2.2"}}) {
    SCOPED_TRACE(c.mode);
    start();
    hwfont();
    labels(c.mode, "bars");
    calls_.clear();
    drawn({2.2f}, {3.5f}, {1.5f});
    const std::vector<Text> t = texts();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].chars, c.text);
    stdout_of([] { velfin(); });
  }
  start();
  hwfont();
  labels("none", "bars");
  calls_.clear();
  drawn({2.2f}, {3.5f}, {1.5f});
  EXPECT_TRUE(texts().empty());
}

// A bar without height is only outlined; the next call still gets the
// next pattern of the cycle, and each call is a filled legend entry.
TEST_F(BarsTest, PatternCycleAndLegendEntries) {
  start();
  patcyc(3, 16);
  shdpat(16);
  color("red");
  const int red = colour_state().current;
  EXPECT_EQ(drawn({5}, {2}, {2}), "");
  EXPECT_EQ(polylines(), (std::vector<Polyline>{{{563, 900}, {638, 900}, {638, 900}, {563, 900}, {563, 900}}}));
  EXPECT_EQ(fill_settings().pattern, 1);
  calls_.clear();
  color("green");
  const int green = colour_state().current;
  drawn({5}, {2}, {3});
  EXPECT_GT(polylines().size(), 5u);  // hatched
  EXPECT_EQ(fill_settings().pattern, 16);
  EXPECT_EQ(curve_state().entry_count, 2);
  EXPECT_EQ(curve_state().entries[0].fill_pattern, 16);
  EXPECT_EQ(curve_state().entries[0].colour, red);
  EXPECT_EQ(curve_state().entries[1].fill_pattern, 1);
  EXPECT_EQ(curve_state().entries[1].colour, green);
  // A new axis system numbers its bars from 1 again.
  end_axis_system();
  graf(0, 10, 0, 1, 0, 10, 0, 1);
  drawn({5}, {2}, {3});
  EXPECT_EQ(curve_state().entry_count, 1);
  EXPECT_EQ(curve_state().entries[0].fill_pattern, 16);
  EXPECT_EQ(fill_settings().pattern, 1);  // entry 2 of the cycle again
}

TEST_F(BarsTest, ShieldedBarsAndCallerLines) {
  start();
  shield("bars", "on");
  drawn({2, 3}, {1, 1}, {3, -2});
  ASSERT_EQ(shield_state().regions, 2);
  // Corners of the first bar (263..338, 800..1000) and just outside it;
  // the second reaches below the axis window.
  EXPECT_TRUE(point_shielded(263, 800));
  EXPECT_TRUE(point_shielded(338, 1000));
  EXPECT_FALSE(point_shielded(339, 900));
  EXPECT_FALSE(point_shielded(300, 799));
  EXPECT_TRUE(point_shielded(363, 1300));
  calls_.clear();
  line(100, 900, 700, 900);
  const std::vector<Polyline> p = polylines();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].back().x, 263);
  EXPECT_EQ(p[1].front().x, 338);
}

TEST_F(BarsTest, WarningsLeaveEverythingAsItWas) {
  start();
  bargrp(2, 0);
  const float v[1] = {1};
  EXPECT_EQ(stdout_of([&] { bars(v, v, v, 0); }), " <<<< Warning   2: Incorrect parameter in bars!   (   0)\n");
  EXPECT_EQ(stdout_of([&] { bars(v, v, v, 32001); }),
            " <<<< Warning   2: Incorrect parameter in bars!   (32001)\n");
  EXPECT_EQ(stdout_of([] { bargrp(31, 0); }), " <<<< Warning   2: Incorrect parameter in bargrp!   (  31)\n");
  EXPECT_EQ(stdout_of([] { bargrp(0, 0); }), " <<<< Warning   2: Incorrect parameter in bargrp!   (   0)\n");
  EXPECT_EQ(stdout_of([] { patcyc(31, 1); }), " <<<< Warning   2: Incorrect parameter in patcyc!   (  31)\n");
  EXPECT_EQ(stdout_of([] { patcyc(1, 180001); }),
            " <<<< Warning   2: Incorrect parameter in patcyc!   (180001)\n");
  EXPECT_EQ(bar_state().group_size, 2);
  EXPECT_EQ(bar_state().pattern_cycle[0], 0);
  end_axis_system();
  axsscl("log", "y");
  graf(0, 10, 0, 1, 0, 1, 0, 1);
  calls_.clear();
  EXPECT_EQ(drawn({1}, {0}, {5}), " <<<< Warning  27: Non positive values for log scaling in vbars!\n");
  EXPECT_TRUE(vectors().empty());
  EXPECT_EQ(bar_state().group_position, 0);
  EXPECT_EQ(curve_state().entry_count, 0);
  end_axis_system();
  EXPECT_EQ(drawn({1}, {1}, {2}), " <<<< Warning   3: Incorrect level in bars!   (   1)\n");
}

TEST_F(BarsTest, PointsOutsideTheScalingAreReportedAndClipped) {
  start();
  EXPECT_EQ(drawn({12}, {1}, {2}),
            " <<<< (12.000000 / 1.000000) out of axis scaling!\n"
            " <<<< (12.000000 / 2.000000) out of axis scaling!\n");
  EXPECT_TRUE(polylines().empty());
}

// Grouped, stacked and labelled bars with legends, checked by a
// PostScript reader and against the golden file.
TEST_F(BarsTest, PostScriptPageOfGroupedStackedAndLabelledBars) {
  metafl("pscl");
  setpag("da4p");
  stdout_of([] {
    const float x[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9}, zero[9] = {};
    const float y1[9] = {1.0f, 1.5f, 2.5f, 1.3f, 2.0f, 1.2f, 0.7f, 1.4f, 1.1f};
    const float y2[9] = {2.0f, 2.7f, 3.5f, 2.1f, 3.2f, 1.9f, 2.0f, 2.3f, 1.8f};
    const float y3[9] = {4.0f, 3.5f, 4.5f, 3.7f, 4.0f, 2.9f, 3.0f, 3.2f, 2.6f};
    char buffer[3 * 8 + 1];
    velini();
    pagera();
    ticks(1, "x");
    intax();
    axslen(1600, 700);
    titlin("Grouped, stacked and labelled bars", 3);
    legini(buffer, 3, 8);
    leglin(buffer, "FIRST", 1);
    leglin(buffer, "SECOND", 2);
    leglin(buffer, "THIRD", 3);
    legtit(" ");
    shdpat(5);
    axspos(300, 2700);
    graf(0, 10, 0, 1, 0, 5, 0, 1);
    bargrp(3, 0.15f);
    color("red"), bars(x, zero, y1, 9);
    color("green"), bars(x, zero, y2, 9);
    color("blue"), bars(x, zero, y3, 9);
    color("fore");
    bargrp(1, 0);
    legend(buffer, 7);
    end_axis_system();
    labels("none", "x");
    axspos(300, 1900);
    graf(0, 10, 0, 1, 0, 5, 0, 1);
    height(30);
    labels("delta", "bars");
    labpos("center", "bars");
    color("red"), bars(x, zero, y1, 9);
    color("green"), bars(x, y1, y2, 9);
    color("blue"), bars(x, y2, y3, 9);
    color("fore");
    height(36);
    legend(buffer, 7);
    end_axis_system();
    axspos(300, 1100);
    graf(0, 10, 0, 1, 0, 5, 0, 1);
    labels("second", "bars");
    labpos("outside", "bars");
    color("red"), bars(x, zero, y1, 9);
    color("fore");
    height(50);
    title();
    velfin();
  });
  const std::string text = read_file("veltra.psc");
  if (std::getenv("VELTRA_UPDATE_GOLDEN")) std::ofstream(kGolden / "bars-page.psc") << text;
  EXPECT_EQ(text, read_file(kGolden / "bars-page.psc"));
  VELTRA_NEED_VALIDATORS();
  const std::string command = "bash " + std::string(VELTRA_CHECK_OUTPUT) + " veltra.psc > check.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << read_file("check.txt");
}

}  // namespace
}  // namespace veltra::test
