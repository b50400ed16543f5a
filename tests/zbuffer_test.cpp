// Coloured surfaces: the z-buffer's depth test, the painter's order on
// devices without a bitmap, the lighting model, and surfcp's patches,
// bounds and mesh modes.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "fixture.h"
#include "surfaces/box3d.h"
#include "surfaces/lighting.h"
#include "surfaces/surfaces.h"
#include "surfaces/zbuffer.h"

namespace veltra::test {
namespace {

// A plane z = 0 over the box axis system's x and y ranges.
float flat_plane(float u, float v, int component) {
  return component == 1 ? u : (component == 2 ? v : 0.0f);
}

class ZBufferTest : public VeltraTest {
 protected:
  // A raster run whose plot units are pixels, with a box axis system.
  void start_raster() {
    metafl("virt");
    setpag("da4l");
    imgsiz(2970, 2100);
    stdout_of([] { velini(); });
    active_device().context.scale = 1.0f;
    box_axes();
  }
  void start_vector() {
    start_plot_units_run("post", "da4l");
    box_axes();
    calls_.clear();
  }
  static void box_axes() {
    axspos(300, 1900);
    axslen(1600, 1600);
    nograf();
    graf3d(-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1);
  }
  // The colours of the filled polygons in the order they were filled.
  std::vector<int> polygon_colours() const {
    std::vector<int> out;
    int colour = -1;
    for (const Call& c : calls_) {
      if (c.op == "colour") colour = c.value;
      if (c.op == "polygon" || c.op == "tri") out.push_back(colour);
    }
    return out;
  }
  static int pixel_at(const Vec3& p) {
    float x, y;
    box_to_plot(p, &x, &y);
    return *surf().at(nint(x), nint(y));
  }
};

TEST_F(ZBufferTest, EqualDepthKeepsTheFirstAndNearerWins) {
  start_raster();
  ASSERT_EQ(zbfini(), 0);
  const Vec3 far[3] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0}};
  const int red[3] = {50, 50, 50}, blue[3] = {90, 90, 90}, green[3] = {120, 120, 120};
  zbuffer_triangle(far, red);
  zbuffer_triangle(far, blue);
  const Vec3 centre{0, -0.1f, 0};
  EXPECT_EQ(pixel_at(centre), 50);
  // Nearer to the eye at (4, -5, 4): the same triangle moved towards it.
  const Vec3 near[3] = {{-0.4f, -0.6f, 0.2f}, {0.6f, -0.6f, 0.2f}, {0.1f, 0.4f, 0.2f}};
  zbuffer_triangle(near, green);
  float x, y;
  box_to_plot({0.1f, -0.3f, 0.2f}, &x, &y);
  EXPECT_EQ(*surf().at(nint(x), nint(y)), 120);
  zbffin();
  EXPECT_FALSE(zbuffer_state().in_use);
}

// A triangle with a corner outside the box is left out as a whole.
TEST_F(ZBufferTest, TriangleReachingOutOfTheBoxIsLeftOut) {
  start_raster();
  ASSERT_EQ(zbfini(), 0);
  const Vec3 out[3] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 1.5f}};
  const int colours[3] = {77, 77, 77};
  const std::vector<unsigned char> before(surf().pixels.get(),
                                          surf().pixels.get() + surf().row_length * surf().height);
  zbuffer_triangle(out, colours);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), surf().pixels.get()));
}

TEST_F(ZBufferTest, StartAndEndAreChecked) {
  start_raster();
  ASSERT_EQ(zbfini(), 0);
  std::string out = stdout_of([] { EXPECT_EQ(zbfini(), 1); });
  EXPECT_NE(out.find("Warning 101: z-buffer is already in use"), std::string::npos) << out;
  zbffin();
  out = stdout_of([] { zbffin(); });
  EXPECT_NE(out.find("no initialization of z-buffer"), std::string::npos) << out;
  // Pixel access is closed again with the z-buffer.
  EXPECT_FALSE(image_state().image_mode);
  stdout_of([] { velfin(); });
  start_vector();
  out = stdout_of([] { EXPECT_EQ(zbfini(), 1); });
  EXPECT_NE(out.find("Warning  40"), std::string::npos);
}

// The z-buffer covers the bitmap of the raster devices and the screens;
// the terminals accept the image routines but have no bitmap to shade.
TEST_F(ZBufferTest, ZBufferOnlyWhereABitmapIsShaded) {
  struct Case {
    const char* device;
    bool zbuffer;
  };
  const Case cases[] = {{"virt", true},  {"png", true},   {"tiff", true},  {"cons", true},
                        {"xwin", true},  {"tekt", false}, {"vt34", false}, {"post", false},
                        {"pdf", false},  {"svg", false},  {"java", false}, {"wmf", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    metafl(c.device);
    setpag("da4l");
    stdout_of([] { velini(); });
    box_axes();
    int result = -1;
    const std::string out = stdout_of([&] { result = zbfini(); });
    EXPECT_EQ(result, c.zbuffer ? 0 : 1);
    EXPECT_EQ(out.find("Warning  40") != std::string::npos, !c.zbuffer) << out;
    if (result == 0) zbffin();
    stdout_of([] { velfin(); });
    TearDown();
    SetUp();
  }
}

TEST_F(ZBufferTest, LightingColours) {
  start_vector();
  light("on");
  const Vec3 p{0, 0, 0};
  const float d = std::sqrt(57.0f);
  const Vec3 towards{4 / d, -5 / d, 4 / d}, away{-4 / d, 5 / d, -4 / d};
  // Facing the default light: 254 (0.8 diffuse + 0.04 global) + 0.5.
  EXPECT_EQ(lighting_colour(p, towards), 213);
  EXPECT_EQ(lighting_colour(p, away), 10);  // the ambient terms only
  int brightest = 0;
  Vec3 best;
  for (int i = 0; i < 200; ++i) {
    const float a = float(i) * 0.0314f, b = float(i % 20) * 0.157f;
    const Vec3 n{std::cos(a) * std::sin(b), std::sin(a) * std::sin(b), std::cos(b)};
    if (lighting_colour(p, n) > brightest) brightest = lighting_colour(p, n), best = n;
  }
  EXPECT_LE(brightest, 213);
  EXPECT_GT(best.x * towards.x + best.y * towards.y + best.z * towards.z, 0.9f);
  light("off");
  setclr(33);
  EXPECT_EQ(lighting_colour(p, towards), 33);
}

TEST_F(ZBufferTest, LightAndMaterialSettingsAreChecked) {
  start_vector();
  struct Case {
    const char* name;
    void (*call)();
    const char* warning;
  } cases[] = {
      {"negative light coefficient", [] { litopt(1, -0.5f, "diff"); }, "Warning   1"},
      {"negative material coefficient", [] { matopt(-1, "spec"); }, "Warning   1"},
      {"light number 9", [] { litmod(9, "on"); }, "Warning   2"},
      {"light number 0", [] { litpos(0, 1, 2, 3, "abs"); }, "Warning   2"},
      {"unknown option", [] { litopt(1, 1, "glow"); }, "Warning   2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(stdout_of(c.call).find(c.warning), std::string::npos);
  }
  EXPECT_FLOAT_EQ(lighting_state().lights[0].diffuse_product, 0.8f);
  litopt(1, 0, "cons");
  EXPECT_FLOAT_EQ(lighting_state().lights[0].constant, 1e-10f);
  matopt(0.5f, "ambi");
  EXPECT_FLOAT_EQ(lighting_state().global_term, 0.1f);
  // A light placed in the current axis system acts there at once.
  litpos(2, 0.5f, 0, 0, "user");
  EXPECT_FLOAT_EQ(lighting_state().lights[1].box.x, 0.5f);
}

// Farthest first: of two overlapping patches the nearer is filled last.
TEST_F(ZBufferTest, PainterFillsBackToFront) {
  start_vector();
  shdpat(16);
  PainterList list;
  ASSERT_TRUE(list.create(4, 2));
  const Vec3 near[4] = {{0.5f, -0.5f, 0.5f}, {0.9f, -0.5f, 0.5f}, {0.9f, -0.9f, 0.5f}, {0.5f, -0.9f, 0.5f}};
  const Vec3 far[4] = {{-0.5f, 0.5f, -0.5f}, {-0.9f, 0.5f, -0.5f}, {-0.9f, 0.9f, -0.5f}, {-0.5f, 0.9f, -0.5f}};
  list.add(near, 20);
  list.add(far, 40);
  list.draw(false, 0);
  EXPECT_EQ(polygon_colours(), (std::vector<int>{40, 20}));
}

// surfcp fills its patches solidly and gives the caller's pattern back:
// an areaf with pattern 0 after it fills nothing.
TEST_F(ZBufferTest, SurfcpGivesTheCallersPatternBack) {
  start_vector();
  shdpat(0);
  surfcp(flat_plane, -0.8f, 0.8f, 0.4f, -0.8f, 0.8f, 0.4f);
  pen_flush();
  ASSERT_EQ(polygon_colours().size(), 16u);
  calls_.clear();
  const int x[] = {100, 300, 300, 100}, y[] = {100, 100, 300, 300};
  areaf(x, y, 4);
  pen_flush();
  EXPECT_TRUE(polygon_colours().empty());
}

TEST_F(ZBufferTest, SurfcpPatchesBoundsAndMeshModes) {
  struct Case {
    const char* name;
    float umin, umax, ustp;
    const char* mesh;
  } cases[] = {
      {"ascending", -0.8f, 0.8f, 0.4f, "off"},
      {"reversed bounds, positive step", 0.8f, -0.8f, 0.4f, "off"},
      {"negative step", -0.8f, 0.8f, -0.4f, "off"},
      {"mesh only", -0.8f, 0.8f, 0.4f, "only"},
  };
  std::vector<Call> first;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_vector();
    surmsh(c.mesh);
    setclr(77);
    surfcp(flat_plane, c.umin, c.umax, c.ustp, -0.8f, 0.8f, 0.4f);
    std::vector<Call> polygons;
    for (const Call& call : calls_)
      if (call.op == "polygon") polygons.push_back(call);
    EXPECT_EQ(polygons.size(), 16u);  // 4 x 4 patches
    if (first.empty()) first = polygons;
    EXPECT_EQ(polygons, first);
    const std::vector<int> colours = polygon_colours();
    if (std::string(c.mesh) == "only") {
      // The background colour, outlined in the current colour.
      EXPECT_TRUE(std::all_of(colours.begin(), colours.end(),
                              [](int k) { return k == colour_state().background; }));
      EXPECT_FALSE(vectors().empty());
      EXPECT_EQ(colour_state().current, 77);
    } else {
      EXPECT_TRUE(vectors().empty());
      EXPECT_TRUE(std::all_of(colours.begin(), colours.end(), [](int k) { return k == 128; }));
    }
    TearDown();
    SetUp();
  }
}

// Smooth shading: through the z-buffer on a bitmap, which surfcp starts
// and ends itself; as filled triangles, farthest first, elsewhere.
TEST_F(ZBufferTest, SmoothShadingOnRasterAndVectorDevices) {
  start_raster();
  shdmod("smooth", "surf");
  light("on");
  const std::string out = stdout_of([] { surfcp(flat_plane, -0.9f, 0.9f, 0.1f, -0.9f, 0.9f, 0.1f); });
  EXPECT_EQ(out, "");
  EXPECT_FALSE(zbuffer_state().in_use);
  // The plane faces up; the default light from above lights it.
  const int centre = pixel_at({0, 0, 0});
  EXPECT_GT(centre, 100);
  EXPECT_LT(centre, 214);
  stdout_of([] { velfin(); });
  start_vector();
  shdmod("smooth", "surf");
  const std::string vector_out =
      stdout_of([] { surfcp(flat_plane, -0.8f, 0.8f, 0.4f, -0.8f, 0.8f, 0.4f); });
  EXPECT_EQ(vector_out, "");
  EXPECT_EQ(polygon_colours().size(), 32u);  // two triangles per patch
}

TEST_F(ZBufferTest, SurfcpRefusals) {
  start_vector();
  struct Case {
    const char* name;
    void (*call)();
    const char* warning;
  } cases[] = {
      {"no function", [] { surfcp(nullptr, 0, 1, 0.1f, 0, 1, 0.1f); }, "Warning   2"},
      {"zero step", [] { surfcp(flat_plane, 0, 1, 0, 0, 1, 0.1f); }, "Warning   2"},
      {"NaN bound", [] { surfcp(flat_plane, NAN, 1, 0.1f, 0, 1, 0.1f); }, "Warning   2"},
      {"more patches than any page shows", [] { surfcp(flat_plane, 0, 1, 1e-6f, 0, 1, 1e-6f); },
       "Warning 101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls_.clear();
    EXPECT_NE(stdout_of(c.call).find(c.warning), std::string::npos);
    // A refused surface reaches the device not at all: no patch, no
    // outline, not even a colour change (lines still in the pen count).
    pen_flush();
    EXPECT_EQ(calls_, std::vector<Call>{});
  }
}

}  // namespace
}  // namespace veltra::test
