// Line styles, colour tables, shading patterns and plot symbols, seen
// through the primitives that reach a recording driver.
#include <algorithm>
#include <cmath>
#include <set>

#include "draw/fill.h"
#include "draw/pen.h"
#include "fixture.h"

namespace veltra::test {
namespace {

class DrawingTest : public VeltraTest {
 protected:
  // A plot run whose device receives plain plot units.
  void start(const char* device = "post") {
    start_plot_units_run(device);
    calls_.clear();
  }
  // The drawn segments (MOVE/DRAW pairs and DRAW chains) as point pairs.
  struct Segment {
    float x1, y1, x2, y2;
  };
  std::vector<Segment> segments() const {
    std::vector<Segment> out;
    float x = 0, y = 0;
    for (const Call& c : vectors()) {
      if (c.value == DRAW) out.push_back({x, y, c.x, c.y});
      x = c.x, y = c.y;
    }
    return out;
  }
  // Directions of the drawn segments, in degrees counter-clockwise on the page.
  std::set<int> directions() const {
    std::set<int> out;
    for (const Segment& s : segments()) {
      if (std::hypot(s.x2 - s.x1, s.y2 - s.y1) < 20) continue;  // rounding noise
      double a = std::atan2(-(s.y2 - s.y1), s.x2 - s.x1) * 180 / M_PI;
      while (a < 0) a += 180;
      out.insert(int(std::lround(a)) % 180);
    }
    return out;
  }
  void fill_square(int x, int y, int side) {
    const int xs[] = {x, x + side, x + side, x}, ys[] = {y, y, y + side, y + side};
    fill_settings().outline = false;
    areaf(xs, ys, 4);
    pen_flush();
  }
};

TEST_F(DrawingTest, DashesRunOnAcrossShortSegments) {
  start();
  dash();
  plot_move(100, 100);
  for (int i = 1; i <= 4; ++i) plot_draw(100.0f + 7 * i, 100);
  pen_flush();
  // The first 10-unit dash covers the first segment and 3 units of the
  // second; the gap ends 6 units into the third segment.
  const std::vector<Call> expected = {
      {"vector", 100, 100, MOVE}, {"vector", 107, 100, DRAW}, {"vector", 110, 100, DRAW},
      {"vector", 114, 100, MOVE}, {"vector", 120, 100, MOVE}, {"vector", 121, 100, DRAW},
      {"vector", 128, 100, DRAW}};
  EXPECT_EQ(vectors(), expected);
}

TEST_F(DrawingTest, LineStyleRefusalsAndLevelWarnings) {
  start();
  dash();
  const int bad[] = {5, 0};
  std::string out = stdout_of([&] {
    myline(bad, 2);
    lintyp(8);
  });
  EXPECT_EQ(out,
            " <<<< Warning   2: Incorrect parameter in myline!   (   0)\n"
            " <<<< Warning   2: Incorrect parameter in lintyp!   (   8)\n");
  EXPECT_EQ(line_state().pattern_length, 2);
  EXPECT_EQ(line_state().pattern[0], 10);
  stdout_of([] { velfin(); });
  const int counted = veltra_warning_count();
  out = stdout_of([] { dot(); });
  // dot calls lintyp, which calls myline: each gives its level warning,
  // and each is counted.
  EXPECT_EQ(out,
            " <<<< Warning   3: Incorrect level in dot!   (   0)\n"
            " <<<< Warning   3: Incorrect level in lintyp!   (   0)\n"
            " <<<< Warning   3: Incorrect level in myline!   (   0)\n");
  EXPECT_EQ(veltra_warning_count() - counted, 3);
  EXPECT_EQ(line_state().pattern_length, 2);
  EXPECT_EQ(line_state().pattern[1], 10);
}

TEST_F(DrawingTest, StrokeFillsRestoreTheLineTypeNotTheOwnPattern) {
  start();
  const int own[] = {5, 5};
  myline(own, 2);
  shdpat(17);  // dotted hatch lines
  fill_square(100, 100, 200);
  EXPECT_EQ(line_state().line_type, 0);
  EXPECT_EQ(line_state().pattern_length, 1);
  EXPECT_FALSE(segments().empty());
}

TEST_F(DrawingTest, ColourTables) {
  start();
  setvlt("temp");
  const unsigned* t = colour_state().table;
  EXPECT_EQ(t[100], 0xAA0000u);
  EXPECT_EQ(t[149], 0xFD3700u);
  EXPECT_EQ(t[150], 0xFF3900u);
  EXPECT_EQ(t[200], 0xFF9727u);
  EXPECT_EQ(t[255], 0xFFFFFFu);
  setvlt("rainbow");
  EXPECT_EQ(t[30], 0x0000FFu);  // anchors are exact
  EXPECT_EQ(t[40], 0x0027FFu);  // 40 = 30 + 10/13 of the way to 0033FF
  const unsigned rain_100 = t[100];
  setvlt("rrai");
  EXPECT_EQ(t[0], 0xFFFFFFu);
  EXPECT_EQ(t[1], 0xFF0000u);
  EXPECT_EQ(t[155], rain_100);
  EXPECT_EQ(colour_state().named[1], 1);  // RED
  setvlt("rain");
  setvlt("small");  // overwrites only entries 0..8
  EXPECT_EQ(t[2], 0xFF0000u);
  EXPECT_EQ(t[100], rain_100);
  EXPECT_EQ(t[0], 0xFFFFFFu);  // white and black exchanged on POST
  EXPECT_EQ(colour_state().foreground, 1);
  EXPECT_EQ(colour_state().last, 8);
}

TEST_F(DrawingTest, NamedColoursPerDevice) {
  struct Case {
    const char* device;
    int white, foreground, background;
    unsigned entry0;
  };
  for (const Case& c : {Case{"cgm", 0, 0, 255, 0x000000}, Case{"pscl", 255, 255, 0, 0x000000},
                        Case{"pdf", 255, 255, 0, 0xFFFFFF}, Case{"post", 255, 255, 0, 0xFFFFFF}}) {
    SCOPED_TRACE(c.device);
    start(c.device);
    if (std::string(c.device) != "post") setvlt("rain");
    EXPECT_EQ(colour_state().named[0], c.white);
    EXPECT_EQ(colour_state().foreground, c.foreground);
    EXPECT_EQ(colour_state().background, c.background);
    EXPECT_EQ(colour_state().table[0], c.entry0);  // PDF draws black on white
    TearDown();
    SetUp();
  }
}

TEST_F(DrawingTest, ShadingPatternCodes) {
  start();
  shdpat(45150);
  fill_square(100, 100, 300);
  const std::vector<Call> by_code = vectors();
  calls_.clear();
  shdpat(1);
  fill_square(100, 100, 300);
  EXPECT_EQ(vectors(), by_code);
  EXPECT_EQ(directions(), (std::set<int>{45}));

  calls_.clear();
  mypat(120, 1, 5, 1);
  fill_square(100, 100, 300);
  EXPECT_EQ(directions(), (std::set<int>{60, 120}));

  const int code = fill_settings().pattern;
  const std::string out = stdout_of([] { mypat(180, 1, 1, 0); });
  EXPECT_EQ(out, " <<<< Warning   2: Incorrect parameter in mypat!   ( 180)\n");
  EXPECT_EQ(fill_settings().pattern, code);

  calls_.clear();
  shdpat(5);
  fill_square(100, 100, 300);
  EXPECT_EQ(directions(), (std::set<int>{45, 135}));
}

TEST_F(DrawingTest, SolidFillCoversThePolygonWithScanLines) {
  start("gksl");  // a device without its own polygon fill
  shdpat(16);
  fill_square(100, 100, 100);
  const std::vector<Segment> s = segments();
  ASSERT_GE(s.size(), 50u);
  for (const Segment& seg : s) {
    EXPECT_EQ(seg.y1, seg.y2);
    EXPECT_EQ(std::min(seg.x1, seg.x2), 100);
    EXPECT_EQ(std::max(seg.x1, seg.x2), 200);
  }
  EXPECT_NE(s[0].x1, s[1].x1);  // alternate directions, as a plotter pen moves
}

TEST_F(DrawingTest, TooManyIntersectionsStopTheFill) {
  start("gksl");  // a device without its own polygon fill
  shdpat(16);
  // A comb of 60 teeth: a scan line through the teeth crosses 120 edges.
  std::vector<int> xs, ys;
  for (int i = 0; i <= 60; ++i) {
    xs.push_back(100 + 20 * i), ys.push_back(1000);
    xs.push_back(110 + 20 * i), ys.push_back(500);
  }
  xs.push_back(1320), ys.push_back(1100);
  xs.push_back(100), ys.push_back(1100);
  fill_settings().outline = false;
  const std::string out = stdout_of([&] { areaf(xs.data(), ys.data(), int(xs.size())); });
  EXPECT_EQ(out, " <<<< Warning  26: Too many intersections in areaf!   ( 101)\n");
}

TEST_F(DrawingTest, ScanLinesMeetingManyEdgesAreDrawnInFivePasses) {
  start("gksl");  // a device without its own polygon fill
  shdpat(16);
  // A comb of 7 teeth (x = 100 + 100 t .. 150 + 100 t, y 500..1000) on a
  // base (y 1000..1100): tooth lines have 7 segments, base lines one.
  std::vector<int> xs, ys;
  for (int t = 0; t < 7; ++t) {
    xs.insert(xs.end(), {100 + 100 * t, 100 + 100 * t, 150 + 100 * t, 150 + 100 * t});
    ys.insert(ys.end(), {1000, 500, 500, 1000});
  }
  xs.insert(xs.end(), {750, 100}), ys.insert(ys.end(), {1100, 1100});
  fill_settings().outline = false;
  areaf(xs.data(), ys.data(), int(xs.size()));
  pen_flush();
  // Each segment as (pass it belongs to, tooth or -1 for the base).
  std::vector<std::pair<int, int>> order;
  for (const Segment& seg : segments()) {
    const float left = std::min(seg.x1, seg.x2), right = std::max(seg.x1, seg.x2);
    const int tooth = right - left > 60 ? -1 : int(std::lround((left - 100) / 100));
    order.push_back({tooth < 0 ? 1 : std::min(tooth + 1, 5), tooth});
  }
  ASSERT_GT(order.size(), 7u * 40);
  // Passes 1 to 4 draw the first to fourth segment of every line, pass 5
  // the rest line by line, left to right.
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end(),
                             [](auto a, auto b) { return a.first < b.first; }));
  for (size_t i = 1; i < order.size(); ++i) {
    if (order[i].first == 5 && order[i - 1].first == 5 && order[i].second != 4) {
      EXPECT_EQ(order[i].second, order[i - 1].second + 1) << i;
    }
  }
  const size_t tooth_lines = size_t(std::count(order.begin(), order.end(), std::pair{2, 1}));
  for (int t = 0; t < 7; ++t) {
    const auto on_tooth = [t](auto p) { return p.second == t; };
    EXPECT_EQ(size_t(std::count_if(order.begin(), order.end(), on_tooth)), tooth_lines) << t;
  }
  // The next polygon starts afresh: only its own lines are drawn.
  calls_.clear();
  fill_square(2000, 100, 100);
  for (const Segment& seg : segments()) EXPECT_GE(std::min(seg.x1, seg.x2), 2000);
}

TEST_F(DrawingTest, SortLinkedIsStable) {
  const float keys[] = {3, 1, 2, 1, 3, 0};
  int links[7];
  sort_linked(keys, 6, links);
  std::vector<int> order;
  for (int i = links[0]; i != 0; i = links[i]) order.push_back(i);
  EXPECT_EQ(order, (std::vector<int>{6, 2, 4, 3, 1, 5}));
}

TEST_F(DrawingTest, PointFillsItsRectangle) {
  start();
  point(100, 100, 5, 5, 77);
  const std::vector<Call> rect(calls_.begin(), calls_.begin() + 2);
  EXPECT_EQ(rect, (std::vector<Call>{{"rect", 98, 98, 77}, {"rect_end", 102, 102, 77}}));
}

TEST_F(DrawingTest, SymbolsScaleRotateAndFill) {
  start();
  hsymbl(50);
  symbol(0, 100, 100);
  pen_flush();
  EXPECT_EQ(vectors(), (std::vector<Call>{{"vector", 75, 75, MOVE},
                                          {"vector", 75, 125, DRAW},
                                          {"vector", 125, 125, DRAW},
                                          {"vector", 125, 75, DRAW},
                                          {"vector", 75, 75, DRAW}}));
  calls_.clear();
  symbol(15, 500, 500);
  pen_flush();
  const size_t outline = vectors().size();
  calls_.clear();
  symbol(21, 500, 500);
  pen_flush();
  EXPECT_GT(vectors().size(), outline + 50);  // the same 16-gon, filled
  calls_.clear();
  symbol_state().angle = 90;
  symbol(2, 1000, 1000);  // counter-clockwise: the apex turns to the left
  pen_flush();
  EXPECT_EQ(vectors().front(), (Call{"vector", 975, 1000, MOVE}));
}

TEST_F(DrawingTest, SymbolOutOfPageLine) {
  start();
  EXPECT_EQ(stdout_of([] { symbol(3, 2969, 2099); }), "");
  const int warnings = g().kernel.warning_count;
  EXPECT_EQ(stdout_of([] { symbol(3, 2970, 100); }), " >>>> (2970/100) out of page in symbol!\n");
  EXPECT_EQ(g().kernel.warning_count, warnings + 1);
  EXPECT_EQ(stdout_of([] { symbol(22, 100, 100); }),
            " <<<< Warning   2: Incorrect parameter in symbol!   (  22)\n");
}

}  // namespace
}  // namespace veltra::test

namespace veltra::test {
namespace {

// Devices without their own triangles get the software fill's strokes, in
// the first corner's colour, and the current colour back afterwards.
TEST_F(DrawingTest, TrianglesOnLineDevicesAreScanFilledInTheirCornerColour) {
  start("gksl");
  setclr(7);
  calls_.clear();
  const float x[] = {100, 300, 200}, y[] = {100, 100, 300};
  const int corners[] = {5, 9, 9};
  device_fill_triangle(x, y, corners);
  ASSERT_GE(calls_.size(), 3u);
  EXPECT_EQ(calls_.front(), (Call{"colour", 0, 0, 5}));
  EXPECT_EQ(calls_.back(), (Call{"colour", 0, 0, 7}));
  const std::vector<Segment> s = segments();
  EXPECT_GE(s.size(), 50u) << "the triangle is covered with scan lines";
  for (const Segment& seg : s) {
    EXPECT_EQ(seg.y1, seg.y2);
    EXPECT_GE(std::min(seg.x1, seg.x2), 100 + (seg.y1 - 100) / 2 - 1);
    EXPECT_LE(std::max(seg.x1, seg.x2), 300 - (seg.y1 - 100) / 2 + 1);
  }
  EXPECT_EQ(fill_settings().pattern, 0) << "the shading pattern is the caller's again";
}

}  // namespace
}  // namespace veltra::test
