// Arrows, the emblem, the pair sort and the arc polygons.
#include <algorithm>

#include "draw/outlines.h"
#include "draw/pen.h"
#include "fixture.h"

namespace veltra::test {
namespace {

// Both helpers build the records that the recording device is expected to hold, so whole sequences
// can be compared with vectors(): MOVE positions the pen, DRAW makes a stroke to the point.
Call move(float x, float y) { return {"vector", x, y, MOVE}; }
Call draw(float x, float y) { return {"vector", x, y, DRAW}; }

class VectorsTest : public VeltraTest {
 protected:
  // A plot run whose device receives plot units rounded to whole units.
  void start_recorded_run(const char* device = "pscl") {
    start_plot_units_run(device);
    // Starting the run may itself record calls; dropping them makes index 0 of vectors() the first
    // point the test draws.
    calls_.clear();
  }
  // Keeps the order and the repeats, so a colour that is set and then restored to the same value
  // shows up twice, as in {255, 255}.
  std::vector<int> colours() const {
    std::vector<int> out;
    for (const Call& c : calls_)
      if (c.op == "colour") out.push_back(c.value);
    return out;
  }
  // Whether the vectors contain the sequence.
  bool contains(const std::vector<Call>& sequence) const {
    // The match must be contiguous and in order. The local copy is needed because both iterators
    // given to std::search have to come from the same container.
    const std::vector<Call> v = vectors();
    return std::search(v.begin(), v.end(), sequence.begin(), sequence.end()) != v.end();
  }
};

TEST_F(VectorsTest, HeadFormsAndCounts) {
  struct Case {
    const char* name;
    // ivec is read digit by digit from the left: d1 and d2 give the size, the third the form and
    // the fourth the placing. In 1421 the length is 10 (1 + 4) = 50 and the half width 50 * 1.5 /
    // 4.5 = 16.7, so the open head's ends lie at 100 - 16.7 = 83 and 100 + 16.7 = 117 after
    // rounding. A fourth digit of 1 puts one head at the end, 2 and 3 put one at both ends.
    int x1, y1, x2, y2, ivec;
    std::vector<Call> expected;
  };
  // Head length 10 (1 + d2), half width (d1 + 0.5) / 4.5 of it.
  const std::vector<Case> cases = {
      {"plain line", 100, 100, 1000, 100, 0, {move(100, 100), draw(1000, 100)}},
      {"open head of length 50 and half width 16.7",
       100, 100, 1000, 100, 1421,
       {move(100, 100), draw(1000, 100), move(950, 83), draw(1000, 100), draw(950, 117)}},
      {"open head on a line to the left",
       1000, 100, 100, 100, 1321,
       {move(1000, 100), draw(100, 100), move(140, 113), draw(100, 100), draw(140, 87)}},
      {"outlined head, shaft ending at its base, upwards",
       100, 1000, 100, 100, 1311,
       {move(100, 1000), draw(100, 140), move(87, 140), draw(100, 100), draw(113, 140),
        draw(87, 140)}},
      {"outlined heads at both ends pointing outwards",
       100, 100, 1000, 100, 1312,
       {move(140, 100), draw(960, 100), move(960, 87), draw(1000, 100), draw(960, 113),
        draw(960, 87), move(140, 87), draw(100, 100), draw(140, 113), draw(140, 87)}},
      {"outlined heads over the full shaft, both towards the end",
       100, 100, 1000, 100, 1333,
       {move(100, 100), draw(1000, 100), move(960, 87), draw(1000, 100), draw(960, 113),
        draw(960, 87), move(100, 87), draw(140, 100), draw(100, 113), draw(100, 87)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_recorded_run();
    vector(c.x1, c.y1, c.x2, c.y2, c.ivec);
    // Flushes pending pen output to the device before the recorded calls are compared.
    pen_flush();
    EXPECT_EQ(vectors(), c.expected);
    // googletest runs SetUp and TearDown once around the whole test body, so each case resets the
    // fixture by hand. The last SetUp leaves a live fixture for the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(VectorsTest, FilledHeadsBothPointToTheEnd) {
  start_recorded_run();
  vector(100, 100, 1000, 100, 3703);  // length 80, half width 62.2
  pen_flush();
  const std::vector<Call> v = vectors();
  // ASSERT leaves the test here when the list is short, which keeps the indexing of v[0] and v[1]
  // within bounds.
  ASSERT_GT(v.size(), 100u);
  EXPECT_EQ(v[0], move(100, 100));
  EXPECT_EQ(v[1], draw(1000, 100));
  EXPECT_TRUE(contains({move(920, 38), draw(1000, 100), draw(920, 162), draw(920, 38)}));
  EXPECT_TRUE(contains({move(100, 38), draw(180, 100), draw(100, 162), draw(100, 38)}));
  // Everything else is horizontal fill strokes inside the two heads.
  int strokes = 0;
  // Starts after the two shaft points. A fill stroke is a MOVE followed by a DRAW at the same y;
  // the slanted first edge of a head outline, such as (920, 38) to (1000, 100), fails that test
  // and is skipped.
  for (size_t i = 2; i + 1 < v.size(); ++i) {
    if (v[i].value != MOVE || v[i + 1].value != DRAW || v[i].y != v[i + 1].y) continue;
    const float x = std::min(v[i].x, v[i + 1].x);
    EXPECT_TRUE((x >= 100 && x <= 180) || (x >= 920 && x <= 1000)) << x;
    ++strokes;
  }
  // Each head is 2 * 62.2 = 124 units high at its base, so a gapless fill takes more than 100
  // horizontal strokes per head.
  EXPECT_GT(strokes, 2 * 100);
}

TEST_F(VectorsTest, BadDigitsWarnAfterTheShaft) {
  start_recorded_run();
  const std::string out = stdout_of([] {
    // The third digit, 5, is no known head form and is the value reported. In the next call the
    // fourth digit, 4, is. The shafts are still drawn, as the vectors compared below show.
    vector(100, 100, 1000, 100, 1151);
    vector(100, 200, 1000, 200, 1104);
    vector(100, 300, 1000, 300, 1150);  // no heads: only the line, no check
  });
  EXPECT_EQ(out,
            " <<<< Warning   2: Incorrect parameter in vector!   (   5)\n"
            " <<<< Warning   2: Incorrect parameter in vector!   (   4)\n");
  pen_flush();
  EXPECT_EQ(vectors(), (std::vector<Call>{move(100, 100), draw(1000, 100), move(100, 200),
                                          draw(1000, 200), move(100, 300), draw(1000, 300)}));
}

TEST_F(VectorsTest, EmblemInTheUpperRightCorner) {
  start_recorded_run();
  tevupl(3);
  pen_flush();
  // Background square 300 units wide ending on the page edge.
  EXPECT_TRUE(contains(
      {move(2670, 0), draw(2969, 0), draw(2969, 299), draw(2670, 299), draw(2670, 0)}));
  for (const Call& c : vectors()) {
    EXPECT_TRUE(c.x >= 2670 && c.x <= 2969) << c;
    EXPECT_TRUE(c.y >= 0 && c.y <= 299) << c;
  }
}

TEST_F(VectorsTest, EmblemColours) {
  struct Case {
    const char* name;
    const char* device;
    // Run after the start of the plot run and before the emblem. Cases without settings need the
    // empty lambda, because calling an empty std::function throws.
    std::function<void()> settings;
    std::vector<int> colours;  // background (if any), foreground, restored
  };
  const std::vector<Case> cases = {
      {"rainbow: green on yellow", "pscl", [] {}, {192, 138, 255}},
      {"grey PostScript: foreground only", "post", [] {}, {255, 255}},
      {"grey table on coloured PostScript: foreground only", "pscl", [] { setvlt("grey"); },
       {255, 255}},
      {"small table: foreground only", "pscl", [] { setvlt("smal"); }, {1, 1}},
      {"chosen colours", "pscl", [] { tvlclr(5, 7); }, {5, 7, 255}},
      {"chosen with the other name", "pscl", [] { coltvl(9, 8); }, {9, 8, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_recorded_run(c.device);
    c.settings();
    // Removes colour calls made by the settings themselves, so that only those of tevupl are
    // compared.
    calls_.clear();
    tevupl(1);
    EXPECT_EQ(colours(), c.colours);
    TearDown();
    SetUp();
  }
}

// Off PostScript the grey tables give the emblem the tones of the named
// colours, as the rainbow gives it green on yellow.
TEST_F(VectorsTest, EmblemUnderGreyTablesOffPostScript) {
  for (const char* device : {"pdf", "png", "wmf"}) {
    SCOPED_TRACE(device);
    start_recorded_run(device);
    setvlt("grey");
    calls_.clear();
    // The expected values are taken from the device itself: background, foreground and restored
    // colour, in the order in which tevupl sets them.
    color("yellow");
    color("green");
    color("fore");
    const std::vector<int> named = colours();
    ASSERT_EQ(named.size(), 3u);
    calls_.clear();
    tevupl(1);
    EXPECT_EQ(colours(), named);
    TearDown();
    SetUp();
  }
}

TEST_F(VectorsTest, EmblemOutlinesOnlyAtAFixedTurnedPosition) {
  start_recorded_run();
  // With this table the emblem has no background, and nofill leaves only the outlines, so the
  // points counted below belong to the shapes alone.
  setvlt("smal");
  nofill();
  tvlpos(100, 200);
  tvlsiz(521);  // 10 units per grid step
  tvlang(90);
  // The origin is added to the fixed position: 100 + 10 = 110 and 200 + 20 = 220 are the smallest
  // coordinates. The 52 grid steps of 10 units then reach 630 and 740.
  pen_state().origin_x = 10, pen_state().origin_y = 20;
  calls_.clear();
  tevupl(7);  // the corner does not matter at a fixed position
  pen_flush();
  const std::vector<Call> v = vectors();
  // Eight closed polylines: 54 points and their 8 closing points.
  ASSERT_EQ(v.size(), 62u);
  // The V's first point (10, 9) of the grid, turned counter-clockwise by
  // 90 degrees about the centre (26, 26), is (9, 42).
  EXPECT_EQ(v[0], move(110 + 90, 220 + 420));
  for (const Call& c : v) {
    EXPECT_TRUE(c.x >= 110 && c.x <= 630) << c;
    EXPECT_TRUE(c.y >= 220 && c.y <= 740) << c;
  }
}

TEST_F(VectorsTest, EmblemSettingsAreChecked) {
  start_recorded_run();
  const std::string out = stdout_of([] {
    // The corner is checked here because no fixed position has been set; 5 is refused and nothing
    // is drawn.
    tevupl(5);
    tvlsiz(0);
    tvlclr(0, 5);  // 0 is outside the usable range 1..254
    tvlsiz(150);
  });
  EXPECT_EQ(out,
            " <<<< Warning   2: Incorrect parameter in tevupl!   (   5)\n"
            " <<<< Warning   2: Incorrect parameter in tvlsiz!   (   0)\n"
            " <<<< Warning   2: Incorrect parameter in tvlclr!   (   0)\n");
  EXPECT_TRUE(vectors().empty());
  EXPECT_FALSE(vector_state().emblem_colours_given);
  // The refused 0 is followed by a valid size, so this shows that a warning does not block later
  // settings.
  EXPECT_EQ(vector_state().emblem_size, 150);
}

TEST_F(VectorsTest, SortTwoArraysByTheFirst) {
  struct Case {
    const char* order;
    std::vector<float> x, y, sorted_x, sorted_y;
  };
  const std::vector<Case> cases = {
      {"A", {3, 1, 2, 5, 4}, {30, 10, 20, 50, 40}, {1, 2, 3, 4, 5}, {10, 20, 30, 40, 50}},
      {"asc", {2, -1, 2, 0}, {1, 2, 3, 4}, {-1, 0, 2, 2}, {2, 4, 1, 3}},
      {"D", {3, 1, 2, 5, 4}, {30, 10, 20, 50, 40}, {5, 4, 3, 2, 1}, {50, 40, 30, 20, 10}},
      {"d", {7}, {70}, {7}, {70}},
  };
  // Copied by value because sortr2 sorts in place and the table is const.
  for (Case c : cases) {
    SCOPED_TRACE(c.order);
    sortr2(c.x.data(), c.y.data(), int(c.x.size()), c.order);
    EXPECT_EQ(c.x, c.sorted_x);
    // The "asc" case has the key 2 twice, with the partners 1 and 3. Their order is left open, so
    // y is compared only where the keys are distinct.
    if (std::string(c.order) != "asc") {
      EXPECT_EQ(c.y, c.sorted_y);
    }
  }
  // At level 0 the warning still reaches the console; nothing moves.
  float x[] = {2, 1}, y[] = {20, 10};
  EXPECT_EQ(stdout_of([&] { sortr2(x, y, 2, "x"); }),
            " <<<< Warning   2: Incorrect parameter in sortr2!   (x)\n");
  // An ascending sort would have put 1 first.
  EXPECT_EQ(x[0], 2);
}

TEST_F(VectorsTest, ArcPolygons) {
  struct Case {
    const char* name;
    std::function<void()> draw;
    // The counts fit one segment per 10 units of arc, measured with the larger radius and rounded
    // down. A quarter of radius 100 is 157 units long: 15 segments, 16 points, and 18 with the
    // centre and the closing point. From 270 to 90 degrees the arc runs through zero, 314 units,
    // giving 31 segments and 32 points. A quarter of radius 5 is under 8 units and yields nothing.
    size_t count;
    Call first, last;
  };
  const std::vector<Case> cases = {
      // 15 segments per quarter of radius 100; closed through the centre.
      {"quarter sector", [] { draw_ellipse_arc(500, 500, 100, 100, 0, 90, 0, 1, 1); }, 18,
       move(600, 500), draw(600, 500)},
      {"quarter arc", [] { draw_ellipse_arc(500, 500, 100, 100, 0, 90, 0, 1, 0); }, 16,
       move(600, 500), draw(500, 400)},
      {"arc across zero degrees", [] { draw_ellipse_arc(500, 500, 100, 100, 270, 90, 0, 1, 0); },
       32, move(500, 600), draw(500, 400)},
      {"full circle is not closed through the centre",
       [] { draw_ellipse_arc(500, 500, 100, 100, 0, 360, 0, 1, 1); }, 63, move(600, 500),
       draw(600, 500)},
      {"ellipse arc ends on the rays", [] { draw_ellipse_arc(500, 500, 200, 100, 0, 90, 0, 1, 0); },
       32, move(700, 500), draw(500, 400)},
      {"turned counter-clockwise", [] { draw_ellipse_arc(500, 500, 200, 100, 0, 90, 90, 1, 0); },
       32, move(500, 300), draw(400, 500)},
      {"too short to draw", [] { draw_ellipse_arc(500, 500, 5, 5, 0, 90, 0, 1, 0); }, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_recorded_run();
    c.draw();
    pen_flush();
    const std::vector<Call> v = vectors();
    EXPECT_EQ(v.size(), c.count);
    // front() and back() are undefined on an empty vector, so the ends are compared only when
    // points were expected and the count is right.
    if (c.count > 0 && v.size() == c.count) {
      EXPECT_EQ(v.front(), c.first);
      EXPECT_EQ(v.back(), c.last);
      // A single MOVE means that the polygon is one unbroken line.
      EXPECT_EQ(std::count_if(v.begin(), v.end(), [](const Call& p) { return p.value == MOVE; }),
                1);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(VectorsTest, ArcOutlineIsSolidUnlessTheStyleIsKept) {
  start_recorded_run();
  dash();
  // The eighth argument decides the style: 0 draws a solid outline, with the same 16 points as the
  // plain quarter arc, and the dashed type 2 is still set afterwards; 1 keeps the dashes.
  draw_ellipse_arc(500, 500, 100, 100, 0, 90, 0, 0, 0);
  pen_flush();
  EXPECT_EQ(vectors().size(), 16u);
  EXPECT_EQ(line_state().line_type, 2);
  calls_.clear();
  draw_ellipse_arc(500, 500, 100, 100, 0, 90, 0, 1, 0);
  pen_flush();
  // Each gap between dashes lifts the pen, so a dashed arc contains several MOVE calls.
  EXPECT_GT(std::count_if(calls_.begin(), calls_.end(),
                          [](const Call& p) { return p.op == "vector" && p.value == MOVE; }),
            1);
}

TEST_F(VectorsTest, ArcFilledWithThePatternIsClosed) {
  start_recorded_run("gksl");  // a device without its own polygon fill
  shdpat(16);
  // The last argument is 0, which without a pattern gives an open arc. Filling needs a closed
  // area, so the outline goes on from the 16 arc points, v[0] to v[15], to the centre and back to
  // the start.
  draw_ellipse_arc(500, 500, 100, 100, 0, 90, 0, 1, 0);
  pen_flush();
  const std::vector<Call> v = vectors();
  // The outline through the centre, then the solid fill strokes.
  ASSERT_GT(v.size(), 18u + 40u);
  EXPECT_EQ(v[16], draw(500, 500));
  EXPECT_EQ(v[17], draw(600, 500));
}

}  // namespace
}  // namespace veltra::test
