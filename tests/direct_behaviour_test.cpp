// Behaviours that only the golden pages covered: the dash lengths of the
// line types, the page edges of the text check, leap years in the date
// routines and the places of axis labels.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "text/text.h"

namespace veltra::test {
namespace {

class DirectBehaviourTest : public VeltraTest {};

// The lengths of the pieces a horizontal line is drawn in: drawn, left
// out, drawn, ... along x.
std::vector<int> pieces(const std::vector<Call>& v) {
  std::vector<int> out;
  for (size_t i = 1; i < v.size(); ++i) out.push_back(int(std::lround(v[i].x - v[i - 1].x)));
  return out;
}

TEST_F(DirectBehaviourTest, LineTypesDrawTheirDashLengths) {
  start_plot_units_run();
  const struct {
    const char* routine;
    std::function<void()> select;
    int type;
    std::vector<int> lengths;  // drawn, skipped, ... for one period
  } types[] = {
      {"dot", dot, 1, {1, 10}},          {"dash", dash, 2, {10, 10}},
      {"chndsh", chndsh, 3, {30, 15, 10, 15}}, {"chndot", chndot, 4, {1, 15, 15, 15}},
      {"dashm", dashm, 5, {20, 15}},     {"dotl", dotl, 6, {1, 20}},
      {"dashl", dashl, 7, {30, 20}},
  };
  for (const auto& t : types) {
    for (int by_number = 0; by_number < 2; ++by_number) {
      SCOPED_TRACE(std::string(t.routine) + (by_number ? " by lintyp" : ""));
      if (by_number)
        lintyp(t.type);
      else
        t.select();
      calls_.clear();
      line(100, 500, 100 + 2 * 70 + 5, 500);  // two periods of every type
      pen_flush();
      const std::vector<int> got = pieces(vectors());
      ASSERT_GE(got.size(), 2 * t.lengths.size());
      for (size_t i = 0; i < 2 * t.lengths.size(); ++i)
        EXPECT_EQ(got[i], t.lengths[i % t.lengths.size()]) << "piece " << i;
    }
  }
  for (const std::function<void()>& solid_line : {std::function<void()>(solid), std::function<void()>([] { lintyp(0); })}) {
    solid_line();
    calls_.clear();
    line(100, 500, 300, 500);
    pen_flush();
    EXPECT_EQ(pieces(vectors()), std::vector<int>{200});
  }
}

TEST_F(DirectBehaviourTest, TextPageCheckAtThePageEdges) {
  for (const char* page : {"da4l", "da4p"}) {
    SCOPED_TRACE(page);
    start_plot_units_run("post", page);
    const int w = g().page.width, h = g().page.height;
    const int length = text_width("AB");
    const struct {
      int x, y;
      const char* warning;  // nullptr: none
    } cases[] = {
        {w, 100, "Endpoint"},         // starts on the right edge; ends outside
        {w + 1, 100, "Startpoint"},   // starts just outside
        {100, h - 35, nullptr},       // the base line (35 below) on the lower edge
        {100, h - 34, "Endpoint"},    // the base line just below it
        {100, h, "Endpoint"},         // starts on the lower edge
        {100, h + 1, "Startpoint"},   // starts just below it
        {0, 0, nullptr},              // the upper left corner
        {-1, 100, "Startpoint"},
        {w - length, 100, nullptr},   // ends exactly on the right edge
        {w - length + 1, 100, "Endpoint"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
      const std::string out = stdout_of([&] { messag("AB", c.x, c.y); });
      if (!c.warning) {
        EXPECT_EQ(out, "");
      } else {
        EXPECT_NE(out.find(std::string(" <<<< Warning: ") + c.warning), std::string::npos) << out;
        EXPECT_NE(out.find("out of page - (AB)."), std::string::npos) << out;
      }
      if (std::string(c.warning ? c.warning : "") == "Endpoint") {
        EXPECT_EQ(out.find("Startpoint"), std::string::npos) << out;
      }
    }
    stdout_of([] { velfin(); });
  }
}

TEST_F(DirectBehaviourTest, LeapYearsAtCenturyBoundaries) {
  start_plot_units_run();
  const struct {
    int year;
    bool leap;
  } years[] = {{1900, false}, {2000, true}, {2100, false}, {1600, true}, {1996, true}, {1999, false}};
  for (const auto& y : years) {
    SCOPED_TRACE(y.year);
    basdat(28, 2, y.year);
    // The day after 28 February, and the length of the year.
    EXPECT_EQ(incdat(1, 3, y.year), y.leap ? 2 : 1);
    EXPECT_EQ(incdat(28, 2, y.year + 1), y.leap ? 366 : 365);
    int d = 0, m = 0, yy = 0;
    trfdat(1, &d, &m, &yy);
    EXPECT_EQ(d * 10000 + m * 100 + yy % 100, (y.leap ? 290200 : 10300) + y.year % 100);
    const std::string out = stdout_of([&] { incdat(29, 2, y.year); });
    EXPECT_EQ(out.empty(), y.leap) << out;
  }
  // Weekdays, Monday 1: 1 March 1900 was a Thursday, 29 February 2000 a
  // Tuesday, 1 March 2100 a Monday.
  EXPECT_EQ(nwkday(1, 3, 1900), 4);
  EXPECT_EQ(nwkday(29, 2, 2000), 2);
  EXPECT_EQ(nwkday(1, 3, 2000), 3);
  EXPECT_EQ(nwkday(1, 3, 2100), 1);
}

TEST_F(DirectBehaviourTest, AxisLabelsStandAtTheirTicks) {
  // A PostScript font hands each label character to the driver with the
  // middle of the character on its base line.
  start_plot_units_run("post", "da4l");
  psfont("Times-Roman");
  axspos(500, 1500);
  axslen(1001, 801);
  intax();
  setgrf("labe", "labe", "none", "none");
  graf(0, 4, 0, 1, 0, 4, 0, 1);
  std::vector<Call> chars;
  for (const Call& c : calls_)
    if (c.op == "char") chars.push_back(c);
  ASSERT_EQ(chars.size(), 10u);  // 0..4 on each axis
  const float h = float(text_state().height);
  for (int k = 0; k <= 4; ++k) {
    SCOPED_TRACE(k);
    // x labels: centred on x = 500 + 250 k, below the axis line.
    const Call& xc = chars[k];
    EXPECT_EQ(xc.value, '0' + k);
    EXPECT_NEAR(xc.x, 500 + 250 * k, 1.0f);
    EXPECT_GT(xc.y, 1500);
    // y labels: left of the axis, centred on y = 1500 - 200 k.
    const Call& yc = chars[5 + k];
    EXPECT_EQ(yc.value, '0' + k);
    EXPECT_LT(yc.x, 500);
    EXPECT_NEAR(yc.y - (h - 1) + h / 2, 1500 - 200 * k, 1.0f);  // the middle of the cell
  }
  end_axis_system();
}

}  // namespace
}  // namespace veltra::test
