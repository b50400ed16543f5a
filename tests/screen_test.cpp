// The screen devices without a display (the headless backend): where
// their windows go, what their backing bitmap holds, and that it holds
// the same pixels as a raster device's page of the same size; the window
// fonts, the screen's image files and the erase after a screen-mode
// change.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "draw/device.h"
#include "draw/pen.h"
#include "drivers/raster.h"
#include "drivers/screen.h"
#include "fixture.h"
#include "screen_page.h"
#include "text/text.h"
#include "text/text_state.h"

namespace veltra::test {
namespace {

class ScreenTest : public VeltraTest {
 protected:
  void start(const char* device, const char* page = "da4l") {
    metafl(device);
    setpag(page);
    stdout_of([] { velini(); });
  }
  static int pixels_set() {
    const RasterSurface& s = surf();
    int n = 0;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) n += *const_cast<RasterSurface&>(s).at(x, y) != 0;
    return n;
  }
  static std::vector<unsigned char> bitmap() {
    const RasterSurface& s = surf();
    std::vector<unsigned char> out;
    for (int y = 0; y < s.height; ++y) out.insert(out.end(), s.row(y), s.row(y) + s.width);
    return out;
  }
};

TEST(WindowGeometry, ByDeviceCodeAndPage) {
  const platform::ScreenSurvey screen = {1280, 1024, 24, 20, 4, 4};
  struct Case {
    int code, page_width, page_height;
    WindowGeometry expected;
  } cases[] = {
      {75, 2969, 2099, {423, 417, 853, 603}},   // XWIN: two thirds wide, lower right
      {76, 2969, 2099, {423, 23, 853, 603}},    // upper right
      {77, 2969, 2099, {4, 23, 853, 603}},      // upper left
      {78, 2969, 2099, {4, 417, 853, 603}},     // lower left
      {79, 2969, 2099, {213, 220, 853, 603}},   // XWI5: centred
      {80, 2969, 2099, {4, 121, 1272, 899}},    // CONS: the whole width
      {75, 2099, 2969, {794, 338, 482, 682}},   // portrait: two thirds high
      {80, 2099, 2969, {571, 23, 705, 997}},    // portrait CONS: the whole height
  };
  for (const Case& c : cases) {
    const WindowGeometry g = window_geometry(c.code, c.page_width, c.page_height, screen);
    EXPECT_EQ(g.x, c.expected.x) << c.code;
    EXPECT_EQ(g.y, c.expected.y) << c.code;
    EXPECT_EQ(g.width, c.expected.width) << c.code;
    EXPECT_EQ(g.height, c.expected.height) << c.code;
  }
  // A window larger than the display still starts inside its frame.
  const WindowGeometry big = window_geometry(80, 2969, 2099, {100, 50, 24, 20, 4, 4});
  EXPECT_EQ(big.x, 4);
  EXPECT_EQ(big.y, 23);
  EXPECT_EQ(window_slot(75), 0);
  EXPECT_EQ(window_slot(78), 3);
  EXPECT_EQ(window_slot(80), 0);
}

TEST_F(ScreenTest, BitmapHasTheWindowsSizeAndScale) {
  start("xwin");
  EXPECT_EQ(surf().width, 853);
  EXPECT_EQ(surf().height, 603);
  EXPECT_FLOAT_EQ(device_scale(), 602.0f / 2099.0f);
}

TEST_F(ScreenTest, LoneMoveSetsNoPixelAndADrawToItselfSetsOne) {
  start("xwin");
  setclr(200);
  plot_move(1000, 1000);
  pen_flush();
  EXPECT_EQ(pixels_set(), 0);
  plot_move(1000, 1000);
  plot_draw(1000, 1000);
  pen_flush();
  EXPECT_EQ(pixels_set(), 1);
  float dx, dy;
  to_device(1000, 1000, &dx, &dy);
  EXPECT_EQ(*surf().at(int(dx), int(dy)), 200);
}

TEST_F(ScreenTest, EraseLeavesColourZeroAndPixelsReadBack) {
  start("cons");
  draw_screen_test_page();
  ASSERT_GT(pixels_set(), 0);
  erase();
  EXPECT_EQ(pixels_set(), 0);
  imgini();
  const int written[][3] = {{0, 0, 7}, {10, 20, 255}, {1271, 898, 130}};
  for (const auto& w : written) wpixel(w[0], w[1], w[2]);
  for (const auto& w : written) {
    int colour = -1;
    rpixel(w[0], w[1], &colour);
    EXPECT_EQ(colour, w[2]);
  }
  imgfin();
}

// A screen page and a raster page of the same size are the same pixels.
TEST_F(ScreenTest, PageEqualsTheRasterDevicesPage) {
  start("xwin");
  draw_screen_test_page();
  pen_flush();
  const std::vector<unsigned char> screen = bitmap();
  stdout_of([] { velfin(); });
  imgsiz(853, 603);
  start("virt");
  draw_screen_test_page();
  pen_flush();
  const std::vector<unsigned char> raster = bitmap();
  ASSERT_EQ(raster.size(), screen.size());
  size_t first = 0;
  while (first < raster.size() && raster[first] == screen[first]) ++first;
  EXPECT_EQ(first, raster.size()) << "first difference at x " << first % 853 << ", y "
                                  << first / 853 << ": " << int(raster[first]) << " and "
                                  << int(screen[first]);
  EXPECT_GT(pixels_set(), 1000);
}

TEST_F(ScreenTest, WindowFontWidthsAndCharactersInTheCurrentColour) {
  start("xwin");
  const std::string out = stdout_of([] { winfnt("Arial"); });
  EXPECT_EQ(out, "");
  ASSERT_EQ(text_state().hardware_kind, 2);
  const std::int16_t* w = text_state().hardware_widths;
  // Sans-serif proportions: "W" wider than "n" wider than "i"; the blank
  // and the digits have widths; accented letters are their base's width.
  EXPECT_GT(w['W' - 32], w['n' - 32]);
  EXPECT_GT(w['n' - 32], w['i' - 32]);
  EXPECT_EQ(w['0' - 32], w['8' - 32]);
  EXPECT_GT(w[0], 0);
  EXPECT_EQ(w[127 - 32], w['A' - 32]);  // Ä
  // The widths grow with the height, which makes a new font.
  const int small_n = w['n' - 32];
  height(72);
  EXPECT_GT(text_state().hardware_widths['n' - 32], small_n * 3 / 2);
  setclr(77);
  messag("Wide text", 200, 200);
  pen_flush();
  const RasterSurface& s = surf();
  int set = 0, other = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const unsigned char v = *const_cast<RasterSurface&>(s).at(x, y);
      set += v == 77;
      other += v != 0 && v != 77;
    }
  EXPECT_GT(set, 100);
  EXPECT_EQ(other, 0);
  // A text's length is the sum of the window font's widths.
  EXPECT_GT(nlmess("WWWW"), nlmess("iiii") * 2);
}

TEST_F(ScreenTest, WindowFontsOnlyWhereTheyExist) {
  start("png");
  const std::string out = stdout_of([] { winfnt("Arial"); });
  EXPECT_NE(out.find("Warning 101: Window fonts cannot be used in winfnt"), std::string::npos)
      << out;
  EXPECT_EQ(text_state().hardware_kind, 0);
}

TEST_F(ScreenTest, ScreenImageFileRoundTrip) {
  start("xwin");
  draw_screen_test_page();
  pen_flush();
  const std::vector<unsigned char> page = bitmap();
  stdout_of([] { rimage("page.img"); });
  const std::string file = read_file("page.img");
  ASSERT_EQ(file.size(), 80u + 853u * 4 * 603);
  EXPECT_EQ(file.substr(0, 80),
            "!Bitmap VELTRA WIN    853   603    32  3412    32    32     0     0    10       ");
  erase();
  EXPECT_EQ(pixels_set(), 0);
  wimage("page.img");
  // The colours come back as the lowest index of each colour.
  const std::vector<unsigned char> back = bitmap();
  ASSERT_EQ(back.size(), page.size());
  const Palette p{colour_state().table, &colour_state().table_number};
  int differ = 0;
  for (size_t i = 0; i < back.size(); ++i) differ += p[back[i]] != p[page[i]];
  EXPECT_EQ(differ, 0);
  // A file of a deeper display is refused.
  std::string deep = file.substr(0, 80);
  deep.replace(34, 5, "   64");
  std::ofstream("deep.img", std::ios::binary) << deep << std::string(100, '\0');
  const std::string out = stdout_of([] { wimage("deep.img"); });
  EXPECT_NE(out.find("Warning  40: File format and output device are incompatible"),
            std::string::npos)
      << out;
}

// A driver that records erase, on a display of true colour.
class EraseRecorder final : public Driver {
 public:
  explicit EraseRecorder(int* erases) : erases_(erases) {}
  void open(DriverContext& ctx) override {
    Driver::open(ctx);
    ctx.display_depth = 24;
  }
  void erase() override { ++*erases_; }

 private:
  int* erases_;
};

TEST_F(ScreenTest, ARunWithAnotherScreenModeErasesItsWindow) {
  int erases = 0;
  active_device().factory = [&erases](const DeviceRow&) {
    return std::make_unique<EraseRecorder>(&erases);
  };
  metafl("xwin");
  for (int mode : {0, 0, 2, 0}) {
    screen_mode_state().requested = mode;
    stdout_of([] { velini(); });
    stdout_of([] { velfin(); });
  }
  EXPECT_EQ(erases, 2);  // the third and fourth runs; the change lasts
  // After a run that called light, the shading owns the background: the
  // later runs keep their windows.
  stdout_of([] {
    velini();
    light("on");
  });
  stdout_of([] { velfin(); });
  EXPECT_EQ(erases, 3);
  for (int run = 0; run < 2; ++run) {
    stdout_of([] { velini(); });
    stdout_of([] { velfin(); });
  }
  EXPECT_EQ(erases, 3);
}

}  // namespace
}  // namespace veltra::test

namespace veltra::test {
namespace {

struct WmfRecord {
  int function;
  std::string parameters;
};

// The records after the 22-byte placeable header and the 18-byte
// standard header of a Windows metafile.
std::vector<WmfRecord> wmf_records(const std::string& file) {
  std::vector<WmfRecord> records;
  for (size_t at = 22 + 18; at + 6 <= file.size();) {
    auto byte = [&](size_t i) { return unsigned((unsigned char)file[i]); };
    const size_t words = byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | byte(at + 3) << 24;
    if (words < 3 || at + words * 2 > file.size()) break;
    records.push_back({int(byte(at + 4) | byte(at + 5) << 8), file.substr(at + 6, words * 2 - 6)});
    at += words * 2;
  }
  return records;
}

// The metafile records the window font under the face a reader knows,
// draws the text transparently character by character, and deletes a
// font only after the next one is selected.
TEST_F(ScreenTest, WindowFontTextOnTheWindowsMetafile) {
  metafl("wmf");
  setfil("text.wmf");
  stdout_of([] { velini(); });
  EXPECT_EQ(stdout_of([] { winfnt("Arial Bold"); }), "");
  messag("Abc", 300, 300);
  height(60);
  messag("Zu", 300, 600);
  stdout_of([] { velfin(); });
  const std::vector<WmfRecord> records = wmf_records(read_file("text.wmf"));
  std::vector<std::string> faces, texts;
  std::vector<int> weights;
  int transparent = 0, deletes_after_second_font = 0, fonts = 0;
  for (const WmfRecord& r : records) {
    if (r.function == 0x02FB) {
      ++fonts;
      weights.push_back((unsigned char)r.parameters[8] | (unsigned char)r.parameters[9] << 8);
      faces.push_back(r.parameters.substr(18).c_str());
    } else if (r.function == 0x0102) {
      transparent += r.parameters[0] == 1;
    } else if (r.function == 0x0521) {
      texts.push_back(r.parameters.substr(2, 1));
    } else if (r.function == 0x01F0 && fonts == 2) {
      ++deletes_after_second_font;
    }
  }
  EXPECT_EQ(faces, (std::vector<std::string>{"Arial", "Arial"}));
  EXPECT_EQ(weights, (std::vector<int>{700, 700}));
  EXPECT_EQ(transparent, 2);
  EXPECT_EQ(texts, (std::vector<std::string>{"A", "b", "c", "Z", "u"}));
  EXPECT_GE(deletes_after_second_font, 1);
}

}  // namespace
}  // namespace veltra::test
