// Legends: box size and position, frame, line and symbol samples, filled
// samples, title handling, the caller's buffer, warnings and shielding.
#include <algorithm>
#include <cstring>

#include "charts/curve_state.h"
#include "charts/text_services.h"
#include "draw/pen.h"
#include "fixture.h"

namespace veltra::test {
namespace {

struct Point {
  int x, y;
  bool operator==(const Point&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Point& p) {
  return os << "(" << p.x << "," << p.y << ")";
}
using Polyline = std::vector<Point>;

// Character height 36: line spacing q = 54, margin int(q / 2) = 27,
// title advance int(1.5 q) = 81, samples 4 h = 144 long.
class LegendTest : public VeltraTest {
 protected:
  void start() {
    start_plot_units_run("post");
    axspos(300, 1800);
    axslen(2000, 1200);
    nograf();
    graf(0, 10, 0, 1, 0, 10, 0, 1);
  }
  // n horizontal curves across the axis system.
  void curves(int n) {
    for (int i = 1; i <= n; ++i) {
      const float x[] = {1, 9}, y[] = {float(i), float(i)};
      curve(x, y, 2);
    }
    clear();
  }
  void clear() {
    pen_flush();
    calls_.clear();
  }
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
  // Polylines lying wholly in the rectangle.
  std::vector<Polyline> within(int x1, int y1, int x2, int y2) {
    std::vector<Polyline> out;
    for (const Polyline& l : polylines())
      if (std::all_of(l.begin(), l.end(), [&](const Point& p) {
            return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2;
          }))
        out.push_back(l);
    return out;
  }
  static Polyline rectangle(int x1, int y1, int x2, int y2) {
    return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
  }
  char buf[30 * 80 + 1] = {};
};

TEST_F(LegendTest, UpperRightCornerOfThePage) {
  start();
  chncrv("both");
  curves(3);
  legini(buf, 3, 7);
  leglin(buf, "sin (x)", 1);
  leglin(buf, "cos (x)", 2);
  leglin(buf, "x", 3);
  const int widest = std::max(text_width("sin (x)"), text_width("cos (x)"));
  const int w = nxlegn(buf), h = nylegn(buf);
  EXPECT_EQ(w, int(54 + float(widest)) + 180 + 2);
  EXPECT_EQ(h, int(36 + 3 * 54 + 81 + 0.5f) + 2);
  EXPECT_EQ(stdout_of([&] { legend(buf, 3); }), "");
  // Half a character height from the right and the upper page edge.
  const int x = 2969 - 18 - w, y = 18;
  const std::vector<Polyline> p = polylines();
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p[0], rectangle(x, y, x + w - 3, y + h - 3));
  // Samples below the title, one per line.
  const int sx = x + 28, ys = y + 28 + 81 + 18;
  EXPECT_EQ(within(sx, ys, sx + 144, ys), (std::vector<Polyline>{{{sx, ys}, {sx + 144, ys}}}));
  const std::vector<Polyline> dots = within(sx, ys + 54, sx + 144, ys + 54);
  EXPECT_EQ(dots.size(), 14u);  // dots 1 long, 10 apart
  EXPECT_EQ(dots.front(), (Polyline{{sx, ys + 54}, {sx + 1, ys + 54}}));
  const std::vector<Polyline> dashes = within(sx, ys + 108, sx + 144, ys + 108);
  EXPECT_EQ(dashes.size(), 8u);  // dashes 10 long, 10 apart
  EXPECT_EQ(dashes.back(), (Polyline{{sx + 140, ys + 108}, {sx + 144, ys + 108}}));
  // Texts start one height after the samples, in their rows.
  const int tx = sx + 144 + 36, top = y + 28 + 81;
  for (int i = 0; i < 3; ++i) {
    const std::vector<Polyline> glyphs = within(tx, top + 54 * i, 2969, top + 54 * i + 36);
    SCOPED_TRACE(i);
    ASSERT_FALSE(glyphs.empty());
    int left = 9999;
    for (const Polyline& l : glyphs)
      for (const Point& q : l) left = std::min(left, q.x);
    EXPECT_LT(left, tx + 12);
  }
  // The title's strokes lie between the upper frame edge and the samples.
  EXPECT_FALSE(within(x + 1, y + 1, x + w - 4, top - 1).empty());
}

TEST_F(LegendTest, PositionsOfTheBox) {
  struct Case {
    int ncor;
    int x, y;  // upper left corner for a box of w x h
  };
  start();
  curves(1);
  legini(buf, 1, 4);
  leglin(buf, "ab", 1);
  const int w = nxlegn(buf), h = nylegn(buf);
  for (const Case& c : {Case{1, 18, 2099 - h - 18}, Case{2, 2969 - w - 18, 2099 - h - 18},
                        Case{4, 18, 18}, Case{5, 318, 1800 - h - 18},
                        Case{6, 2299 - w - 18, 1800 - h - 18}, Case{7, 2299 - w - 18, 601 + 18},
                        Case{8, 318, 601 + 18}}) {
    SCOPED_TRACE(c.ncor);
    clear();
    legend(buf, c.ncor);
    const std::vector<Polyline> p = polylines();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p[0], rectangle(c.x, c.y, c.x + w - 3, c.y + h - 3));
  }
  // A position given with legpos wins over ncor, even a wrong one.
  legpos(1000, 300);
  clear();
  EXPECT_EQ(stdout_of([&] { legend(buf, 0); }), "");
  EXPECT_EQ(polylines()[0], rectangle(1000, 300, 1000 + w - 3, 300 + h - 3));
}

TEST_F(LegendTest, SymbolOnlyLegendShiftsLeft) {
  start();
  legini(buf, 2, 4);
  leglin(buf, "one", 1);
  leglin(buf, "two", 2);
  legpos(1000, 300);
  // Samples from 1028 to 1172, rows at 427 and 481; symbols 28 wide.
  const int sx = 1028, ys = 427;
  incmrk(-1);
  curves(2);
  legend(buf, 3);
  // Square, then octagon, both 28 units left of the sample middle.
  EXPECT_EQ(within(sx, ys - 14, sx + 144, ys + 14),
            (std::vector<Polyline>{{{1058, 413}, {1058, 441}, {1086, 441}, {1086, 413}, {1058, 413}}}));
  EXPECT_EQ(within(sx, ys + 54 - 14, sx + 144, ys + 54 + 14).size(), 1u);
  EXPECT_EQ(within(sx, ys + 54 - 14, sx + 144, ys + 54 + 14)[0].front(), (Point{1066, 467}));
  // With lines the symbols sit on the middle of the lines.
  end_axis_system();
  graf(0, 10, 0, 1, 0, 10, 0, 1);
  incmrk(1);
  curves(2);
  legend(buf, 3);
  EXPECT_EQ(within(sx, ys - 14, sx + 144, ys + 14),
            (std::vector<Polyline>{{{sx, ys}, {sx + 144, ys}},
                                   {{1086, 413}, {1086, 441}, {1114, 441}, {1114, 413}, {1086, 413}}}));
}

TEST_F(LegendTest, TitleEmptyOrWide) {
  start();
  curves(2);
  legini(buf, 2, 3);
  leglin(buf, "a", 1);
  leglin(buf, "b", 2);
  legpos(1000, 300);
  // Without a title the first sample sits right below the margin.
  legtit(" ");
  EXPECT_EQ(nylegn(buf), int(36 + 2 * 54 + 0.5f) + 2);
  legend(buf, 3);
  EXPECT_EQ(within(1028, 346, 1172, 346), (std::vector<Polyline>{{{1028, 346}, {1172, 346}}}));
  // A title wider than the lines widens the box and centres the block.
  const char* title = "A rather wide title!";
  legtit(title);
  clear();
  const int widest = std::max(text_width("a"), text_width("b"));
  const int w = nxlegn(buf);
  ASSERT_GT(text_width(title), int(54 + float(widest)) + 180);
  EXPECT_EQ(w, int(54 + float(text_width(title))) + 2);
  legend(buf, 3);
  const int sx = 1000 + (w - (180 + widest)) / 2;
  EXPECT_EQ(within(sx, 427, sx + 144, 427), (std::vector<Polyline>{{{sx, 427}, {sx + 144, 427}}}));
  // The title is cut to 20 characters.
  legtit("A title of more than twenty characters");
  EXPECT_STREQ(legend_state().title, "A title of more than");
}

TEST_F(LegendTest, BoxSizeFollowsFrameAndTitle) {
  struct Case {
    int frame;
    bool title;
    int extra_width, height;
  };
  start();
  curves(2);
  legini(buf, 2, 5);
  leglin(buf, "abc", 1);
  const int base = int(54 + float(text_width("abc"))) + 180;
  for (const Case& c : {Case{1, true, 2, 225 + 2}, Case{0, true, 0, 225}, Case{3, true, 6, 225 + 6},
                        Case{-2, true, 0, 225}, Case{1, false, 2, 144 + 2}}) {
    SCOPED_TRACE(c.frame);
    frame(c.frame);
    legtit(c.title ? "Legende" : "");
    EXPECT_EQ(nxlegn(buf), base + c.extra_width);
    EXPECT_EQ(nylegn(buf), c.height);
  }
  // An inward frame is drawn at the box itself.
  frame(-2);
  legpos(1000, 300);
  clear();
  legend(buf, 3);
  const std::vector<Polyline> p = polylines();
  ASSERT_GE(p.size(), 2u);
  EXPECT_EQ(p[0], rectangle(1000, 300, 1000 + base - 1, 300 + 144 - 1));
  EXPECT_EQ(p[1], rectangle(1001, 301, 1000 + base - 2, 300 + 144 - 2));
}

TEST_F(LegendTest, Warnings) {
  start();
  EXPECT_EQ(stdout_of([&] { legend(buf, 3); }), " <<<< Warning  15: No call to legini before in legend!\n");
  EXPECT_EQ(stdout_of([&] { leglin(buf, "a", 1); }), " <<<< Warning  15: No call to legini before in leglin!\n");
  int width = -1;
  EXPECT_EQ(stdout_of([&] { width = nxlegn(buf); }), " <<<< Warning  15: No call to legini before in nxlegn!\n");
  EXPECT_EQ(width, 0);
  EXPECT_EQ(stdout_of([&] { legini(buf, 31, 5); }), " <<<< Warning   2: Incorrect parameter in legini!   (  31)\n");
  EXPECT_EQ(stdout_of([&] { legini(buf, 3, 81); }), " <<<< Warning   2: Incorrect parameter in legini!   (  81)\n");
  EXPECT_FALSE(legend_state().initialised);
  legini(buf, 3, 7);
  leglin(buf, "ABCDEFG", 1);
  // One character too many, trailing blanks do not count.
  EXPECT_EQ(stdout_of([&] { leglin(buf, "ABCDEFGH", 1); }),
            " <<<< Warning  16: Too long string for legend line in leglin!   (ABCDEFGH)\n");
  EXPECT_EQ(stdout_of([&] { leglin(buf, "ABCDEFG   ", 2); }), "");
  EXPECT_EQ(std::string(buf, 14), "ABCDEFGABCDEFG");
  EXPECT_EQ(stdout_of([&] { leglin(buf, "x", 4); }), " <<<< Warning   2: Incorrect parameter in leglin!   (   4)\n");
  curves(1);
  EXPECT_EQ(stdout_of([&] { legend(buf, 9); }),
            " <<<< Warning  42: More legend lines than calls to curve in legend!   (   2)\n"
            " <<<< Warning   2: Incorrect parameter in legend!   (   9)\n");
  EXPECT_TRUE(polylines().empty());
  // Lines without a curve get their text but no sample.
  EXPECT_EQ(stdout_of([&] { legend(buf, 3); }),
            " <<<< Warning  42: More legend lines than calls to curve in legend!   (   2)\n");
}

TEST_F(LegendTest, CallersBufferAndLifetime) {
  start();
  std::memset(buf, '#', sizeof buf);
  legini(buf, 3, 4);
  EXPECT_EQ(buf[0], '\0');
  // A later line pads the ones before it; the buffer ends after it.
  leglin(buf, "b", 2);
  EXPECT_EQ(std::string(buf, 9), std::string("    b   ") + '\0');
  leglin(buf, "a", 1);
  EXPECT_EQ(std::string(buf, 9), std::string("a   b   ") + '\0');
  leglin(buf, "cccc", 3);
  EXPECT_EQ(std::string(buf, 13), "a   b   cccc#");  // nothing past nlin x nmax
  // A shorter text narrows the box again.
  leglin(buf, "cc", 3);
  EXPECT_EQ(legend_state().widest, std::max(text_width("a"), std::max(text_width("b"), text_width("cc"))));
  // The settings outlive the plot run.
  stdout_of([] { velfin(); });
  stdout_of([] { velini(); });
  EXPECT_EQ(stdout_of([&] { leglin(buf, "d", 1); }), "");
  EXPECT_EQ(legend_state().lines, 3);
}

TEST_F(LegendTest, FilledSamplesOfAreaEntries) {
  start();
  // As bars and pies record their entries.
  curve_state().area_entries = true;
  shdpat(3);
  setclr(50);
  record_curve_attributes(1);
  curve_state().area_entries = false;
  shdpat(0);
  setclr(255);
  legini(buf, 1, 4);
  leglin(buf, "bar", 1);
  legpos(1000, 300);
  clear();
  legend(buf, 3);
  // The outline of the sample rectangle, then its hatch lines.
  const std::vector<Polyline> inside = within(1028, 409, 1172, 444);
  ASSERT_GT(inside.size(), 2u);
  EXPECT_EQ(inside[0], rectangle(1028, 409, 1172, 444));
  bool coloured = false;
  for (const Call& c : calls_) coloured = coloured || (c.op == "colour" && c.value == 50);
  EXPECT_TRUE(coloured);
  EXPECT_EQ(fill_settings().pattern, 0);
  EXPECT_EQ(colour_state().current, 255);
}

TEST_F(LegendTest, LegendBoxIsShieldedFromTheFirstCurve) {
  start();
  legini(buf, 2, 4);
  leglin(buf, "one", 1);
  leglin(buf, "two", 2);
  shield("lege", "on");
  curves(2);
  EXPECT_EQ(shield_state().regions, 1);
  // A curve through the box stops at its border.
  const int w = legend_state().box_width;
  const float x[] = {0, 10}, y[] = {9, 9};
  const int left = 2299 - w - 18, top = 601 + 18;
  ASSERT_LT(user_to_plot_y(9), top + legend_state().box_height);
  ASSERT_GT(user_to_plot_y(9), top);
  curve(x, y, 2);
  const std::vector<Polyline> p = polylines();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_NEAR(p[0].back().x, left, 1);
  EXPECT_NEAR(p[1].front().x, left + w - 1, 1);
  EXPECT_EQ(p[1].back().x, 2298);
  // legend removes the region before it draws.
  legend(buf, 7);
  EXPECT_EQ(shield_state().regions, 0);
}

}  // namespace
}  // namespace veltra::test
