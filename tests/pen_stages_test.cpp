// Stages of the pen pipeline: their order, the fast path when every slot
// is empty, nesting, and the subsystems that fill and empty their slots.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "draw/pen.h"
#include "draw/pen_stages.h"
#include "draw/shield.h"
#include "fixture.h"
#include "surfaces/hidden.h"

namespace veltra::test {
namespace {

// Keeps polylines apart from single vectors, so that the one-call path
// of pen_flush can be told from the segment-wise one.
class PolylineDriver final : public Driver {
 public:
  explicit PolylineDriver(std::vector<Call>* log) : log_(log) {}
  void vector(float x, float y, int opcode) override { log_->push_back({"vector", x, y, opcode}); }
  void polyline(const float* x, const float* y, int n) override {
    log_->push_back({"polyline", x[0], y[0], n});
  }

 private:
  std::vector<Call>* log_;
};

Call move(float x, float y) { return {"vector", x, y, MOVE}; }
Call draw(float x, float y) { return {"vector", x, y, DRAW}; }

// A projection that shifts every point 100 units to the right.
void shift_right(void*, float* x, float*) { *x += 100; }
PenStage shifting_projection() {
  PenStage s;
  s.project = shift_right;
  return s;
}

// An occlusion stage in the horizon slot that notes its segments, rounded
// as the device rounds them, and passes them on unchanged.
std::vector<Call>* horizon_log = nullptr;
void noting_horizon(void*, float x1, float y1, float x2, float y2) {
  horizon_log->push_back({"from", std::round(x1), std::round(y1), 0});
  horizon_log->push_back({"to", std::round(x2), std::round(y2), 0});
  pen_pass_on(kHorizonStage, x1, y1, x2, y2);
}

// A clipping stage keeping x <= 300.
bool right_of_300(void*, float x, float) { return x > 300; }
void clip_at_300(void*, float x1, float y1, float x2, float y2) {
  if (x1 > 300 && x2 > 300) return;
  const auto at_300 = [&](float* x, float* y) {
    *y = y1 + (y2 - y1) * (300 - x1) / (x2 - x1);
    *x = 300;
  };
  if (x1 > 300) {
    at_300(&x1, &y1);
    device_vector(x1, y1, MOVE);
  } else if (x2 > 300) {
    at_300(&x2, &y2);
  }
  pen_pass_on(kClippingStage, x1, y1, x2, y2);
}
PenStage left_half() {
  PenStage s;
  s.outside = right_of_300;
  s.segment = clip_at_300;
  return s;
}

class PenStagesTest : public VeltraTest {
 protected:
  void SetUp() override {
    VeltraTest::SetUp();
    horizon_log = &horizon_calls_;
  }
  void TearDown() override {
    horizon_log = nullptr;
    VeltraTest::TearDown();
  }
  // A plot run in plain plot units on a driver that keeps polylines whole;
  // caller regions get no frames.
  void start_run() {
    metafl("post");
    setpag("da4l");
    active_device().factory = [this](const DeviceRow&) {
      return std::make_unique<PolylineDriver>(&calls_);
    };
    stdout_of([] { velini(); });
    active_device().context.scale = 1.0f;
    active_device().context.mapping = Mapping::DownRounded;
    frame(0);
    calls_.clear();
  }
  void line_across(float x1, float y1, float x2, float y2) {
    plot_move(x1, y1);
    plot_draw(x2, y2);
    pen_flush();
  }
  // What a line inside the window reaches the device as.
  std::vector<Call> inner_line() {
    calls_.clear();
    line_across(200, 300, 400, 300);
    return calls_;
  }

  std::vector<Call> horizon_calls_;
};

const std::vector<Call> kOnePolyline = {{"polyline", 200, 300, 2}};
const std::vector<Call> kSegmentWise = {move(200, 300), draw(400, 300)};

// The line from (500, 1000) to (1000, 1000) is shifted to 600..1100, cut
// to the circle about (1000, 1000) of radius 200 at x = 800, seen by the
// horizon slot as clipped, and then cut by the shielded rectangle
// x = 940..1059.
TEST_F(PenStagesTest, ProjectionClippingHorizonShieldingAndDeviceInThatOrder) {
  start_run();
  set_pen_stage(kProjectionStage, shifting_projection());
  set_circle_window(1000, 1000, 200, false);
  PenStage horizon;
  horizon.segment = noting_horizon;
  set_pen_stage(kHorizonStage, horizon);
  shlrec(940, 990, 120, 20);
  line_across(500, 1000, 1000, 1000);
  EXPECT_EQ(horizon_calls_, (std::vector<Call>{{"from", 800, 1000, 0}, {"to", 1100, 1000, 0}}));
  EXPECT_EQ(calls_, (std::vector<Call>{move(800, 1000), draw(940, 1000), move(1059, 1000),
                                       draw(1100, 1000)}));
}

// Each subsystem's stage takes the pipeline off the one-call path while it
// is in its slot, and the path comes back when the slot is emptied again.
TEST_F(PenStagesTest, EmptyingTheSlotsBringsBackTheOnePolylineCall) {
  struct Case {
    const char* name;
    std::function<void()> start, end;
    std::vector<Call> during;
  };
  const std::vector<Case> cases = {
      {"circle window ended by reset CLPB", [] { set_circle_window(300, 300, 500, false); },
       [] { reset("CLPB"); }, kSegmentWise},
      {"circle window dropping chords, slot emptied",
       [] { set_circle_window(300, 300, 500, true); }, [] { remove_pen_stage(kClippingStage); },
       kSegmentWise},
      {"caller region, removed", [] { shlrec(1000, 1000, 10, 10); }, [] { shlres(1); }, kSegmentWise},
      {"text region, hidden",
       [] { register_shield_rect(kShieldText, 1000, 1000, 10, 10, 0); },
       [] { shield("MESS", "NOVI"); }, kSegmentWise},
      {"hidden lines", start_hidden_lines, end_hidden_lines, kSegmentWise},
      // Points are projected as they are stored, so the flush stays whole.
      {"plane projection", start_plane_projection, end_plane_projection, kOnePolyline},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_run();
    EXPECT_EQ(inner_line(), kOnePolyline);
    c.start();
    EXPECT_EQ(inner_line(), c.during);
    c.end();
    for (int slot = 0; slot < PenState::kStageSlots; ++slot)
      EXPECT_FALSE(pen_stage_active(PenStageSlot(slot))) << slot;
    EXPECT_EQ(inner_line(), kOnePolyline);
    TearDown();
    SetUp();
  }
}

TEST_F(PenStagesTest, ShieldingStageLastsWhileARegionIsActive) {
  start_run();
  shlrec(1000, 1000, 10, 10);
  shlcir(1500, 1000, 10);
  register_shield_rect(kShieldText, 2000, 1000, 10, 10, 0);
  shlres(1);
  EXPECT_TRUE(pen_stage_active(kShieldStage));
  shlres(1);
  EXPECT_TRUE(pen_stage_active(kShieldStage));  // the text region is left
  shield("MESS", "NOVI");
  EXPECT_FALSE(pen_stage_active(kShieldStage));
  shield("MESS", "VIS");
  EXPECT_TRUE(pen_stage_active(kShieldStage));
  line_across(1900, 1005, 2100, 1005);
  EXPECT_EQ(calls_, (std::vector<Call>{move(1900, 1005), draw(2000, 1005), move(2009, 1005),
                                       draw(2100, 1005)}));
  shield("MESS", "DELE");
  EXPECT_FALSE(pen_stage_active(kShieldStage));
  EXPECT_EQ(inner_line(), kOnePolyline);
}

TEST_F(PenStagesTest, ScopedStagePutsThePreviousOneBack) {
  start_run();
  set_circle_window(300, 300, 50, false);
  {
    PenStageScope rectangle(kClippingStage, PenStage{});
    EXPECT_EQ(inner_line(), kOnePolyline);
    {
      PenStageScope left(kClippingStage, left_half());
      EXPECT_EQ(inner_line(), (std::vector<Call>{move(200, 300), draw(300, 300)}));
    }
    EXPECT_EQ(inner_line(), kOnePolyline);
  }
  EXPECT_EQ(inner_line(), (std::vector<Call>{move(250, 300), draw(350, 300)}));
}

// Frames of caller regions are drawn in the plane of the page; the
// projection is back for what follows, and the points of a polygon region
// are stored projected.
TEST_F(PenStagesTest, ShieldFramesLeaveTheProjectionOutAndPutItBack) {
  start_run();
  frame(1);
  set_pen_stage(kProjectionStage, shifting_projection());
  shlrec(100, 100, 11, 11);
  EXPECT_EQ(calls_, (std::vector<Call>{{"polyline", 100, 100, 5}}));
  EXPECT_TRUE(pen_stage_active(kProjectionStage));
  frame(0);
  const int x[] = {500, 600, 550}, y[] = {500, 500, 600};
  shlpol(x, y, 3);
  const std::vector<int> polygon(shield_state().words + 6, shield_state().words + shield_state().used);
  EXPECT_EQ(polygon, (std::vector<int>{600, 2, 3, 600, 500, 700, 500, 650, 600}));
  EXPECT_EQ(inner_line(), (std::vector<Call>{move(300, 300), draw(500, 300)}));
}

TEST_F(PenStagesTest, CircleWindowDrawsOrDropsChordsOfOutsideSegments) {
  struct Case {
    bool drop_chords;
    std::vector<Call> expected;
  };
  const Case cases[] = {{false, {move(900, 1000), draw(1100, 1000)}}, {true, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop_chords);
    start_run();
    set_circle_window(1000, 1000, 100, c.drop_chords);
    line_across(700, 1000, 1300, 1000);
    EXPECT_EQ(calls_, c.expected);
    EXPECT_EQ(point_outside(1000, 1099), 0);
    EXPECT_EQ(point_outside(1101, 1000), 1);
    TearDown();
    SetUp();
  }
}

TEST_F(PenStagesTest, NewRunStartsWithEmptySlots) {
  start_run();
  set_pen_stage(kProjectionStage, shifting_projection());
  set_circle_window(300, 300, 50, false);
  start_hidden_lines();
  shlrec(1000, 1000, 10, 10);
  stdout_of([] { velfin(); });
  start_run();
  for (int slot = 0; slot < PenState::kStageSlots; ++slot)
    EXPECT_FALSE(pen_stage_active(PenStageSlot(slot))) << slot;
  EXPECT_EQ(inner_line(), kOnePolyline);
}

}  // namespace
}  // namespace veltra::test
