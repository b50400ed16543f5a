// Coordinates and parameters that are not numbers, infinite or far beyond
// any page: they never reach a device, a run that meets them still writes a
// valid file, and each kind is reported.
#include <cmath>
#include <limits>

#include "draw/fill.h"
#include "fixture.h"

namespace veltra::test {
namespace {

namespace fs = std::filesystem;

class BadNumbersTest : public VeltraTest {};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Lines, dashed lines, offset lines, polygons and triangles, each with
// points that are not numbers, infinite or beyond the plot bound between
// good ones.
void draw_bad_points() {
  const float bad[] = {kNaN, kInf, -kInf, 1.0e30f, -3.0e9f};
  strtpt(100, 100);
  for (const float v : bad) {
    connpt(v, 300);
    connpt(400, 400);
    connpt(500, v);
    connpt(600, 500);
  }
  strtpt(kNaN, 100);
  connpt(700, 700);
  dash();
  strtpt(100, 800);
  connpt(kInf, 800);
  connpt(900, 900);
  solid();
  const float xs[8] = {100, 800, kNaN, 800, 100, 400, 1e30f, 100};
  const float ys[8] = {1000, 1000, 1200, kInf, 1500, 1600, 1700, 1800};
  plot_draw_many(xs, ys, 8);
  shdpat(16);
  device_fill_polygon(xs, ys, 8);
  shdpat(5);
  device_fill_polygon(xs, ys, 8);
  const float tx[3] = {1000, 1200, kNaN}, ty[3] = {1000, 1000, 1200};
  device_fill_triangle(tx, ty, nullptr);
}

TEST_F(BadNumbersTest, NoDeviceGetsANonFiniteOrHugeCoordinateAndTheRunWarnsOnce) {
  struct Case {
    const char* keyword;
    const char* file;  // empty: the device writes no file
    bool text;         // a text file that can be searched for numbers
  };
  const Case cases[] = {
      {"pdf", "veltra.pdf", false},  {"post", "veltra.psc", true}, {"pscl", "veltra.psc", true},
      {"gksl", "veltra.met", true},  {"hpgl", "veltra.hpg", true}, {"hpa4", "veltra.hpg", true},
      {"cgm", "veltra.cgm", false},  {"kyoc", "veltra.kyo", true}, {"java", "veltra.java", true},
      {"wmf", "veltra.wmf", false},  {"png", "veltra.png", false}, {"ppm", "veltra.ppm", false},
      {"tiff", "veltra.tif", false}, {"virt", "", false},          {"cons", "", false},
  };
  std::vector<std::string> files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    const fs::path folder = fs::current_path() / c.keyword;
    fs::create_directories(folder);
    fs::current_path(folder);
    testing::internal::CaptureStdout();
    metafl(c.keyword);
    velini();
    draw_bad_points();
    velfin();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(occurrences(out, "Warning 101: Coordinate not finite or out of range"), 1) << out;
    EXPECT_EQ(occurrences(out, "<<<< Warning"), 1) << out;
    if (*c.file) {
      ASSERT_TRUE(fs::exists(c.file));
      if (c.text) {
        std::string text = read_file(c.file);
        for (char& ch : text) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(text.find("nan"), std::string::npos);
        EXPECT_EQ(text.find("inf"), std::string::npos);
        EXPECT_EQ(text.find("2147483"), std::string::npos);
        EXPECT_EQ(text.find("e+"), std::string::npos);
      }
      files.push_back((folder / c.file).string());
    }
    fs::current_path(folder.parent_path());
  }
  VELTRA_NEED_VALIDATORS();
  std::string command = "bash " + std::string(VELTRA_CHECK_OUTPUT);
  for (const std::string& f : files)
    if (f.find(".cgm") == std::string::npos) command += " " + f;  // CGM's reader is optional
  command += " > check.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << read_file("check.txt");
}

// What reaches the recording driver stays inside the bound and is a number.
TEST_F(BadNumbersTest, PointsPastTheBoundBreakTheLineAndTheNextGoodPointStartsANewOne) {
  start_plot_units_run();
  const std::string out = stdout_of([] {
    strtpt(100, 100);
    connpt(200, 100);
    connpt(kNaN, 100);
    connpt(300, 200);
    connpt(400, 200);
    pen_flush();
  });
  EXPECT_EQ(occurrences(out, "Warning 101"), 1) << out;
  // 100,100 -> 200,100; then a new line 300,200 -> 400,200.
  const std::vector<Call> v = vectors();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0], (Call{"vector", 100, 100, MOVE}));
  EXPECT_EQ(v[1], (Call{"vector", 200, 100, DRAW}));
  EXPECT_EQ(v[2], (Call{"vector", 300, 200, MOVE}));
  EXPECT_EQ(v[3], (Call{"vector", 400, 200, DRAW}));
}

// Parameters that would overflow integer conversions are refused or
// limited, with a warning; the runs end normally.
TEST_F(BadNumbersTest, ParametersThatOverflowAreRefusedOrLimitedWithAWarning) {
  struct Case {
    const char* name;
    void (*act)();
    const char* warning;
  };
  const Case cases[] = {
      {"point near the end of int",
       [] { point(2147483000, 2147483000, 2000, 2000, 1); }, "Warning 101"},
      {"point near the start of int",
       [] { point(-2147483000, 100, 2147483000, 20, 1); }, "Warning 101"},
      {"barwth NaN", [] { barwth(kNaN); }, "Warning   2"},
      {"barwth infinite", [] { barwth(kInf); }, "Warning   2"},
      {"graf NaN", [] { graf(0, kNaN, 0, 1, 0, 10, 0, 1); }, "Warning   2"},
      {"graf infinite step", [] { graf(0, 10, 0, kInf, 0, 10, 0, 1); }, "Warning   2"},
      {"tvlang NaN", [] { tvlang(kNaN); }, "Warning   2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStdout();
    metafl("pdf");
    velini();
    c.act();
    EXPECT_EQ(current_level(), 1);
    velfin();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(occurrences(out, c.warning), 1) << out;
  }
}

// Huge bar widths give bars limited to the bound, never wrapped integers.
TEST_F(BadNumbersTest, HugeBarWidthsStayWithinTheBound) {
  testing::internal::CaptureStdout();
  metafl("pdf");
  velini();
  graf(0, 10, 0, 1, 0, 10, 0, 1);
  barwth(-3.0e38f);
  const float x[2] = {2, 4}, y1[2] = {0, 0}, y2[2] = {5, 6};
  bars(x, y1, y2, 2);
  barwth(1.0e30f);
  bars(x, y1, y2, 2);
  end_axis_system();
  velfin();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(occurrences(out, "<<<< Warning"), 0) << out;
  EXPECT_EQ(read_file("veltra.pdf").find("nan"), std::string::npos);
}

// An own image file of the older format whose background value is no
// pixel value is refused as a wrong format.
TEST_F(BadNumbersTest, OldImageHeaderWithAnImpossibleBackgroundIsRefused) {
  testing::internal::CaptureStdout();
  metafl("virt");
  velini();
  imgini();
  std::string header = "!Bitmap VELTRA VIRT ";
  char numbers[61];
  std::snprintf(numbers, sizeof numbers, "%5d%5d%5d%5d%5d%5d%5d%5d%20s", 4, 2, 8, 4, 8, 32, 0,
                0, "9223372036854775807");
  header += numbers;
  header.resize(80, ' ');
  std::ofstream("crafted.img", std::ios::binary) << header << std::string(8, '\x05');
  wimage("crafted.img");
  imgfin();
  velfin();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(occurrences(out, "Warning  56"), 1) << out;
}

}  // namespace
}  // namespace veltra::test
