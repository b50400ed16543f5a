// Pie charts: sector angles, inside and outside labels with frames and
// pointers, aligned label columns, exploded sectors, the whole circle,
// legend entries, shielding, levels and warnings, and a whole page.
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
constexpr double kDegree = 3.14159265358979 / 180;

struct Point {
  int x, y;
  bool operator==(const Point&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Point& p) {
  return os << "(" << p.x << "," << p.y << ")";
}
using Polyline = std::vector<Point>;

bool near(Point p, double x, double y, double tolerance = 1.01) {
  return std::fabs(p.x - x) <= tolerance && std::fabs(p.y - y) <= tolerance;
}

// A text of hardware characters and the base line it stands on.
struct Text {
  std::string chars;
  float left, right, base;
};

class PiesTest : public VeltraTest {
 protected:
  // The pie of the axis rectangle from (100, 1100) with sides 1001: centre
  // (600, 600), radius 500.
  void start() {
    start_plot_units_run("post");
    hwfont();
    axspos(100, 1100);
    axslen(1001, 1001);
    calls_.clear();
  }
  std::string drawn(const std::vector<float>& values, const char* cbuf = nullptr, int nlin = 0) {
    return stdout_of([&] { piegrf(cbuf, nlin, values.data(), int(values.size())); });
  }
  // The device's polylines; a move to where the last one ended (the pen
  // passes on its points in pieces) continues it.
  std::vector<Polyline> polylines() {
    pen_flush();
    std::vector<Polyline> out;
    for (const Call& c : vectors()) {
      const Point p{int(std::lround(c.x)), int(std::lround(c.y))};
      if (c.value == MOVE && !out.empty() && out.back().back() == p) continue;
      if (c.value == MOVE || out.empty()) out.emplace_back();
      out.back().push_back(p);
    }
    std::erase_if(out, [](const Polyline& l) { return l.size() < 2; });
    return out;
  }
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
  // Closed rectangles among the polylines: the label frames.
  std::vector<Polyline> frames() {
    std::vector<Polyline> out;
    for (const Polyline& l : polylines())
      if (l.size() == 5 && l[0] == l[4] && l[0].y == l[1].y && l[1].x == l[2].x) out.push_back(l);
    return out;
  }
};

// The arc of a sector from a1 to a2 degrees about (cx, cy), closed
// through the centre.
void expect_sector(const Polyline& l, double cx, double cy, double a1, double a2) {
  ASSERT_GE(l.size(), 4u);
  const double r = 500;
  EXPECT_TRUE(near(l.front(), cx + r * std::cos(a1 * kDegree), cy - r * std::sin(a1 * kDegree)))
      << l.front();
  const Point end = l[l.size() - 3];
  EXPECT_TRUE(near(end, cx + r * std::cos(a2 * kDegree), cy - r * std::sin(a2 * kDegree))) << end;
  EXPECT_TRUE(near(l[l.size() - 2], cx, cy)) << l[l.size() - 2];
  EXPECT_EQ(l.back(), l.front());
}

// Four equal values: sectors centred on 0, 90, 180 and 270 degrees, each
// labelled 25.0 % inside, at R - W = 500 - 500 sin 45 / (1 + sin 45)
// from the centre in its middle direction.
TEST_F(PiesTest, FourEqualValuesAreQuartersLabelledInside) {
  start();
  chnpie("none");
  EXPECT_EQ(drawn({1, 1, 1, 1}), "");
  const std::vector<Polyline> p = polylines();
  ASSERT_EQ(p.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    expect_sector(p[size_t(i)], 600, 600, 315 + 90 * i, 45 + 90 * i);
  }
  const std::vector<Text> t = texts();
  ASSERT_EQ(t.size(), 4u);
  const double d = 500 - 500 * std::sin(45 * kDegree) / (1 + std::sin(45 * kDegree));
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t[size_t(i)].chars, "25.0 %");
    const double x = (t[size_t(i)].left + t[size_t(i)].right) / 2, y = t[size_t(i)].base - 12;
    EXPECT_NEAR(x, 600 + d * std::cos(90 * i * kDegree), 8);
    EXPECT_NEAR(y, 600 - d * std::sin(90 * i * kDegree), 8);
  }
  EXPECT_TRUE(frames().empty());  // inside labels have no frame
  EXPECT_EQ(g().kernel.level, 2);
}

// Halves put their labels half-way out, the whole circle at its centre.
TEST_F(PiesTest, LabelsOfHalvesAndOfTheWholeCircle) {
  struct Case {
    std::vector<float> values;
    std::vector<double> xs;
  };
  for (const Case& c : {Case{{1, 1}, {850, 350}}, Case{{1}, {600}}}) {
    start();
    drawn(c.values);
    const std::vector<Text> t = texts();
    ASSERT_EQ(t.size(), c.xs.size());
    for (size_t i = 0; i < t.size(); ++i) {
      EXPECT_NEAR((t[i].left + t[i].right) / 2, c.xs[i], 8);
      EXPECT_NEAR(t[i].base - 12, 600, 8);
    }
    stdout_of([] { velfin(); });
  }
}

// A negative value moves its sector out by nint(8 R / 100) = 40 along its
// middle direction and keeps its sign in the label.
TEST_F(PiesTest, NegativeValueExplodesItsSector) {
  start();
  chnpie("none");
  labels("both", "pie");
  drawn({1, -1, 1, 1});
  const std::vector<Polyline> p = polylines();
  ASSERT_EQ(p.size(), 4u);
  expect_sector(p[0], 600, 600, 315, 45);
  expect_sector(p[1], 600, 560, 45, 135);
  expect_sector(p[2], 600, 600, 135, 225);
  const std::vector<Text> t = texts();
  ASSERT_EQ(t.size(), 8u);
  EXPECT_EQ(t[2].chars, "-1.0");
  EXPECT_EQ(t[3].chars, "-25.0 %");
  EXPECT_EQ(t[4].chars, "1.0");
}

// Values 2, 0.5, 0.01, 1.5: the third sector lies about 135 degrees and
// is too narrow for its label, which goes outside: its box ends 80 left
// of the anchor at R + 100, with a frame, an arrow to R + 20 and a line
// from the box to the anchor. The pie's centre is (900, 600).
TEST_F(PiesTest, SmallValueGetsAnOutsideBoxWithPointer) {
  start();
  axspos(400, 1100);
  chnpie("none");
  drawn({2, 0.5f, 0.01f, 1.5f});
  const double total = 4.01, first = 360 * 2 / total;
  const double a = first / 2 + 360 * 0.5 / total, m = (a + 180 * 0.01 / total) * kDegree;
  const double ax = 900 + 600 * std::cos(m), ay = 600 - 600 * std::sin(m);
  const double px = 900 + 520 * std::cos(m), py = 600 - 520 * std::sin(m);
  const std::vector<Text> t = texts();
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[2].chars, "0.2 %");
  EXPECT_LT(t[2].right, ax - 80);
  const int right = nint(float(ax)) - 80;
  bool line = false, arrow = false;
  for (const Polyline& l : polylines()) {
    line |= l.size() == 2 && near(l[0], right, ay) && near(l[1], ax, ay);
    arrow |= l.size() == 2 && near(l[0], ax, ay) && near(l[1], px, py);
  }
  EXPECT_TRUE(line);
  EXPECT_TRUE(arrow);
  const std::vector<Polyline> f = frames();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0][1].x, right - 2);  // inset by the frame thickness 1
  EXPECT_NEAR((f[0][0].y + f[0][2].y) / 2.0, ay, 1.5);
}

// Boxes stand in two columns at R + 120 from the centre, all as wide as
// the widest; the lines of the legend buffer come first in each box.
TEST_F(PiesTest, AlignedLabelsFormTwoColumns) {
  start();
  axspos(800, 1400);
  axslen(601, 601);  // centre (1100, 1100), radius 300
  char buffer[6 * 12 + 1];
  legini(buffer, 6, 12);
  const char* lines[6] = {"A", "LONGER TEXT", "B", "C", "D", "E"};
  for (int i = 0; i < 6; ++i) leglin(buffer, lines[i], i + 1);
  labpos("align", "pie");
  drawn({1, 1, 1, 1, 1, 1}, buffer, 1);
  const std::vector<Polyline> f = frames();
  ASSERT_EQ(f.size(), 6u);
  const int width = f[0][1].x - f[0][0].x;
  int right_side = 0;
  for (const Polyline& r : f) {
    EXPECT_EQ(r[1].x - r[0].x, width);
    if (r[0].x == 1100 + 420 + 1)
      ++right_side;
    else
      EXPECT_EQ(r[1].x, 1100 - 420 - 2);
  }
  EXPECT_EQ(right_side, 3);
  const std::vector<Text> t = texts();
  ASSERT_EQ(t.size(), 12u);
  EXPECT_EQ(t[2].chars, "LONGER TEXT");
  EXPECT_EQ(t[3].chars, "16.7 %");
}

// Whether a label fits in its sector is decided by the width of the font
// that draws it, the same on every device that draws that font: the
// first sector of the demonstration's pie (36 degrees, W = 500 sin 18 /
// (1 + sin 18) = 118) holds "FIRST" and "10.0 %" in the complex stroke
// font, a box of 190 x 119 units, but not in Times-Roman, whose wider
// letters make a box of 206 x 119 with a diagonal beyond 2 W; a box
// outside gets a frame (an upright rectangle in device units too).
TEST_F(PiesTest, WhereALabelFitsFollowsTheFontOnEveryDevice) {
  struct Case {
    const char* device;
    bool postscript_fonts;  // hwfont chooses Times-Roman, else the complex stroke font
  };
  const Case cases[] = {{"png", false}, {"cgm", false}, {"hpgl", false},
                        {"pdf", true},  {"pscl", true}, {"svg", true}};
  for (const Case& c : cases) {
    for (const bool hardware : {false, true}) {
      SCOPED_TRACE(std::string(c.device) + (hardware ? " hwfont" : " complx"));
      fresh_state();
      // The device's own scale: PostScript measures its fonts by it.
      metafl(c.device);
      setpag("da4p");
      record();
      stdout_of([] { velini(); });
      if (hardware)
        hwfont();
      else
        complx();
      axspos(250, 2800);
      axslen(1600, 1000);
      char buffer[5 * 8 + 1];
      legini(buffer, 5, 8);
      const char* lines[5] = {"FIRST", "SECOND", "THIRD", "FOURTH", "FIFTH"};
      for (int i = 0; i < 5; ++i) leglin(buffer, lines[i], i + 1);
      calls_.clear();
      chnpie("none");
      drawn({1.0f, 2.5f, 2.0f, 2.7f, 1.8f}, buffer, 1);
      const bool times = hardware && c.postscript_fonts;
      // In device units the dot of a stroke glyph may be a tiny closed
      // rectangle; a frame is tens of units wide and high.
      std::vector<Polyline> boxes = frames();
      std::erase_if(boxes, [](const Polyline& l) {
        return std::abs(l[1].x - l[0].x) < 10 || std::abs(l[2].y - l[1].y) < 10;
      });
      EXPECT_EQ(boxes.size(), times ? 1u : 0u);
      // Hardware characters reach the device only as Times-Roman.
      EXPECT_EQ(texts().empty(), !times);
      stdout_of([] { velfin(); });
    }
  }
}

// One value is the whole circle: no line to the centre.
TEST_F(PiesTest, OneValueIsAWholeCircle) {
  start();
  labels("none", "pie");
  drawn({3});
  const std::vector<Polyline> p = polylines();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].front(), (Point{100, 600}));
  EXPECT_EQ(p[0].back(), (Point{100, 600}));
  for (const Point& q : p[0]) EXPECT_NEAR(std::hypot(q.x - 600, q.y - 600), 500, 1.5) << q;
  EXPECT_TRUE(texts().empty());
}

TEST_F(PiesTest, NoLabelsMakeNoShields) {
  start();
  drawn({1, 2});
  EXPECT_GT(shield_state().running, 0);  // the inside labels' shields
  EXPECT_EQ(shield_state().regions, 0);
  stdout_of([] { velfin(); });
  start();
  labels("none", "pie");
  drawn({1, 2});
  EXPECT_EQ(shield_state().running, 0);
  EXPECT_TRUE(texts().empty());
}

// Each sector is a filled legend entry with the colour and pattern of its
// place in the cycles; the caller's colour and pattern come back.
TEST_F(PiesTest, SectorsAreLegendEntriesOfTheCycles) {
  start();
  chnpie("both");
  patcyc(2, 16);
  shdpat(3);
  color("red");
  const int red = colour_state().current;
  drawn({1, 1, 1});
  EXPECT_EQ(curve_state().entry_count, 3);
  const int patterns[3] = {0, 16, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(curve_state().entries[i].fill_pattern, patterns[i]);
    EXPECT_EQ(curve_state().entries[i].colour, colour_state().curve_sequence[i]);
  }
  EXPECT_EQ(fill_settings().pattern, 3);
  EXPECT_EQ(colour_state().current, red);
  end_axis_system();
  chnpie("none");
  drawn({1, 1});
  EXPECT_EQ(curve_state().entry_count, 2);
  EXPECT_EQ(curve_state().entries[0].fill_pattern, 3);
  EXPECT_EQ(curve_state().entries[1].colour, red);
}

TEST_F(PiesTest, ShieldedSectors) {
  start();
  shield("pie", "on");
  drawn({1, 3});
  ASSERT_EQ(shield_state().regions, 2);
  EXPECT_TRUE(point_shielded(900, 600));   // first sector, about 0 degrees
  EXPECT_TRUE(point_shielded(400, 600));   // second
  EXPECT_FALSE(point_shielded(1200, 600));  // outside the pie
}

TEST_F(PiesTest, LevelsAndWarnings) {
  start();
  EXPECT_EQ(drawn({}), " <<<< Warning   2: Incorrect parameter in piegrf!   (   0)\n");
  EXPECT_EQ(g().kernel.level, 1);
  EXPECT_EQ(drawn({0, 0}), " <<<< Warning  29: Sum of data is zero in piegrf!\n");
  EXPECT_EQ(g().kernel.level, 2);
  EXPECT_TRUE(polylines().empty());
  EXPECT_EQ(drawn({1}), " <<<< Warning   3: Incorrect level in piegrf!   (   2)\n");
  end_axis_system();
  EXPECT_EQ(stdout_of([] { chnpie("some"); }), " <<<< Warning   2: Incorrect parameter in chnpie!   (some)\n");
  EXPECT_EQ(pie_state().attribute_mode, kPiePatterns);
}

// Inside, outside and aligned labels, exploded and coloured sectors,
// checked by a PostScript reader and against the golden file.
TEST_F(PiesTest, PostScriptPageOfPies) {
  metafl("pscl");
  setpag("da4p");
  stdout_of([] {
    const float data[5] = {1.0f, 2.5f, 2.0f, 2.7f, 1.8f};
    const float exploded[5] = {1.0f, -2.5f, 2.0f, 2.7f, 0.05f};
    char buffer[5 * 8 + 1];
    velini();
    pagera();
    hwfont();
    axslen(1000, 560);
    titlin("Pies with inside, outside and aligned labels", 2);
    chnpie("both");
    legini(buffer, 5, 8);
    leglin(buffer, "FIRST", 1);
    leglin(buffer, "SECOND", 2);
    leglin(buffer, "THIRD", 3);
    leglin(buffer, "FOURTH", 4);
    leglin(buffer, "FIFTH", 5);
    patcyc(1, 7), patcyc(2, 4), patcyc(3, 13), patcyc(4, 3), patcyc(5, 5);
    const char* positions[3] = {"inte", "exte", "alig"};
    const char* modes[3] = {"perc", "data", "both"};
    for (int i = 0; i < 3; ++i) {
      axspos(550, 930 + 900 * i);
      labels(modes[i], "pie");
      labpos(positions[i], "pie");
      height(i == 0 ? 26 : 36);
      piegrf(buffer, 1, i == 2 ? exploded : data, 5);
      if (i == 0) {
        height(40);
        title();
      }
      end_axis_system();
    }
    velfin();
  });
  const std::string text = read_file("veltra.psc");
  if (std::getenv("VELTRA_UPDATE_GOLDEN")) std::ofstream(kGolden / "pies-page.psc") << text;
  EXPECT_EQ(text, read_file(kGolden / "pies-page.psc"));
  VELTRA_NEED_VALIDATORS();
  const std::string command = "bash " + std::string(VELTRA_CHECK_OUTPUT) + " veltra.psc > check.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << read_file("check.txt");
}

}  // namespace
}  // namespace veltra::test
