// The pen pipeline: buffering, clipping, line offset, device primitives
// and the device scale of every device.
#include <cmath>

#include "draw/pen.h"
#include "fixture.h"

namespace veltra::test {
namespace {

// The tests draw through the plot_ calls and then compare what the recording device has noted in
// calls_. The pen buffers its points, so a test must call pen_flush before it looks at the calls,
// or the tail of its last line is absent.
class PenTest : public VeltraTest {
 protected:
  // A plot run whose device receives plain plot units.
  void start_recorded_run(const char* page = "da4l") {
    start_plot_units_run("post", page);
    // Drops whatever opening the run sent to the device, so that expected call lists start with
    // the test's own drawing.
    calls_.clear();
  }
  void set_window(int xmin, int ymin, int xmax, int ymax) {
    // Writes the limits straight into the pen state, in the order left, top, right, bottom, with
    // no check that min lies below max.
    pen_state().clip_xmin = xmin, pen_state().clip_ymin = ymin;
    pen_state().clip_xmax = xmax, pen_state().clip_ymax = ymax;
  }
  // The first point is a move and the others are draws. The closing flush ends the line, so a
  // second call starts a separate one.
  void polyline(std::initializer_list<std::pair<float, float>> points) {
    bool first = true;
    for (auto [x, y] : points) {
      if (first)
        plot_move(x, y);
      else
        plot_draw(x, y);
      first = false;
    }
    pen_flush();
  }
};

// 250 points go in and 252 vectors come out. The pieces hold points 1 to 100, 100 to 199 and 199
// to 250, that is 100 + 100 + 52, because the two joints are sent twice: once as the end of a
// piece and once as the move that opens the next.
TEST_F(PenTest, LongPolylineIsSplitWithoutGaps) {
  start_recorded_run();
  const int before = g().kernel.vector_count;
  plot_move(1, 1);
  for (int i = 2; i <= 250; ++i) plot_draw(float(i), float(i % 7 + 1));
  pen_flush();
  const std::vector<Call> v = vectors();
  ASSERT_EQ(v.size(), 252u);
  // The kernel's counter includes the repeated joints too, so it rises by 252 and not by 250.
  EXPECT_EQ(g().kernel.vector_count, before + 252);
  std::vector<int> move_at;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].value == MOVE) move_at.push_back(int(i));
  // Each flush restarts at the point just drawn: points 1, 100 and 199.
  ASSERT_EQ(move_at, (std::vector<int>{0, 100, 200}));
  // Equal x on both sides of the break means that no gap is left: index 99 draws to point 100 and
  // index 100 moves to the same place.
  EXPECT_EQ(v[100].x, v[99].x);
  EXPECT_EQ(v[100].x, 100);
  EXPECT_EQ(v[200].x, 199);
}

// plot_draw_many takes the points in runs; the device gets what plot_draw
// point by point gives it: with a point to drop first, in a later run or
// nowhere, and after a flush that left only the current point.
TEST_F(PenTest, RunsOfPointsDrawAsTheirPointsOneByOne) {
  // Opens a run for the first pass of the inner loop to close, since each pass begins with velfin.
  start_recorded_run();
  for (const int bad_at : {-1, 0, 37, 160}) {
    for (const bool flushed : {false, true}) {
      SCOPED_TRACE(std::to_string(bad_at) + (flushed ? " after a flush" : ""));
      // 230 points are more than two pieces of 100, so the runs have to cross flushes as well.
      std::vector<float> x(230), y(230);
      for (size_t i = 0; i < x.size(); ++i) x[i] = float(100 + i * 7), y[i] = float(200 + i % 13);
      if (bad_at >= 0) y[size_t(bad_at)] = NAN;
      // Both arrays are indexed by by_runs: element 1 holds the result of plot_draw_many, element
      // 0 that of the single plot_draw calls.
      std::vector<Call> drawn[2];
      long counted[2];
      for (const bool by_runs : {true, false}) {
        stdout_of([] { velfin(); });
        fresh_state();
        start_recorded_run();
        // Read after the run has started, so that only the vectors of this line are counted.
        const long before = g().kernel.vector_count;
        plot_move(50, 60);
        if (flushed) pen_flush();
        // Anything printed while the points are drawn is captured and discarded; the comparison
        // covers the device calls and the vector count alone.
        stdout_of([&] {
          if (by_runs)
            plot_draw_many(x.data(), y.data(), int(x.size()));
          else
            for (size_t i = 0; i < x.size(); ++i) plot_draw(x[i], y[i]);
          pen_flush();
        });
        drawn[by_runs] = calls_;
        counted[by_runs] = g().kernel.vector_count - before;
      }
      EXPECT_EQ(drawn[true], drawn[false]);
      EXPECT_EQ(counted[true], counted[false]);
    }
  }
}

TEST_F(PenTest, RectangleClipping) {
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> points;
    // Empty when nothing may reach the device.
    std::vector<Call> expected;
  };
  // The window is x = 100 to 300, y = 100 to 200. A line that comes back in starts with a new MOVE
  // at the edge: from (160, 250) to (170, 150) it crosses y = 200 half-way, at x = 165. The last
  // case meets the window only in its corner (100, 200), which yields a MOVE and a DRAW at the
  // same point.
  const std::vector<Case> cases = {
      {"left of the window", {{10, 150}, {90, 160}}, {}},
      {"across from left to right",
       {{50, 150}, {350, 150}},
       {{"vector", 100, 150, MOVE}, {"vector", 300, 150, DRAW}}},
      {"first point outside",
       {{150, 50}, {150, 150}, {200, 150}},
       {{"vector", 150, 100, MOVE}, {"vector", 150, 150, DRAW}, {"vector", 200, 150, DRAW}}},
      {"leaving and re-entering",
       {{150, 150}, {150, 250}, {250, 250}, {250, 150}},
       {{"vector", 150, 150, MOVE},
        {"vector", 150, 200, DRAW},
        {"vector", 250, 200, MOVE},
        {"vector", 250, 150, DRAW}}},
      {"in from outside, then a run inside",
       {{150, 50}, {150, 150}, {160, 160}, {170, 170}, {180, 150}},
       {{"vector", 150, 100, MOVE},
        {"vector", 150, 150, DRAW},
        {"vector", 160, 160, DRAW},
        {"vector", 170, 170, DRAW},
        {"vector", 180, 150, DRAW}}},
      {"runs inside between excursions",
       {{150, 150}, {160, 150}, {160, 250}, {170, 150}, {180, 150}, {190, 150}, {190, 50}, {200, 150}},
       {{"vector", 150, 150, MOVE},
        {"vector", 160, 150, DRAW},
        {"vector", 160, 200, DRAW},
        {"vector", 165, 200, MOVE},
        {"vector", 170, 150, DRAW},
        {"vector", 180, 150, DRAW},
        {"vector", 190, 150, DRAW},
        {"vector", 190, 100, DRAW},
        {"vector", 195, 100, MOVE},
        {"vector", 200, 150, DRAW}}},
      {"diagonal through a corner region",
       {{0, 100}, {200, 300}},
       {{"vector", 100, 200, MOVE}, {"vector", 100, 200, DRAW}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_recorded_run();
    set_window(100, 100, 300, 200);
    plot_move(c.points[0].first, c.points[0].second);
    for (size_t i = 1; i < c.points.size(); ++i) plot_draw(c.points[i].first, c.points[i].second);
    pen_flush();
    EXPECT_EQ(vectors(), c.expected);
    // Each case opens a run of its own, so the fixture is taken down and set up by hand between
    // cases; otherwise the window and calls of one case could carry over into the next.
    TearDown();
    SetUp();
  }
}

TEST_F(PenTest, CircleClipping) {
  start_recorded_run();
  // The final false keeps the chord of a segment whose ends both lie outside; the second polyline
  // below depends on it.
  set_circle_window(1000, 1000, 100, false);
  polyline({{1000, 1000}, {1300, 1000}});  // inside to outside
  std::vector<Call> v = vectors();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_NEAR(v[1].x, 1100, 0.6);  // device points are rounded
  calls_.clear();
  polyline({{700, 1000}, {1300, 1000}});  // both outside: the chord
  v = vectors();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].value, MOVE);
  EXPECT_NEAR(v[0].x, 900, 0.6);
  EXPECT_NEAR(v[1].x, 1100, 0.6);
  calls_.clear();
  // This line passes 300 units from the centre, well beyond the radius of 100.
  polyline({{700, 700}, {700, 1300}});  // both outside, missing the circle
  EXPECT_TRUE(vectors().empty());
  // One unit either side of the radius: distance 99 counts as inside, 101 as outside.
  EXPECT_EQ(point_outside(1000, 1099), 0);
  EXPECT_EQ(point_outside(1000, 1101), 1);
}

TEST_F(PenTest, LineOffsetShiftsAndJoinsSegments) {
  start_recorded_run();
  // With y growing down the page, the first segment runs right and moves up, from y = 100 to 95.
  // The second runs down and moves right, from x = 200 to 205. The extra vector from (200, 95) to
  // (205, 100) is the join.
  pen_state().line_offset = 5;
  polyline({{100, 100}, {200, 100}, {200, 200}});
  // Each segment moves to the left of its direction of travel as seen on
  // the page, and the shifted segments are joined at the corner.
  const std::vector<Call> expected = {{"vector", 100, 95, MOVE},
                                      {"vector", 200, 95, DRAW},
                                      {"vector", 205, 100, DRAW},
                                      {"vector", 205, 200, DRAW}};
  const std::vector<Call> v = vectors();
  ASSERT_EQ(v.size(), expected.size());
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_NEAR(v[i].x, expected[i].x, 0.6) << i;
    EXPECT_NEAR(v[i].y, expected[i].y, 0.6) << i;
    EXPECT_EQ(v[i].value, expected[i].value) << i;
  }
}

// A filled rectangle is recorded as two calls, one for each of two opposite corners, both with the
// colour. Only x is cut in the first one, from 50..400 to 100..300; the second adds no calls at
// all.
TEST_F(PenTest, FillRectIsClampedToTheWindow) {
  start_recorded_run();
  set_window(100, 100, 300, 200);
  device_fill_rect(50, 150, 400, 180, 7);
  device_fill_rect(400, 150, 500, 180, 7);  // entirely outside
  const std::vector<Call> expected = {{"rect", 100, 150, 7}, {"rect_end", 300, 180, 7}};
  EXPECT_EQ(calls_, expected);
  calls_.clear();
  // The origin is added to both corners, so x = 100..120 arrives as 110..130, still within the
  // window.
  pen_state().origin_x = 10;
  device_fill_rect(100, 150, 120, 160, 300);  // colour index taken modulo 256
  EXPECT_EQ(calls_, (std::vector<Call>{{"rect", 110, 150, 44}, {"rect_end", 130, 160, 44}}));
}

TEST_F(PenTest, PageBorderOnBothOrientations) {
  for (const char* page : {"da4l", "da4p"}) {
    SCOPED_TRACE(page);
    start_recorded_run(page);
    pagera();
    pen_flush();
    // Taken from the page that the run has just set up, so one expected list serves both
    // orientations. The border runs to the full width and height, not to one unit less.
    const float w = float(g().page.width), h = float(g().page.height);
    EXPECT_EQ(vectors(), (std::vector<Call>{{"vector", 0, 0, MOVE},
                                            {"vector", 0, h, DRAW},
                                            {"vector", w, h, DRAW},
                                            {"vector", w, 0, DRAW},
                                            {"vector", 0, 0, DRAW}}));
    TearDown();
    SetUp();
  }
}

TEST_F(PenTest, DeviceScaleAndMappingOfEveryDevice) {
  struct Case {
    const char* device;
    const char* page;
    float scale;
    float x, y;  // device point of the plot point (1000, 500)
  };
  // On the 2969 x 2099 page, devices that count y upwards get 2099 - 500 = 1599 times the scale,
  // for example 2 * 1599 = 3198 for cgm. Some also exchange the axes: post in landscape gives 500
  // * 1.857 = 929 for x and 1857 for y. On the portrait page hpa4 turns and mirrors both, (2969 -
  // 500) * 3.6208 = 8940 and (2099 - 1000) * 3.6208 = 3979.
  const Case cases[] = {
      {"gksl", "da4l", 1.0f / 2969, 1000.0f / 2969, 1599.0f / 2969},
      {"cgm", "da4l", 2.0f, 2000, 3198},
      {"wmf", "da4l", 5.669291338582677f, 5669, 2835},
      {"kyoc", "da4l", 2362.0f / 2099, 1125, 563},
      {"kyoc", "da4p", 2362.0f / 2099, 1125, 563},
      {"hpgl", "da4l", 4.0f, 4000, 6396},
      {"hpa4", "da4l", 7600.0f / 2099, 3621, 5790},
      {"hpa4", "da4p", 7600.0f / 2099, 8940, 3979},
      {"hpa1", "da4l", 4.0f, 4000, 6396},
      {"post", "da4l", 1.8571428f, 929, 1857},
      {"post", "da4p", 1.8571428f, 1857, 4585},
      {"pdf", "da4l", 552.7559f / 2099, 500 * 552.7559f / 2099, 1000 * 552.7559f / 2099},
      {"png", "da4l", 602.0f / 2099, 287, 143},
      {"tiff", "da4p", 602.0f / 2099, 287, 143},
      {"java", "da4l", 602.0f / 2099, 287, 143},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + c.page);
    // Device, page and recording are chosen anew before velini opens the run, and the scale and
    // mapping are queried before velfin closes it.
    fresh_state();
    metafl(c.device);
    setpag(c.page);
    record();
    stdout_of([] { velini(); });
    EXPECT_NEAR(device_scale(), c.scale, 1e-5 * c.scale);
    float x, y;
    to_device(1000, 500, &x, &y);
    // The tolerance is a thousandth of the value but not less than 0.001, which keeps it usable
    // for gksl, whose coordinates are below 1.
    EXPECT_NEAR(x, c.x, 1e-3f * std::max(1.0f, c.x));
    EXPECT_NEAR(y, c.y, 1e-3f * std::max(1.0f, c.y));
    stdout_of([] { velfin(); });
  }
}

TEST_F(PenTest, ScreenScaleFitsTheWindow) {
  // No run is started here: the device's scale function is called directly with a window of 853 x
  // 603.
  metafl("xwin");
  const DeviceRow& row = device_by_code(g().device.code);
  const ScaleInput window{2969, 2099, 1.0f, 853, 603, 0, 0};
  // min((853-1)/2969, (603-1)/2099), capped by (853-1)/2969.
  EXPECT_NEAR(row.scale(row, window), 602.0f / 2099, 1e-6);
  EXPECT_EQ(row.mapping(false), Mapping::DownRounded);
}

}  // namespace
}  // namespace veltra::test
