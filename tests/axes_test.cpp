// Two-dimensional axis systems: ticks, scaling faults, centring, side
// parts, grids, titles, the transform, label texts and the calendar.
#include <cmath>
#include <map>
#include <set>

#include "charts/axes.h"
#include "draw/pen.h"
#include "fixture.h"

namespace veltra::test {
namespace {

// Draws axis systems of a fixed size and position and reads them back from the recorded driver
// calls. start() opens the run and places the axes, graf draws, and segments() turns the moves and
// draws since the last clearing of calls_ into lines, from which lower_ticks() picks the ticks of
// the lower x axis. Tests that draw twice must therefore clear calls_ and end the first axis
// system in between. Label texts are read straight from the formatter, and the calendar tests draw
// nothing.
class AxesTest : public VeltraTest {
 protected:
  // The lengths count both end points: x runs from 500 to 500 + 1800 = 2300, and y from 1500 at
  // the bottom up to 1500 - 1000 = 500. The positions expected in the tests rest on these numbers.
  void start() {
    start_plot_units_run("post");
    axspos(500, 1500);
    axslen(1801, 1001);
    calls_.clear();
  }
  struct Segment {
    int x1, y1, x2, y2;
    // The defaulted comparison also supplies ==, which comparing whole vectors of segments needs.
    auto operator<=>(const Segment&) const = default;
  };
  // A draw gives a segment from the last position; any other call only moves there. The calls are
  // kept, so asking again returns the same segments and whatever was drawn since.
  std::vector<Segment> segments() {
    pen_flush();
    std::vector<Segment> out;
    int x = 0, y = 0;
    for (const Call& c : vectors()) {
      if (c.value == DRAW) out.push_back({x, y, int(c.x), int(c.y)});
      x = int(c.x), y = int(c.y);
    }
    return out;
  }
  // Ticks hanging below the lower x axis at y = 1500: position -> length.
  std::map<int, int> lower_ticks() {
    std::map<int, int> ticks;
    for (const Segment& s : segments()) {
      if (s.x1 != s.x2) continue;
      const int top = std::min(s.y1, s.y2), bottom = std::max(s.y1, s.y2);
      // The tick has to begin exactly on the axis and point down. The vertical axis lines end at
      // 1500 but come from above, so they are not counted.
      if (top == 1500 && bottom > 1500) ticks[s.x1] = bottom - top;
    }
    return ticks;
  }
  // The index k counts labels from 0, and axis is 0 for x and 1 for y.
  std::string label(float value, int k = 0, int log = 0, int axis = 0) {
    char text[200];
    format_axis_label(value, k, log, axis, text, int(sizeof text));
    return text;
  }
};

TEST_F(AxesTest, LinearTicksAtLabelsAndBetween) {
  start();
  graf(0, 360, 0, 90, -1, 1, -1, 0.5);
  std::map<int, int> expected;
  // Four label steps share 1800 units, 450 each, with one tick halfway at 225. Even k are labels
  // with the long tick of 24, odd k lie between with 16.
  for (int k = 0; k <= 8; ++k) expected[500 + 225 * k] = k % 2 ? 16 : 24;
  EXPECT_EQ(lower_ticks(), expected);
  EXPECT_EQ(g().kernel.level, 2);
  end_axis_system();

  calls_.clear();
  ticks(10, "xy");
  graf(0, 360, 0, 90, -1, 1, -1, 0.5);
  const std::map<int, int> ten = lower_ticks();
  // Ten ticks per label step make 40 intervals of 45 units, and so 41 ticks.
  EXPECT_EQ(ten.size(), 41u);
  EXPECT_EQ(ten.at(500 + 45), 16);
  EXPECT_EQ(ten.at(500 + 450), 24);
}

TEST_F(AxesTest, LogarithmicDecadesAndMinorTicks) {
  start();
  axsscl("log", "x");
  graf(0, 3, 0, 1, -1, 1, -1, 0.5);
  const std::map<int, int> ticks = lower_ticks();
  for (int decade = 0; decade <= 3; ++decade) EXPECT_EQ(ticks.at(500 + 600 * decade), 24);
  // Three decades of 600 units each carry ticks at 2 to 9 times the power of ten. For j = 2 the
  // offset is 0.301 * 600 = 180.6, rounded to 181.
  for (int decade = 0; decade < 3; ++decade)
    for (int j = 2; j <= 9; ++j)
      EXPECT_EQ(ticks.at(500 + 600 * decade + nint(std::log10(float(j)) * 600)), 16) << j;
  EXPECT_EQ(ticks.size(), 4u + 3 * 8);
  end_axis_system();

  calls_.clear();
  graf(0, 3, 0, 2, -1, 1, -1, 0.5);  // a step of 2: plain ticks, no decades
  EXPECT_EQ(lower_ticks(), (std::map<int, int>{{500, 24}, {1100, 16}, {1700, 24}, {2300, 16}}));
  // The limits of a logarithmic axis are exponents, but the value here is a plain number: 100 has
  // the logarithm 2, and 500 + 2 * 600 = 1700.
  EXPECT_EQ(user_to_plot_x(100), 1700);
  EXPECT_EQ(user_to_plot_x(-5), -1000000);  // no logarithm of a negative value
}

TEST_F(AxesTest, ScalingFaults) {
  start();
  std::string out = stdout_of([] { graf(1, 1, 1, 1, 0, 1, 0, 1); });
  EXPECT_EQ(out, " <<<< Warning  10: Begin and end of scaling are equal in graf!\n");
  // The level stays at 1, so the next graf is tried for its own fault and not refused for its
  // level.
  EXPECT_EQ(g().kernel.level, 1);
  out = stdout_of([] { graf(0, 1, 0, 0, 0, 1, 0, 1); });
  EXPECT_EQ(out, " <<<< Warning   9: Step equal zero in graf!\n");
  // Label 20 lies outside 0 to 10 on x, and the step of -1 runs against the rising y axis. Both
  // are reported, yet the axis system is set up and the level becomes 2.
  out = stdout_of([] { graf(0, 10, 20, 5, 0, 1, 0, -1); });
  EXPECT_EQ(out,
            " <<<< Warning  12: Startlabel out of scaling in graf!\n"
            " <<<< Warning  50: Incorrect sign for step in graf!\n");
  EXPECT_EQ(g().kernel.level, 2);
  out = stdout_of([] { graf(0, 1, 0, 1, 0, 1, 0, 1); });
  EXPECT_EQ(out, " <<<< Warning   3: Incorrect level in graf!   (   2)\n");
}

TEST_F(AxesTest, CentringHappensOnce) {
  start();
  center();
  graf(0, 10, 0, 2, 0, 10, 0, 2);
  const int ox = pen_state().origin_x, oy = pen_state().origin_y;
  EXPECT_NE(ox, 0);
  end_axis_system();
  // A smaller axis system would be centred with another origin, so an unchanged origin shows that
  // the second centring did not move it.
  axslen(500, 500);
  center();
  graf(0, 10, 0, 2, 0, 10, 0, 2);
  EXPECT_EQ(pen_state().origin_x, ox);
  EXPECT_EQ(pen_state().origin_y, oy);
}

TEST_F(AxesTest, SidePartsAndFrame) {
  start();
  setgrf("name", "name", "none", "none");
  // The frame runs along the same edges as the upper and right axis lines and would be taken for
  // them.
  frame(0);
  graf(0, 10, 0, 2, 0, 10, 0, 2);
  for (const Segment& s : segments()) {
    EXPECT_FALSE(s.y1 == 500 && s.y2 == 500 && std::abs(s.x2 - s.x1) > 100) << "upper axis line";
    EXPECT_FALSE(s.x1 == 2300 && s.x2 == 2300 && std::abs(s.y2 - s.y1) > 100) << "right axis line";
  }
  end_axis_system();
  calls_.clear();
  frame(1);
  graf(0, 10, 0, 2, 0, 10, 0, 2);
  bool closed = false;
  // The upper axis is still switched off by setgrf, so a long line at 500 can only come from the
  // frame.
  for (const Segment& s : segments()) closed |= s.y1 == 500 && s.y2 == 500 && std::abs(s.x2 - s.x1) > 100;
  EXPECT_TRUE(closed) << "the frame closes the box";
}

TEST_F(AxesTest, GridLinesAtTheLabelsOfOneAxis) {
  start();
  // Drawing is suppressed, but graf still sets the scaling and the level, so the lines found after
  // grid are its own.
  nograf();
  graf(0, 10, 0, 2, 0, 10, 0, 2);
  EXPECT_TRUE(segments().empty());
  grid(0, 1);
  std::set<int> rows;
  for (const Segment& s : segments()) {
    EXPECT_EQ(s.y1, s.y2);
    EXPECT_EQ(std::min(s.x1, s.x2), 500);
    EXPECT_EQ(std::max(s.x1, s.x2), 2300);
    rows.insert(s.y1);
  }
  // Labels 0 to 10 in steps of 2 give six rows, 1000 / 5 = 200 units apart.
  EXPECT_EQ(rows, (std::set<int>{1500, 1300, 1100, 900, 700, 500}));
  EXPECT_EQ(stdout_of([] { grid(-1, 0); }),
            " <<<< Warning   2: Incorrect parameter in grid!   (  -1)\n");
}

TEST_F(AxesTest, TitleLinesAndUnderline) {
  start();
  EXPECT_EQ(stdout_of([] { titlin("x", 5); }),
            " <<<< Warning   2: Incorrect parameter in titlin!   (   5)\n");
  titlin("Second line", -2);
  nograf();
  graf(0, 10, 0, 2, 0, 10, 0, 2);
  title();
  // The underline of line 2 lies 1.2 heights below its upper edge.
  const int y = int(1500 - 1001 - 0 - 2 * 1.5f * 36 - 3 * 36.0f);
  // With a height of 36, y is 1500 - 1001 - 108 - 108 = 283, and 283 + 43.2 is cut to 326.
  const int uy = int(float(y) + 1.2f * 36);
  bool underline = false;
  for (const Segment& s : segments()) underline |= s.y1 == uy && s.y2 == uy;
  EXPECT_TRUE(underline);
}

TEST_F(AxesTest, TransformAndZeroLine) {
  start();
  graf(-10, 10, -10, 5, -1, 1, -1, 0.5);
  EXPECT_EQ(user_to_plot_x(-10), 500);
  EXPECT_EQ(user_to_plot_x(10), 2300);
  EXPECT_EQ(user_to_plot_y(-1), 1500);
  EXPECT_EQ(user_to_plot_y(1), 500);
  // Flushing comes before clearing; otherwise strokes of graf still held by the pen would show up
  // beside the zero line.
  pen_flush();
  calls_.clear();
  zero_line_x();
  EXPECT_EQ(segments(), (std::vector<Segment>{{500, 1000, 2300, 1000}}));
  float x[] = {0, 1e30f}, y[] = {0, 0};
  user_to_plot_points(x, y, 2);
  EXPECT_EQ(x[0], 1400);
  EXPECT_EQ(x[1], 1e6f);  // clamped
}

TEST_F(AxesTest, LabelTexts) {
  start();
  axes_state().axis[0].log = 1;
  labdig(-1, "xy");
  labels("log", "x");
  EXPECT_EQ(label(2, 2, 1), "10[2$");
  labels("elog", "x");
  EXPECT_EQ(label(2, 2, 1), "2");
  labels("FLOAT", "x");
  EXPECT_EQ(label(2, 2, 1), "100");
  labels("time", "x");
  // 3599.6 seconds are rounded to a full hour before being split; cutting them off would give
  // 0059. A negative time wraps into the day before, so -60 is 2359.
  EXPECT_EQ(label(3600 - 0.4f), "0100");
  EXPECT_EQ(label(-60), "2359");
  labels("seco", "x");
  EXPECT_EQ(label(3661), "010101");
  labels("hour", "x");
  EXPECT_EQ(label(3 * 3600), "3");
  labels("map", "xy");
  EXPECT_EQ(label(-30), "30[o$ W");
  EXPECT_EQ(label(45, 0, 0, 1), "45[o$ N");
  labels("lmap", "x");
  EXPECT_EQ(label(30), "30[o$ e");
  labels("myla", "x");
  labtxt("first", 1, "x");
  labtxt("a text longer than sixteen", 2, "x");
  // labtxt numbers its texts from 1 and the formatter from 0, so text 1 answers to k = 0. Texts
  // are cut after 16 characters, and a label without a text is empty.
  EXPECT_EQ(label(0, 0), "first");
  EXPECT_EQ(label(0, 1), "a text longer th");
  EXPECT_EQ(label(0, 2), "");
  EXPECT_EQ(stdout_of([] { labels("none", "bar"); labels("floa", "bar"); }),
            " <<<< Warning   2: Incorrect parameter in labels!   (floa)\n");
}

TEST_F(AxesTest, DateLabelsNeedABaseDate) {
  start();
  labels("date", "x");
  const std::string out = stdout_of([&] { EXPECT_EQ(label(3), ""); });
  EXPECT_EQ(out, " <<<< Warning 101: no base date is defined with basdat in labels!\n");
  basdat(2, 1, 2002);
  EXPECT_EQ(label(3), "5-Jan-2002");
  // 2 January plus 40 days is day 42 counted from 1 January; less the 31 days of January that is
  // 11 February.
  EXPECT_EQ(label(40), "11-Feb-2002");
}

TEST_F(AxesTest, Calendar) {
  struct Case {
    int day, month, year, weekday;
  };
  // Weekdays run from 1 for Monday to 7 for Sunday; 0 is left for a date that does not exist.
  for (const Case& c : {Case{5, 7, 1999, 1}, Case{4, 7, 1999, 7}, Case{28, 6, 1999, 1},
                        Case{1, 1, 2000, 6}, Case{29, 2, 2000, 2}, Case{22, 12, 2026, 2}}) {
    EXPECT_EQ(nwkday(c.day, c.month, c.year), c.weekday) << c.day << "." << c.month << "." << c.year;
  }
  EXPECT_EQ(stdout_of([] { EXPECT_EQ(nwkday(29, 2, 2001), 0); }),
            " <<<< Warning   2: Incorrect parameter in nwkday!   (  29)\n");
  // The base lies just after a leap day: the year that follows has 365 days, and 28 February is
  // two days back because the 29th lies between.
  basdat(1, 3, 2000);
  EXPECT_EQ(incdat(1, 3, 2001), 365);
  EXPECT_EQ(incdat(28, 2, 2000), -2);
  int d, m, y;
  for (int n : {-800, -1, 0, 1, 306, 366, 10000}) {
    trfdat(n, &d, &m, &y);
    EXPECT_EQ(incdat(d, m, y), n);
  }
  trfdat(-1, &d, &m, &y);
  // Day, month and year are packed into one number: 29 February 2000 gives 290000 + 200 + 0.
  EXPECT_EQ(d * 10000 + m * 100 + y % 100, 290200);
}

}  // namespace
}  // namespace veltra::test
