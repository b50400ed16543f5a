// Lines in the raster bitmap, compared pixel for pixel: a picture of lines
// in every octant, both ways round, partly and wholly outside the bitmap,
// through each way a line reaches the bitmap; and random lines against a
// plain step-by-step walk of the same rules.
#include <algorithm>
#include <climits>
#include <cmath>
#include <random>

#include "drivers/raster.h"
#include "fixture.h"

namespace veltra::test {
namespace {

class RasterLinesTest : public VeltraTest {
 protected:
  void start(int width, int height) {
    imgsiz(width, height);
    metafl("virt");
    setpag("da4l");
    stdout_of([] { velini(); });
    ASSERT_EQ(surf().width, width);
  }
  void TearDown() override {
    if (g().kernel.level > 0) stdout_of([] { velfin(); });
    VeltraTest::TearDown();
  }
  static void colour(int value) { active_device().driver->set_colour(value); }
  static void polyline(const std::vector<float>& x, const std::vector<float>& y) {
    active_device().driver->polyline(x.data(), y.data(), int(x.size()));
  }
  // The bitmap as text: one character per pixel, '.' for 0.
  static std::string picture() {
    const RasterSurface& r = surf();
    std::string out;
    for (int y = 0; y < r.height; ++y) {
      for (int x = 0; x < r.width; ++x) {
        const int v = r.pixels[size_t(y) * size_t(r.row_length) + size_t(x)];
        out += v == 0 ? '.' : char(v < 10 ? '0' + v : 'a' + v - 10);
      }
      out += '\n';
    }
    return out;
  }
};

// The walk of the line rules, one step at a time with a bounds test per
// pixel: the error starts at (E + 1) div 2, gains e per step and steps on
// the minor axis when it exceeds E.
void reference_line(std::vector<unsigned char>& pixels, int width, int height, long long x1,
                    long long y1, long long x2, long long y2, unsigned char value) {
  auto put = [&](long long x, long long y) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y * width + x)] = value;
  };
  const long long ax = std::llabs(x2 - x1), ay = std::llabs(y2 - y1);
  const long long sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
  const bool x_major = ax >= ay;
  const long long major = x_major ? ax : ay, minor = x_major ? ay : ax;
  long long error = (major + 1) / 2, x = x1, y = y1;
  put(x, y);
  for (long long k = 0; k < major; ++k) {
    error += minor;
    if (error > major) {
      error -= major;
      (x_major ? y : x) += x_major ? sy : sx;
    }
    (x_major ? x : y) += x_major ? sx : sy;
    put(x, y);
  }
}

TEST_F(RasterLinesTest, PictureOfLinesMatchesItsGoldenFile) {
  start(128, 80);
  Driver& driver = *active_device().driver;
  // A fan of spokes reaching past the left and top edges; odd spokes are
  // drawn from the rim inwards.
  for (int i = 0; i < 24; ++i) {
    const double a = i * 15.0 * 3.14159265358979 / 180.0;
    const int rim_x = 30 + int(std::lround(40 * std::cos(a)));
    const int rim_y = 28 + int(std::lround(40 * std::sin(a)));
    colour(1 + i % 2);
    if (i % 2 == 0) surf().line(30, 28, rim_x, rim_y);
    if (i % 2 == 1) surf().line(rim_x, rim_y, 30, 28);
  }
  // Short lines of odd and even extents in all octants, forwards in the
  // upper four rows of cells and backwards in the lower four.
  const int directions[16][2] = {{4, 1},  {3, 2},   {4, 4},   {2, 3},   {1, 4},  {-2, 3},
                                 {-3, 1}, {-4, 2},  {-4, -1}, {-3, -2}, {-3, -3}, {-2, -3},
                                 {-1, -4}, {2, -3}, {3, -1},  {4, -2}};
  for (int i = 0; i < 32; ++i) {
    const int* d = directions[i % 16];
    const int x = 72 + 14 * (i % 4) + 5, y = 10 * (i / 4) + 5;
    colour(3 + i / 16);
    driver.vector(float(i < 16 ? x : x + d[0]), float(i < 16 ? y : y + d[1]), MOVE);
    driver.vector(float(i < 16 ? x + d[0] : x), float(i < 16 ? y + d[1] : y), DRAW);
  }
  // A wandering polyline with repeated points, unit steps and jumps, part
  // of it below the bitmap and left of it.
  std::vector<float> px{2}, py{60};
  const int steps[] = {0, 0, 1, -1, 2, -2, 7, -7, 0, 1};
  unsigned state = 1;
  for (int i = 1; i < 300; ++i) {
    state = state * 1103515245u + 12345u;
    const unsigned k = state >> 16;
    px.push_back(std::clamp(px.back() + float(steps[k % 10]), -15.0f, 70.0f));
    py.push_back(std::clamp(py.back() + float(steps[k / 10 % 10]), 50.0f, 95.0f));
  }
  colour(5);
  polyline(px, py);
  // Long lines from far outside, along the edges and wholly outside.
  colour(6);
  polyline({-500, 700}, {-300, 390});
  colour(7);
  polyline({-1000, 1000, 1000}, {75, 77, -5000});
  colour(8);
  polyline({127, 127, 200, -400}, {-50, 200, 79, 79});
  colour(9);
  polyline({-5, 200, 300, -900}, {0, 0, -1, -2});
  polyline({-10, -1, -1}, {-10, -20, 85});
  EXPECT_EQ(picture(), read_file(VELTRA_SOURCE_DIR "/tests/golden/raster-lines.txt"));
}

// Random lines and polylines on a small bitmap, their ends up to far
// outside it, against the plain walk.
TEST_F(RasterLinesTest, RandomLinesMatchThePlainWalk) {
  const int width = 61, height = 37;
  start(width, height);
  std::vector<unsigned char> expected(size_t(width) * height);
  std::mt19937 random(11);
  const int reaches[] = {8, 80, 900, 60000};
  auto coordinate = [&](int reach, int size) {
    return int(random() % unsigned(2 * reach + size)) - reach;
  };
  for (int round = 0; round < 400; ++round) {
    const int reach = reaches[round % 4];
    const unsigned char value = (unsigned char)(1 + round % 250);
    colour(value);
    if (round % 2 == 0) {
      const int x1 = coordinate(reach, width), y1 = coordinate(reach, height);
      const int x2 = coordinate(reach, width), y2 = coordinate(reach, height);
      surf().line(x1, y1, x2, y2);
      reference_line(expected, width, height, x1, y1, x2, y2, value);
    } else {
      std::vector<float> x{float(coordinate(reach, width))}, y{float(coordinate(reach, height))};
      for (int i = 0; i < 20; ++i) {
        const bool repeat = random() % 4 == 0, near = random() % 2 == 0;
        x.push_back(repeat ? x.back() : near ? x.back() + float(int(random() % 5) - 2)
                                              : float(coordinate(reach, width)));
        y.push_back(repeat ? y.back() : near ? y.back() + float(int(random() % 5) - 2)
                                              : float(coordinate(reach, height)));
        reference_line(expected, width, height, (long long)x[i], (long long)y[i],
                       (long long)x[i + 1], (long long)y[i + 1], value);
      }
      polyline(x, y);
    }
    std::vector<unsigned char> actual;
    for (int row = 0; row < height; ++row) {
      const unsigned char* p = surf().pixels.get() + size_t(row) * size_t(surf().row_length);
      actual.insert(actual.end(), p, p + width);
    }
    ASSERT_EQ(actual, expected) << "round " << round;
  }
}

// Ends near the limits of int: the line crosses the bitmap as it should
// and the walk does not pass through the billions of pixels outside.
TEST_F(RasterLinesTest, LinesFromTheEndsOfTheIntegerRangeAreCutQuickly) {
  start(64, 48);
  colour(3);
  // Half way along, a quarter of the 20 rows of rise: every column in row 20.
  surf().line(-2000000000, 10, 2000000000, 30);
  // From the far corner to a point inside: along the diagonal.
  surf().line(INT_MIN, INT_MIN, 40, 40);
  std::string expected;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) expected += y == 20 || (x == y && x <= 40) ? '3' : '.';
    expected += '\n';
  }
  EXPECT_EQ(picture(), expected);
}

}  // namespace
}  // namespace veltra::test
