// Shielded regions: the stored records, the point test, lines cut at the
// region borders, frames, hiding and deleting, and the buffer limits.
#include <cmath>
#include <cstdlib>

#include "draw/pen.h"
#include "draw/shield.h"
#include "fixture.h"

namespace veltra::test {
namespace {

// Each test defines regions, sends lines through the pen and compares the vector calls that reach
// a recording device, or reads the region buffer directly. A run has to be started first, since
// that discards the calls made by the setup itself. Lines drawn with line() are compared after
// pen_flush(), while region frames and shielded_vector() are checked without one. Expected
// coordinates are plot units with y growing down the page, and a region's far border lies at start
// plus size minus one.
class ShieldTest : public VeltraTest {
 protected:
  // A plot run whose device receives plain plot units, without frames
  // around the caller's regions.
  void start_recorded_run() {
    // frame(0) keeps region borders out of the recording, and the calls made so far are dropped,
    // so vectors() later holds only what the test draws.
    start_plot_units_run("post");
    frame(0);
    calls_.clear();
  }
  // The region records of the buffer as plain words.
  std::vector<int> words() const {
    // Only the used part is copied. The copy lets a whole buffer be compared with one literal
    // list, so a wrong record length shows up as well as a wrong value.
    return std::vector<int>(shield_state().words, shield_state().words + shield_state().used);
  }
  void expect_vectors(const std::vector<Call>& expected, float tolerance = 0.01f) {
    // The size assertion guards expected[i] in the loop below. Being fatal only inside this
    // helper, it returns to the test, which carries on with its next statement.
    const std::vector<Call> got = vectors();
    ASSERT_EQ(got.size(), expected.size()) << ::testing::PrintToString(got);
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(got[i].x, expected[i].x, tolerance);
      EXPECT_NEAR(got[i].y, expected[i].y, tolerance);
      EXPECT_EQ(got[i].value, expected[i].value);
    }
  }
};

Call move(float x, float y) { return {"vector", x, y, MOVE}; }
Call draw(float x, float y) { return {"vector", x, y, DRAW}; }

TEST_F(ShieldTest, RectangleBlanksItsPointsAndCutsLinesAtItsBorder) {
  start_recorded_run();
  // The origin is added when the region is defined: 100 + 10 = 110 and 100 + 5 = 105 are stored,
  // with the inclusive far corner at 110 + 50 - 1 = 159 and 105 + 20 - 1 = 124.
  pen_state().origin_x = 10, pen_state().origin_y = 5;
  shlrec(100, 100, 50, 20);
  EXPECT_EQ(words(), (std::vector<int>{100, 1, 110, 105, 159, 124}));
  EXPECT_TRUE(pen_stage_active(kShieldStage));
  EXPECT_TRUE(point_shielded(110, 105));
  EXPECT_TRUE(point_shielded(159, 124));
  EXPECT_FALSE(point_shielded(160, 110));
  EXPECT_FALSE(point_shielded(130, 125));
  EXPECT_FALSE(point_shielded(109, 110));
  // The line is shifted by the same origin, to x = 60..210 at y = 115. The cut ends lie on the
  // border points 110 and 159 themselves, although point_shielded() counts both as covered.
  line(50, 110, 200, 110);
  pen_flush();
  expect_vectors({move(60, 115), draw(110, 115), move(159, 115), draw(210, 115)});
}

TEST_F(ShieldTest, EveryRegionTypeCutsALineAtItsBorder) {
  struct Case {
    const char* name;
    std::function<void()> define;
    int y;  // of a line from x = 300 to x = 700
    std::vector<Call> expected;
  };
  // The device rounds to whole units: the arc at 500 + sqrt(7500).
  const float arc_x = 587;
  // Angles turn counter-clockwise while y grows downwards, so a sector from 0 to 90 lies above its
  // centre, at smaller y. The line at 450 therefore crosses it between the upright edge at 500 and
  // the arc, and the line at 550 misses it.
  const std::vector<Case> cases = {
      {"circle", [] { shlcir(500, 500, 100); }, 500,
       {move(300, 500), draw(400, 500), move(600, 500), draw(700, 500)}},
      {"quarter sector", [] { shlpie(500, 500, 100, 0, 90); }, 450,
       {move(300, 450), draw(500, 450), move(arc_x, 450), draw(700, 450)}},
      {"below the quarter sector", [] { shlpie(500, 500, 100, 0, 90); }, 550,
       {move(300, 550), draw(700, 550)}},
      {"sector across zero degrees", [] { shlpie(500, 500, 100, 270, 90); }, 450,
       {move(300, 450), draw(500, 450), move(arc_x, 450), draw(700, 450)}},
      {"triangle", [] {
         // At y = 500 the slanted sides are halfway between their ends, which gives the cuts at
         // 450 and 550.
         const int x[] = {400, 600, 500}, y[] = {400, 400, 600};
         shlpol(x, y, 3);
       },
       500, {move(300, 500), draw(450, 500), move(550, 500), draw(700, 500)}},
      {"concave polygon", [] {
         // The notch reaches from y = 600 up to its tip at (500, 450). At y = 550 it is two thirds
         // of its full half width of 50, so the line shows again from 467 to 533. Four crossings
         // thus leave three drawn pieces.
         const int x[] = {400, 600, 600, 550, 500, 450, 400}, y[] = {400, 400, 600, 600, 450, 600, 600};
         shlpol(x, y, 7);
       },
       550,
       {move(300, 550), draw(400, 550), move(467, 550), draw(533, 550), move(600, 550),
        draw(700, 550)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_recorded_run();
    c.define();
    calls_.clear();
    line(300, c.y, 700, c.y);
    pen_flush();
    expect_vectors(c.expected, 0.05f);
    // The framework calls SetUp() before the test body and TearDown() after it. Ending the loop
    // with SetUp() keeps those calls paired and gives every case a fresh fixture.
    TearDown();
    SetUp();
  }
}

TEST_F(ShieldTest, TurnedRectangleCoversItsTurnedArea) {
  start_recorded_run();
  // The turn is about the corner (100, 100) and carries the height side to the right and the width
  // side upwards. The area spans y = 100 down to 100 - 99 = 1, which is where the line is cut.
  shlrct(100, 100, 100, 100, 90);
  EXPECT_TRUE(point_shielded(150, 50));
  EXPECT_FALSE(point_shielded(150, 150));
  line(150, 0, 150, 300);
  pen_flush();
  expect_vectors({move(150, 0), draw(150, 1), move(150, 100), draw(150, 300)}, 0.05f);
}

TEST_F(ShieldTest, AnglesAreStoredNormalisedInMilliradians) {
  start_recorded_run();
  shlrct(0, 0, 10, 10, 0.0005f);   // a plain rectangle
  shlrct(0, 0, 10, 10, -30);       // 2 pi - 0.5236
  shlpie(0, 0, 10, 0, 360);        // a circle
  shlpie(0, 0, 10, 350, 10);       // a2 beyond 2 pi
  // A record's length depends on its type: an angle adds one word to a rectangle, and a sector
  // holds two. 350 degrees is 6109; 10 degrees is 175, stored as 6458 after adding a full turn, so
  // the end stays above the start.
  EXPECT_EQ(words(), (std::vector<int>{100, 1, 0, 0, 9, 9,           //
                                       200, 2, 0, 0, 9, 9, 5760,     //
                                       300, 3, 0, 0, 10,             //
                                       500, 4, 0, 0, 10, 6109, 6458}));
  EXPECT_TRUE(point_shielded(5, 0));
  EXPECT_FALSE(point_shielded(15, 0));
  // In milliradians this angle would not fit an int unless whole turns were taken off first. The
  // bound 6284 is 2000 pi, about 6283.2, rounded up.
  shlrct(0, 0, 10, 10, 1.0e30f);  // far beyond one turn: still within one
  const int stored = shield_state().words[shield_state().used - 1];
  EXPECT_TRUE(stored >= 0 && stored <= 6284) << stored;
}

TEST_F(ShieldTest, SegmentInsideARegionOnlyMovesThePen) {
  start_recorded_run();
  shlrec(100, 100, 50, 20);
  // Both ends are covered, so nothing is drawn, but the pen must still arrive at (140, 115) for
  // whatever is drawn next.
  line(110, 110, 140, 115);
  pen_flush();
  expect_vectors({move(110, 110), move(140, 115)});
}

TEST_F(ShieldTest, ShieldedVectorCutsDrawsOnly) {
  start_recorded_run();
  shlcir(500, 500, 100);
  // Only the DRAW is split, into a draw to the border, a move across the region and a draw to the
  // end. Both MOVE calls pass through unchanged.
  shielded_vector(300, 500, MOVE);
  shielded_vector(700, 500, DRAW);
  shielded_vector(700, 300, MOVE);
  expect_vectors({move(300, 500), draw(400, 500), move(600, 500), draw(700, 500), move(700, 300)});
}

TEST_F(ShieldTest, FramesAroundCallerRegions) {
  start_recorded_run();
  // This overrides the frame(0) of the start. Frames are drawn while the region is being defined,
  // so no flush comes before the check, and the second one lies one unit further out on each side.
  frame(2);
  shlrec(100, 100, 50, 20);
  // Two rectangles, the inner one on the region's border, both drawn.
  expect_vectors({move(100, 100), draw(149, 100), draw(149, 119), draw(100, 119), draw(100, 100),
                  move(99, 99), draw(150, 99), draw(150, 120), draw(99, 120), draw(99, 99)});
  calls_.clear();
  register_shield_rect(kShieldText, 300, 300, 50, 20, 0);
  EXPECT_TRUE(vectors().empty());  // automatic regions get no frame
  EXPECT_EQ(shield_state().regions, 2);
}

TEST_F(ShieldTest, CircleAndPolygonFramesGrowOutwards) {
  start_recorded_run();
  frame(2);
  shlcir(500, 500, 100);
  float right = 0;
  for (const Call& c : vectors()) right = std::max(right, c.x);
  // The circle ends at 500 + 100 = 600, and the second frame adds one unit.
  EXPECT_NEAR(right, 601, 0.01);
  calls_.clear();
  // Clockwise on the page seen with y upwards: to the left is outside. The
  // point on the top edge keeps its place on the moved edge.
  const int x[] = {100, 150, 200, 200, 100}, y[] = {100, 100, 100, 200, 200};
  shlpol(x, y, 5);
  const std::vector<Call> v = vectors();
  // Two frames of six vectors each: one move, four draws and the closing draw. The assertion also
  // guards the begin() + 6 below.
  ASSERT_EQ(v.size(), 12u);
  const std::vector<Call> outer(v.begin() + 6, v.end());
  const std::vector<Call> expected = {move(99, 99),   draw(150, 99), draw(201, 99),
                                      draw(201, 201), draw(99, 201), draw(99, 99)};
  for (size_t i = 0; i < outer.size(); ++i) {
    EXPECT_NEAR(outer[i].x, expected[i].x, 0.01) << i;
    EXPECT_NEAR(outer[i].y, expected[i].y, 0.01) << i;
  }
}

TEST_F(ShieldTest, SectorFrameIsClosedThroughTheMovedEdges) {
  start_recorded_run();
  frame(2);
  shlpie(500, 500, 100, 0, 90);
  const std::vector<Call> v = vectors();
  // Frame 0 starts at the centre, frame 1 where the edges moved by one
  // unit meet: one unit behind the centre on both axes.
  std::vector<Call> starts;
  // Each frame is one unbroken stroke, so the moves mark where the frames begin.
  for (const Call& c : v)
    if (c.value == MOVE) starts.push_back(c);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_NEAR(starts[0].x, 500, 0.01);
  EXPECT_NEAR(starts[0].y, 500, 0.01);
  EXPECT_NEAR(starts[1].x, 499, 0.01);
  EXPECT_NEAR(starts[1].y, 501, 0.01);
  // Compared without a tolerance: the frame has to return to the very point it started from.
  EXPECT_EQ(v.back().x, starts[1].x);
  EXPECT_EQ(v.back().y, starts[1].y);
}

TEST_F(ShieldTest, HiddenRegionsAreKeptButDrawnThrough) {
  start_recorded_run();
  shield("bars", "on");
  EXPECT_TRUE(shield_enabled(kShieldBars));
  register_shield_rect(kShieldBars, 100, 100, 50, 20, 0);
  // Counts the vectors of one line across the region: 4 when it is cut into two pieces, 2 when it
  // is drawn whole.
  auto cross_it = [this] {
    calls_.clear();
    line(50, 110, 200, 110);
    pen_flush();
    return vectors().size();
  };
  EXPECT_EQ(cross_it(), 4u);
  // Hiding keeps the record, so VIS can bring the region back without defining it again. With no
  // visible region left, the pen stage is switched off as well.
  shield("BARS", "NOVI");
  EXPECT_EQ(shield_state().regions, 1);
  EXPECT_FALSE(pen_stage_active(kShieldStage));
  EXPECT_EQ(cross_it(), 2u);
  shield("BARS", "VIS");
  EXPECT_EQ(cross_it(), 4u);
  shield("bars", "rese");
  EXPECT_FALSE(shield_enabled(kShieldBars));
  EXPECT_EQ(shield_state().regions, 0);
  EXPECT_EQ(cross_it(), 2u);
}

TEST_F(ShieldTest, ResetRemovesOnlyTheLastCallerRegions) {
  start_recorded_run();
  shlrec(0, 0, 10, 10);
  shlcir(100, 100, 10);
  register_shield_rect(kShieldText, 200, 200, 30, 10, 0);
  // The circle, number 2, is the last caller region although the text region was registered after
  // it. The text record moves down to close the gap and keeps its number 3.
  shlres(1);
  EXPECT_EQ(words(), (std::vector<int>{100, 1, 0, 0, 9, 9,  //
                                       110, 3, 200, 200, 229, 209}));
  EXPECT_EQ(shield_state().user_regions, 1);
  shlres(5);  // more than there are: the text region stays
  EXPECT_EQ(words(), (std::vector<int>{110, 3, 200, 200, 229, 209}));
  delete_shield_regions(kShieldText);
  EXPECT_EQ(shield_state().used, 0);
  shlrec(0, 0, 10, 10);  // an empty buffer numbers from 1 again
  EXPECT_EQ(words()[1], 1);
}

TEST_F(ShieldTest, TemporaryRegionIsRemovedByItsNumber) {
  start_recorded_run();
  shlrec(0, 0, 10, 10);
  const int label = register_shield_rect(kShieldPie, 50, 50, 10, 10, 0);
  shlcir(100, 100, 10);
  // The record lies between two others, so this also checks that the circle behind it is still
  // found once the gap is closed.
  remove_shield_region(label);
  EXPECT_EQ(shield_state().regions, 2);
  EXPECT_FALSE(point_shielded(55, 55));
  EXPECT_TRUE(point_shielded(100, 100));
}

TEST_F(ShieldTest, BadArgumentsAndAFullBufferAreReported) {
  start_recorded_run();
  const std::string bad = stdout_of([] {
    // Each warning names the value that was refused: the zero width, the radius, the count, then
    // the unknown keyword "text" and the unknown option "up". A refused call leaves no region and
    // no enabled type behind.
    shlrec(0, 0, 0, 20);
    shlcir(0, 0, 10001);
    shlres(0);
    shield("text", "on");
    shield("mess", "up");
  });
  EXPECT_EQ(bad,
            " <<<< Warning   2: Incorrect parameter in shlrec!   (   0)\n"
            " <<<< Warning   2: Incorrect parameter in shlcir!   (10001)\n"
            " <<<< Warning   2: Incorrect parameter in shlres!   (   0)\n"
            " <<<< Warning   2: Incorrect parameter in shield!   (text)\n"
            " <<<< Warning   2: Incorrect parameter in shield!   (up)\n");
  EXPECT_EQ(shield_state().regions, 0);
  EXPECT_FALSE(shield_enabled(kShieldText));
  // 166 rectangles of 6 words fill 996 of the 1000 words.
  const std::string full = stdout_of([] {
    // The last rectangle needs 6 words and only 4 are left, so it is dropped whole with a single
    // warning and the 166 before it stay.
    for (int i = 0; i < 167; ++i) shlrec(i, 0, 1, 1);
  });
  EXPECT_EQ(full, " <<<< Warning  47: Blanking buffer overflow in shlrec!\n");
  EXPECT_EQ(shield_state().regions, 166);
  EXPECT_EQ(shield_state().used, 996);
}

TEST_F(ShieldTest, PolygonNeedsThreeDistinctPoints) {
  start_recorded_run();
  // The repeated (10, 0) and the final point equal to the first both go, which leaves 2 of the 4
  // points. Passing a count of 2 is refused earlier, with a different warning.
  const int x[] = {0, 10, 10, 0}, y[] = {0, 0, 0, 0};
  EXPECT_EQ(stdout_of([&] { shlpol(x, y, 4); }),
            " <<<< Warning  30: Incorrect number of points in shlpol!   (   2)\n");
  EXPECT_EQ(stdout_of([&] { shlpol(x, y, 2); }),
            " <<<< Warning   2: Incorrect parameter in shlpol!   (   2)\n");
  EXPECT_EQ(shield_state().regions, 0);
  // Repeats are dropped before the points are stored.
  const int px[] = {0, 10, 10, 5, 0}, py[] = {0, 0, 0, 10, 0};
  shlpol(px, py, 5);
  // The third word is the number of points kept, followed by their x, y pairs.
  EXPECT_EQ(words(), (std::vector<int>{600, 1, 3, 0, 0, 10, 0, 5, 10}));
}

TEST_F(ShieldTest, SurfaceFlagLastsUntilTheNextRun) {
  start_recorded_run();
  shlsur();
  EXPECT_TRUE(shield_state().surface_keeps_hidden_lines);
  shlrec(0, 0, 10, 10);
  stdout_of([] { velfin(); });
  start_recorded_run();
  EXPECT_FALSE(shield_state().surface_keeps_hidden_lines);
  EXPECT_EQ(shield_state().regions, 0);
  EXPECT_FALSE(pen_stage_active(kShieldStage));
}

TEST_F(ShieldTest, TooManyCrossingsAreReportedAndTheLineStillDrawn) {
  start_recorded_run();
  // A comb of 160 teeth: 320 border crossings on one line.
  std::vector<int> x, y;
  // Every tooth has a rising and a falling side, and a line at y = 50 meets each side once.
  for (int i = 0; i < 160; ++i) {
    x.insert(x.end(), {10 * i, 10 * i + 5});
    y.insert(y.end(), {0, 100});
  }
  x.insert(x.end(), {1600, -5});
  y.insert(y.end(), {200, 200});
  // The buffer holds 498 points at most; two polygons of 81 teeth each.
  std::vector<int> x1(x.begin(), x.begin() + 160), y1(y.begin(), y.begin() + 160);
  // The edge closing the polygon, from (-5, 200) back to (0, 0), also passes y = 50, so this half
  // gives 160 crossings.
  x1.insert(x1.end(), {795, -5}), y1.insert(y1.end(), {200, 200});
  std::vector<int> x2(x.begin() + 160, x.end()), y2(y.begin() + 160, y.end());
  x2.push_back(795), y2.push_back(200);
  shlpol(x1.data(), y1.data(), int(x1.size()));
  shlpol(x2.data(), y2.data(), int(x2.size()));
  ASSERT_EQ(shield_state().regions, 2);
  std::string out = stdout_of([] {
    line(-10, 50, 1700, 50);
    pen_flush();
  });
  // The two halves give 320 crossings together, and the warning comes at the 301st. The line must
  // still end at x = 1700.
  EXPECT_EQ(out, " <<<< Warning  26: Too many intersections in line!   ( 301)\n");
  EXPECT_FALSE(vectors().empty());
  EXPECT_EQ(vectors().back().x, 1700);
}

// A page of framed regions of every type in a field of lines, an arrow
// and the emblem, written by the PostScript driver.
TEST_F(ShieldTest, ShieldedPageMatchesTheGoldenFile) {
  const std::filesystem::path golden =
      std::filesystem::path(VELTRA_SOURCE_DIR) / "tests/golden/shielding-pscl-da4l.psc";
  metafl("pscl");
  stdout_of([] {
    velini();
    frame(2);
    shlrec(200, 200, 300, 150);
    shlrct(700, 300, 300, 100, 30);
    shlcir(1400, 400, 150);
    shlpie(500, 900, 200, 45, 315);
    const int x[] = {1100, 1300, 1200, 1400, 1000}, y[] = {700, 750, 900, 1100, 1000};
    shlpol(x, y, 5);
    // The regions are defined before these lines, so the lines and the arrow are cut by them.
    for (int i = 0; i < 40; ++i) line(100 + 40 * i, 100, 100 + 40 * i - 600, 1300);
    setclr(200);
    vector(100, 1200, 1800, 400, 2703);
    // Removes all five regions, so the emblem that follows is not cut.
    shlres(5);
    tvlsiz(100);
    tevupl(3);
    velfin();
  });
  const std::string text = read_file("veltra.psc");
  // With the variable set the golden file is rewritten first, and the comparison below then passes
  // against the new content. The temporary stream closes at the end of this statement, before the
  // file is read again.
  if (std::getenv("VELTRA_UPDATE_GOLDEN")) std::ofstream(golden) << text;
  EXPECT_EQ(text, read_file(golden));
  const std::string checker = VELTRA_CHECK_OUTPUT;
  // Placed after the comparison, so the golden check does not depend on the external tools.
  VELTRA_NEED_VALIDATORS();
  if (std::system("command -v gs >/dev/null 2>&1") != 0) VELTRA_MISSING_READER("gs is not installed");
  const std::string command = "bash " + checker + " veltra.psc > check.log 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << read_file("check.log");
}


TEST_F(ShieldTest, AutomaticRegionsOfTextsAndSymbolsAndStrokedRectangles) {
  start_recorded_run();
  shield("mess", "on");
  messag("ABC", 1000, 1000);
  ASSERT_EQ(shield_state().regions, 1);
  // A line through the middle of the text cell is cut out around the text.
  calls_.clear();
  // The region is wider than the text: the first piece stops before x = 1000, and the second
  // starts beyond the text's measured length.
  line(800, 1018, 1400, 1018);
  pen_flush();
  const std::vector<Call> cut = vectors();
  ASSERT_EQ(cut.size(), 4u) << ::testing::PrintToString(cut);
  EXPECT_LT(cut[1].x, 1000);
  EXPECT_GT(cut[2].x, 1000 + nlmess("ABC"));
  shield("mess", "rese");

  shield("symb", "on");
  symbol(8, 500, 500);  // four polylines, one region
  EXPECT_EQ(shield_state().regions, 1);
  EXPECT_TRUE(point_shielded(500, 500));
  shield("symb", "rese");

  // While regions exist a rectangle is stroked, never painted over them.
  shlrec(100, 100, 50, 50);
  calls_.clear();
  point(125, 125, 200, 20, 7);
  pen_flush();
  for (const Call& c : calls_) EXPECT_NE(c.op, "rect");
  for (const Call& c : vectors()) {
    if (c.value == DRAW) {
      // Cut pieces may end on the border at 100 or 149, so the forbidden area starts half a unit
      // further in. Moves are skipped, since the pen may travel through a region.
      EXPECT_FALSE(c.x > 100.5f && c.x < 148.5f && c.y > 100 && c.y < 149) << c;
    }
  }
}

}  // namespace
}  // namespace veltra::test
