// The 3-D axis box: viewpoints and the viewing transform, where the axes
// go for a viewpoint, 3-D curves clipped at the box faces, and 2-D
// drawing on a plane of the box.
#include <cmath>

#include "fixture.h"
#include "surfaces/box3d.h"

namespace veltra::test {
namespace {

class Box3dTest : public VeltraTest {
 protected:
  // PostScript in plot units; axis rectangle 1800 x 1800 at (200, 2000).
  void start() {
    start_plot_units_run("post", "da4p");
    axspos(200, 2000);
    axslen(1800, 1800);
  }
  void box_axes(float lo = 0, float hi = 10) {
    graf3d(lo, hi, lo, 5, lo, hi, lo, 5, lo, hi, lo, 5);
  }
  static Vec3 corner(int n) {
    const int sx[8] = {-1, 1, 1, -1, -1, 1, 1, -1}, sy[8] = {-1, -1, 1, 1, -1, -1, 1, 1};
    return {float(sx[n - 1]), float(sy[n - 1]), n <= 4 ? -1.0f : 1.0f};
  }
  static std::pair<int, int> plot_of(const Vec3& p) {
    float x, y;
    box_to_plot(p, &x, &y);
    return {nint(x), nint(y)};
  }
  // Whether a move to a and a draw to b follow each other (within a unit).
  bool has_line(const Vec3& a, const Vec3& b) const {
    const auto [ax, ay] = plot_of(a);
    const auto [bx, by] = plot_of(b);
    const std::vector<Call> v = vectors();
    auto near = [](const Call& c, int x, int y) {
      return std::abs(c.x - float(x)) <= 1 && std::abs(c.y - float(y)) <= 1;
    };
    for (size_t i = 0; i + 1 < v.size(); ++i)
      if (v[i].value == MOVE && v[i + 1].value == DRAW && near(v[i], ax, ay) &&
          near(v[i + 1], bx, by))
        return true;
    return false;
  }
};

// The axis lines lie on the box edges the region table names for the
// viewpoint: X and Y along the lower edges, Z rising from the first
// corner of its plane.
TEST_F(Box3dTest, AxesLieOnTheEdgesFacingTheViewpoint) {
  struct Case {
    const char* name;
    float vx, vy, vz;
    int x_from, x_to, y_from, y_to, z_from, z_to;
  } cases[] = {
      {"default (4, -5, 4), region 20", 0, 0, 0, 1, 2, 2, 3, 1, 5},
      {"(-5, -5, 4), region 2", -5, -5, 4, 1, 2, 4, 1, 4, 8},
      {"(6, 6, 3), region 26", 6, 6, 3, 3, 4, 2, 3, 2, 6},
      {"(-6, 0, 0.5), region 4", -6, 0, 0.5f, 1, 2, 4, 1, 4, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    if (c.vx != 0 || c.vy != 0 || c.vz != 0) view3d(c.vx, c.vy, c.vz, "abs");
    calls_.clear();
    box_axes();
    EXPECT_EQ(g().kernel.level, 3);
    EXPECT_TRUE(has_line(corner(c.x_from), corner(c.x_to)));
    EXPECT_TRUE(has_line(corner(c.y_from), corner(c.y_to)));
    EXPECT_TRUE(has_line(corner(c.z_from), corner(c.z_to)));
    TearDown();
    SetUp();
  }
}

TEST_F(Box3dTest, DefaultViewAndItsProjection) {
  start();
  box_axes();
  const BoxState& b = box_state();
  EXPECT_FLOAT_EQ(b.eye.x, 4);
  EXPECT_FLOAT_EQ(b.eye.y, -5);
  EXPECT_FLOAT_EQ(b.eye.z, 4);
  EXPECT_FLOAT_EQ(b.cx, 1100);
  EXPECT_FLOAT_EQ(b.cy, 1100);
  EXPECT_FLOAT_EQ(b.w, 900);
  // The box centre is seen in the middle of the axis rectangle, at the
  // depth (d - n) / d of its distance d from the eye.
  float x, y, depth;
  box_to_plot_depth({0, 0, 0}, &x, &y, &depth);
  EXPECT_NEAR(x, 1100, 0.01);
  EXPECT_NEAR(y, 1100, 0.01);
  const float d = std::sqrt(57.0f);
  EXPECT_NEAR(depth, (d - 1) / d, 1e-5);
  // Up in the box is up on the page; the near corner 2 is seen below
  // the centre and the far corner 8 above it.
  EXPECT_LT(plot_of({0, 0, 1}).second, 1100);
  EXPECT_GT(plot_of(corner(2)).second, plot_of(corner(8)).second);
}

// A viewpoint on the vertical through the box centre uses the rows for
// looking straight down (or up): x to the right, and no mirror image.
TEST_F(Box3dTest, StraightDownAndUp) {
  struct Case {
    float z;
    int y_sign;  // where +y of the box appears: -1 above the centre
  } cases[] = {{10, -1}, {-10, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    start();
    view3d(0, 0, c.z, "abs");
    box_axes();
    float x, y;
    box_to_plot({1, 0, 0}, &x, &y);
    // a0 = 1, a3 = tan(alpha) (|z| - z of the point) = 2.5.
    EXPECT_NEAR(x, 1100 + 900 / 2.5f, 0.01);
    EXPECT_NEAR(y, 1100, 0.01);
    box_to_plot({0, 1, 0}, &x, &y);
    EXPECT_NEAR(y, 1100 + c.y_sign * 900 / 2.5f, 0.01);
    float near_depth, far_depth;
    box_to_plot_depth({0, 0, c.z > 0 ? 1.0f : -1.0f}, &x, &y, &near_depth);
    box_to_plot_depth({0, 0, c.z > 0 ? -1.0f : 1.0f}, &x, &y, &far_depth);
    EXPECT_LT(near_depth, far_depth);
    TearDown();
    SetUp();
  }
}

TEST_F(Box3dTest, UserAndAngleViewpointsBecomeBoxCoordinates) {
  start();
  view3d(0, 0, 10, "angl");
  box_axes();
  EXPECT_EQ(box_state().view_mode, 1);
  EXPECT_NEAR(box_state().eye.x, 0, 1e-5);
  EXPECT_NEAR(box_state().eye.y, 10, 1e-5);
  EXPECT_NEAR(box_state().eye.z, 0, 1e-5);
  end_axis_system();
  // User coordinates of the axis system 0..10: 20 is one box length out.
  view3d(20, 5, 5, "user");
  box_axes();
  EXPECT_NEAR(box_state().eye.x, 3, 1e-5);
  EXPECT_NEAR(box_state().eye.y, 0, 1e-5);
  end_axis_system();
  reset("view");
  box_axes();
  EXPECT_FLOAT_EQ(box_state().eye.y, -5);
}

TEST_F(Box3dTest, RefusedSettingsWarnAndChangeNothing) {
  start();
  struct Case {
    const char* name;
    void (*call)();
    const char* warning;
  } cases[] = {
      {"box length 0", [] { axis3d(2, 0, 2); }, "Warning   2"},
      {"box length NaN", [] { axis3d(NAN, 2, 2); }, "Warning   2"},
      {"unknown view keyword", [] { view3d(1, 2, 3, "polar"); }, "Warning   2"},
      {"grffin without grfini", [] { grffin(); }, "Warning  34"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(stdout_of(c.call).find(c.warning), std::string::npos);
  }
  EXPECT_FLOAT_EQ(box_state().length[1], 2);
  EXPECT_EQ(box_state().view_mode, 0);
  // A viewpoint inside the box, or at its centre: the default instead.
  for (const float v : {0.5f, 0.0f}) {
    view3d(v, v, v, "abs");
    EXPECT_NE(stdout_of([this] { box_axes(); }).find("Warning  33"), std::string::npos);
    EXPECT_FLOAT_EQ(box_state().eye.x, 4);
    end_axis_system();
  }
  // Not a box axis system.
  stdout_of([] { graf3(0, 10, 0, 5, 0, 10, 0, 5, 0, 10, 0, 5); });  // its bar lies off the page
  const float x[2] = {1, 2};
  EXPECT_NE(stdout_of([&] { curv3d(x, x, x, 2); }).find("Warning  35"), std::string::npos);
  EXPECT_NE(stdout_of([] { grfini(-1, -1, -1, 1, -1, -1, 1, 1, -1); }).find("Warning  35"),
            std::string::npos);
  end_axis_system();
  box_axes();
  const std::string out = stdout_of([&] { curv3d(x, x, x, 0); });
  EXPECT_NE(out.find("Warning   2"), std::string::npos);
  EXPECT_NE(out.find("(   0)"), std::string::npos) << out;
}

// Segments are drawn between their crossings of the box faces only;
// segments that stay outside leave nothing.
TEST_F(Box3dTest, CurvesAreClippedAtTheBoxFaces) {
  struct Case {
    const char* name;
    std::vector<float> x, y, z;
    Vec3 from, to;  // the part drawn, box coordinates; from == to: nothing
  } cases[] = {
      {"through along x", {-5, 15}, {5, 5}, {5, 5}, {-1, 0, 0}, {1, 0, 0}},
      {"inside to above", {5, 5}, {5, 5}, {5, 20}, {0, 0, 0}, {0, 0, 1}},
      {"diagonal through two faces", {-5, 10}, {5, 12.5f}, {5, 5}, {-1, 0.5f, 0}, {0, 1, 0}},
      {"past a corner", {-5, 5}, {5, 25}, {5, 5}, {0, 0, 0}, {0, 0, 0}},
      {"beyond one face", {12, 14}, {0, 10}, {0, 10}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    box_axes();
    calls_.clear();
    const std::string out = stdout_of([&] { curv3d(c.x.data(), c.y.data(), c.z.data(), 2); });
    const std::vector<Call> v = vectors();
    const bool nothing = c.from.x == c.to.x && c.from.y == c.to.y && c.from.z == c.to.z;
    if (nothing) {
      EXPECT_TRUE(v.empty());
    } else {
      ASSERT_EQ(v.size(), 2u);
      EXPECT_TRUE(has_line(c.from, c.to));
    }
    // The points outside are reported once per call.
    EXPECT_NE(out.find("out of axis scaling"), std::string::npos);
    TearDown();
    SetUp();
  }
}

// Every call reports its own points outside the scaling; symbols are
// drawn at the points inside the box only, without lines for incmrk < 0.
TEST_F(Box3dTest, CurveReportsAndSymbols) {
  start();
  box_axes();
  const float x[3] = {5, 20, 6}, y[3] = {5, 5, 6}, z[3] = {5, 5, 6};
  for (int call = 0; call < 2; ++call)
    EXPECT_NE(stdout_of([&] { curv3d(x, y, z, 3); }).find("out of axis scaling"), std::string::npos)
        << call;
  incmrk(-1);
  calls_.clear();
  stdout_of([&] { curv3d(x, y, z, 3); });
  // Two symbols (the point at x = 20 lies outside); no line joins them.
  EXPECT_FALSE(has_line(user_to_box(5, 5, 5), user_to_box(6, 6, 6)));
  EXPECT_FALSE(vectors().empty());
}

// After grfini the 2-D routines draw on the plane: graf's x axis runs
// along the plane's first edge, and grffin returns to the box.
TEST_F(Box3dTest, TwoDimensionalAxesOnABoxPlane) {
  start();
  box_axes();
  grfini(-1, -1, -1, 1, -1, -1, 1, 1, -1);
  EXPECT_EQ(g().kernel.level, 1);
  calls_.clear();
  graf(0, 360, 0, 90, 0, 360, 0, 90);
  EXPECT_EQ(g().kernel.level, 2);
  EXPECT_TRUE(has_line(corner(1), corner(2)));   // lower axis
  EXPECT_TRUE(has_line(corner(1), corner(4)));   // left axis
  calls_.clear();
  const float x[2] = {0, 360}, y[2] = {360, 360};
  curve(x, y, 2);
  EXPECT_TRUE(has_line(corner(4), corner(3)));
  grffin();
  EXPECT_EQ(g().kernel.level, 3);
  EXPECT_FALSE(pen_stage_active(kProjectionStage));
  // The box axis system's scaling is back.
  EXPECT_FLOAT_EQ(axes_state().sx.end, 10);
}

}  // namespace
}  // namespace veltra::test
