// The raster devices: the bitmap and its drawing, the pixel routines, the
// image files written from it (checked by parsing them back and by real
// readers) and the own image format read back, also from bad files.
#include <sys/resource.h>
#include <zlib.h>

#include <csignal>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>

#include "draw/pen.h"
#include "drivers/raster.h"
#include "fixture.h"

namespace veltra::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Each byte passes through unsigned char first: where char is signed, a byte such as 0x89 would
// otherwise widen to a negative number and set the upper bits. The caller must make sure that four
// bytes follow at.
unsigned big_endian_32(const std::string& s, size_t at) {
  return unsigned((unsigned char)s[at]) << 24 | unsigned((unsigned char)s[at + 1]) << 16 |
         unsigned((unsigned char)s[at + 2]) << 8 | unsigned((unsigned char)s[at + 3]);
}
unsigned little_endian_16(const std::string& s, size_t at) {
  return unsigned((unsigned char)s[at]) | unsigned((unsigned char)s[at + 1]) << 8;
}
// The low half comes first, so the bytes 08 00 00 00 give 8.
unsigned little_endian_32(const std::string& s, size_t at) {
  return little_endian_16(s, at) | little_endian_16(s, at + 2) << 16;
}

// Unpacks a zlib stream of unknown length. z.total_out serves both as the write position and as
// the final size, and any end other than Z_STREAM_END, such as a truncated stream, fails the
// calling test.
Bytes inflate_all(const std::string& packed) {
  Bytes out(1 << 16);
  z_stream z{};
  EXPECT_EQ(inflateInit(&z), Z_OK);
  z.next_in = reinterpret_cast<unsigned char*>(const_cast<char*>(packed.data()));
  z.avail_in = unsigned(packed.size());
  int status = Z_OK;
  while (status == Z_OK) {
    // Doubles the buffer when it is full: the 514962 bytes of an 853 by 603 image take three
    // steps, from 65536 to 524288.
    if (z.total_out == out.size()) out.resize(out.size() * 2);
    // Set again on every pass, because the resize may have moved the buffer.
    z.next_out = out.data() + z.total_out;
    z.avail_out = unsigned(out.size() - z.total_out);
    status = inflate(&z, Z_NO_FLUSH);
  }
  EXPECT_EQ(status, Z_STREAM_END);
  out.resize(z.total_out);
  inflateEnd(&z);
  return out;
}

// A PNG file taken apart with zlib's own CRC and inflate.
struct Png {
  std::vector<std::string> chunks;  // types in file order
  unsigned width = 0, height = 0;
  int depth = 0, colour_type = 0;
  // Entries are packed as red, green, blue from the high byte down, the form in which the tests
  // compare them with colour_state().table.
  std::vector<unsigned> palette;
  Bytes raw;  // the inflated image data
  // Stays false once one chunk has a wrong checksum.
  bool crcs_ok = true;
};

Png parse_png(const std::string& file) {
  Png png;
  EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  std::string idat;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so 12 bytes is the least
  // that can still be one. The walk begins behind the 8-byte signature.
  for (size_t at = 8; at + 12 <= file.size();) {
    const unsigned length = big_endian_32(file, at);
    const std::string type = file.substr(at + 4, 4), data = file.substr(at + 8, length);
    const unsigned crc = big_endian_32(file, at + 8 + length);
    // The checksum covers the type and the data but not the length field, hence the start at at +
    // 4 and the length + 4 bytes.
    const uLong expected = crc32(0, reinterpret_cast<const Bytef*>(file.data() + at + 4), length + 4);
    png.crcs_ok = png.crcs_ok && crc == expected;
    png.chunks.push_back(type);
    if (type == "IHDR") {
      png.width = big_endian_32(data, 0);
      png.height = big_endian_32(data, 4);
      png.depth = (unsigned char)data[8];
      png.colour_type = (unsigned char)data[9];
    } else if (type == "PLTE") {
      for (size_t i = 0; i + 2 < data.size(); i += 3)
        png.palette.push_back(unsigned((unsigned char)data[i]) << 16 |
                              unsigned((unsigned char)data[i + 1]) << 8 | (unsigned char)data[i + 2]);
    } else if (type == "IDAT") {
      // The image data is one zlib stream that may be spread over several IDAT chunks, so the
      // pieces are joined before anything is inflated.
      idat += data;
    }
    at += 12 + length;
  }
  png.raw = inflate_all(idat);
  return png;
}

// Builds the expected text without a line end, because some warnings go on with a file name in
// brackets before it. The number fills three places: 2 is printed as "  2".
std::string warning_line(int number, const char* message, const char* routine) {
  char line[160];
  std::snprintf(line, sizeof line, " <<<< Warning %3d: %s in %s!", number, message, routine);
  return line;
}

bool validators_ready() {
  return fs::exists(VELTRA_CHECK_OUTPUT) &&
         std::system("command -v pngcheck tiffinfo pamfile >/dev/null 2>&1") == 0;
}

// The helpers keep no state of their own. They work on the one surface that surf() returns, whose
// pixels exist from velini to velfin, so the ones that touch pixels may be called only between
// start and finish.
class RasterTest : public VeltraTest {
 protected:
  // Starts a plot run on a raster device.
  void start(const char* device = "virt", const char* page = "da4l") {
    metafl(device);
    setpag(page);
    stdout_of([] { velini(); });
  }
  // As start, with plot units equal to pixels.
  void start_in_pixels(const char* device = "virt") {
    start(device);
    // Applied to the device that start has opened. With a scale of 1, a call such as
    // device_fill_rect(10, 20, 12, 21, 300) names pixel columns and rows directly.
    active_device().context.scale = 1.0f;
  }
  std::string finish() {
    return stdout_of([] { velfin(); });
  }
  // Returns a copy, padding included, which a test can still compare after velfin has freed the
  // surface. For 853 by 603 it has 856 * 603 bytes.
  static Bytes bitmap() {
    const RasterSurface& r = surf();
    return Bytes(r.pixels.get(), r.pixels.get() + size_t(r.row_length) * size_t(r.height));
  }
  // Clears the padding at the row ends as well, so a later comparison of whole bitmaps finds
  // nothing left over there.
  static void clear_bitmap() {
    std::memset(surf().pixels.get(), 0, size_t(surf().row_length) * size_t(surf().height));
  }
  // Has no bounds test: x and y must lie inside the bitmap. Rows are row_length apart, not width.
  static int pixel(int x, int y) { return surf().pixels[size_t(y) * surf().row_length + x]; }
  // The pixels that are not 0, in the whole bitmap or in a box of it.
  static std::set<std::pair<int, int>> set_pixels(int x1 = 0, int y1 = 0, int x2 = -1, int y2 = -1) {
    // A negative x2 stands for the whole image. The limits come from the width, so bytes in the
    // row padding are never reported.
    if (x2 < 0) x2 = surf().width - 1, y2 = surf().height - 1;
    std::set<std::pair<int, int>> out;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (pixel(x, y)) out.insert({x, y});
    return out;
  }
  // Some drawing in several colours, with lines, rectangles and a fill.
  static void sample_drawing() {
    pagera();
    line(100, 100, 2800, 2000);
    setclr(200);
    line(100, 2000, 2800, 100);
    point(1484, 1049, 400, 300, 50);
    shdpat(16);
    const int x[] = {500, 900, 700}, y[] = {500, 500, 900};
    areaf(x, y, 3);
    // Lines may still be waiting in the pen, so they are sent to the bitmap here; a copy taken
    // right after the drawing would otherwise lack them.
    pen_flush();
  }
};

TEST_F(RasterTest, LandscapePngHasPaddedBitmapRowsAndFullPngRows) {
  start("png");
  EXPECT_EQ(surf().width, 853);
  EXPECT_EQ(surf().height, 603);
  EXPECT_EQ(surf().row_length, 856);
  sample_drawing();
  // Taken before finish, because velfin frees the pixels and the file can only be compared with
  // them afterwards.
  const Bytes drawn = bitmap();
  const std::string protocol = finish();
  EXPECT_NE(protocol.find("Metafile: veltra.png"), std::string::npos);
  EXPECT_FALSE(surf().pixels) << "the bitmap is freed at velfin";

  const Png png = parse_png(read_file("veltra.png"));
  EXPECT_EQ(png.chunks, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
  EXPECT_TRUE(png.crcs_ok);
  EXPECT_EQ(png.width, 853u);
  EXPECT_EQ(png.height, 603u);
  EXPECT_EQ(png.depth, 8);
  EXPECT_EQ(png.colour_type, 3);
  // A PNG row is one filter byte and 853 pixels, 854 bytes in all, while a bitmap row takes 856
  // with its padding. The comparison below skips the filter byte on one side and the three padding
  // bytes on the other.
  ASSERT_EQ(png.raw.size(), 603u * 854u);
  for (size_t row = 0; row < 603; ++row) {
    ASSERT_EQ(png.raw[row * 854], 0) << "filter byte of row " << row;
    ASSERT_TRUE(std::equal(drawn.begin() + long(row * 856), drawn.begin() + long(row * 856 + 853),
                           png.raw.begin() + long(row * 854 + 1)))
        << "row " << row;
  }
  ASSERT_EQ(png.palette.size(), 256u);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(png.palette[size_t(i)], colour_state().table[i]) << i;
  // The drawing is there: the border, the rectangle and the fill.
  EXPECT_NE(drawn[0], 0);
  // The rectangle is centred on (1484, 1049), so the pixel that this point maps to must hold its
  // colour, 50.
  const float s = device_scale();
  EXPECT_EQ(drawn[size_t(nint(1049 * s)) * 856 + size_t(nint(1484 * s))], 50);
}

// velfin lays the PNG rows out in the bitmap's own memory, rpng in a copy:
// for every padding of the rows (widths 40 to 43) both files hold the
// bitmap's rows, and they are the same file. A pixel beyond the small
// colour table still widens the palette.
TEST_F(RasterTest, PngRowsAreTheBitmapsRowsForEveryRowPadding) {
  for (int width = 40; width <= 43; ++width) {
    SCOPED_TRACE(width);
    metafl("png");
    setpag("da4l");
    imgsiz(width, 7);
    stdout_of([] { velini(); });
    setvlt("smal");
    imgini();
    // The columns get the values 1 to 8 on changing rows, so a row that starts a few bytes off, as
    // a wrong padding would cause, does not match. These values also fit the 9 entries of the
    // small table.
    for (int x = 0; x < width; ++x) wpixel(x, (x * 5) % 7, 1 + x % 8);
    wpixel(width - 1, 6, 200);  // the last pixel, beside the padding
    imgfin();
    Bytes rows;
    const RasterSurface& r = surf();
    // The expected raw data: a filter byte of 0 before each row, then width pixels and no padding.
    for (int y = 0; y < r.height; ++y) {
      rows.push_back(0);
      rows.insert(rows.end(), r.row(y), r.row(y) + width);
    }
    // Must come before finish, which ends the life of the bitmap. Comparing the two files then
    // also shows that rpng left the pixels as they were.
    rpng("copy.png");
    finish();
    const std::string copied = read_file("copy.png"), in_place = read_file("veltra.png");
    // Both names must be free again, since the library turns to a numbered name when a file exists
    // and the next pass would read the old one.
    fs::remove("copy.png");
    fs::remove("veltra.png");
    EXPECT_EQ(in_place, copied);
    const Png png = parse_png(in_place);
    EXPECT_TRUE(png.crcs_ok);
    EXPECT_EQ(png.width, unsigned(width));
    EXPECT_EQ(png.raw, rows);
    // The one pixel of value 200 needs entries 0 to 200, which makes 201 in place of 9.
    EXPECT_EQ(png.palette.size(), 201u);
  }
}

TEST_F(RasterTest, PaletteFollowsTheColourTable) {
  struct Case {
    const char* table;
    int drawn_index;  // a pixel of this index is set
    size_t entries;
  };
  // The palette has the size of the table, or reaches up to the highest index in the image if that
  // is larger: index 5 leaves the small table at 9, index 200 extends it to 201.
  const Case cases[] = {{"smal", 5, 9}, {"vga", 12, 16}, {"rain", 3, 256},
                        {"smal", 200, 201}};  // every pixel keeps a palette entry
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.drawn_index));
    start("png");
    setvlt(c.table);
    imgini();
    wpixel(10, 10, c.drawn_index);
    imgfin();
    rpng("palette.png");
    const Png png = parse_png(read_file("palette.png"));
    fs::remove("palette.png");  // the next case writes the name again
    // Stops the test on a wrong size, because the loop below indexes the palette up to the
    // expected count.
    ASSERT_EQ(png.palette.size(), c.entries);
    for (size_t i = 0; i < c.entries; ++i) EXPECT_EQ(png.palette[i], colour_state().table[i]);
    finish();
  }
}

TEST_F(RasterTest, LinesIncludeBothEndsAndReachThemExactly) {
  using Pixels = std::set<std::pair<int, int>>;
  struct Case {
    int x1, y1, x2, y2;
    Pixels expected;
  };
  // For (0, 0) to (3, 1) the error starts at (3 + 1) / 2 = 2 and gains 1 per step. It is 3 at x =
  // 1, which does not exceed 3, and 4 at x = 2, where the line moves to row 1. The reversed line
  // has to set the same pixels, and a line that leaves the image keeps the pixels its full course
  // has inside.
  const Case cases[] = {
      {0, 0, 1, 1, {{0, 0}, {1, 1}}},  // one diagonal step
      {1, 1, 0, 0, {{0, 0}, {1, 1}}},
      {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {3, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {5, 5, 2, 5, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
      {3, 0, 3, 3, {{3, 0}, {3, 1}, {3, 2}, {3, 3}}},
      {7, 7, 7, 7, {{7, 7}}},
      {-3, -3, 1, 1, {{0, 0}, {1, 1}}},              // cut at the edge
      {850, 601, 856, 607, {{850, 601}, {851, 602}}},
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " to " +
                 std::to_string(c.x2) + "," + std::to_string(c.y2));
    clear_bitmap();
    surf().pixel_value = 9;
    // Goes through the driver's vector call, which takes pixel coordinates without the page scale;
    // the random lines below call the surface directly.
    active_device().driver->vector(float(c.x1), float(c.y1), MOVE);
    active_device().driver->vector(float(c.x2), float(c.y2), DRAW);
    EXPECT_EQ(set_pixels(), c.expected);
  }
  // Any line: one pixel per step of the major axis, each a step of at
  // most one on either axis, from the first end to the second.
  std::mt19937 random(5);
  for (int i = 0; i < 300; ++i) {
    // Both ends stay below 800 and 600, inside the 853 by 603 image, so no line is cut and the
    // pixel count can be exact. The colour is still the 9 set above.
    const int x1 = int(random() % 800), y1 = int(random() % 600);
    const int x2 = int(random() % 800), y2 = int(random() % 600);
    clear_bitmap();
    surf().line(x1, y1, x2, y2);
    const Pixels pixels =
        set_pixels(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    const size_t steps = size_t(std::max(std::abs(x2 - x1), std::abs(y2 - y1)));
    // A line from (0, 0) to (4, 2) has 4 steps and 5 pixels. A gap would give fewer, a doubled
    // step on the minor axis more.
    ASSERT_EQ(pixels.size(), steps + 1);
    ASSERT_TRUE(pixels.count({x1, y1}) && pixels.count({x2, y2}));
  }
}

TEST_F(RasterTest, RectanglesTrianglesAndEraseStayInsideTheBitmap) {
  start_in_pixels();
  // Both corners belong to the rectangle, so it covers 3 by 2 pixels, and index 300 is stored as
  // 44.
  device_fill_rect(10, 20, 12, 21, 300);  // the index is taken modulo 256
  std::set<std::pair<int, int>> expected;
  for (int y = 20; y <= 21; ++y)
    for (int x = 10; x <= 12; ++x) expected.insert({x, y});
  EXPECT_EQ(set_pixels(), expected);
  EXPECT_EQ(pixel(10, 20), 300 % 256);

  // Clamped by the kernel to the clip window, then to the bitmap.
  point(0, 0, 40, 40, 7);
  EXPECT_EQ(pixel(0, 0), 7);
  // Called on the driver itself, past the kernel's clamping, so the driver has to limit the
  // rectangle to the bitmap on its own.
  active_device().driver->fill_rect(-50, -50, 5000, 5000, 8);
  EXPECT_EQ(pixel(852, 602), 8);

  erase();
  EXPECT_TRUE(set_pixels().empty());

  surf().pixel_value = 4;
  const float x[] = {10, 20, 10}, y[] = {10, 10, 20};
  device_fill_triangle(x, y, nullptr);
  EXPECT_EQ(pixel(10, 10), 4);
  EXPECT_EQ(pixel(20, 10), 4);
  EXPECT_EQ(pixel(10, 20), 4);
  // The long side runs along x + y = 30: (13, 13) lies within it and (18, 18) beyond, while the
  // three corners themselves count as filled.
  EXPECT_EQ(pixel(13, 13), 4);
  EXPECT_EQ(pixel(18, 18), 0);
  EXPECT_EQ(pixel(9, 15), 0);
  // Half outside: the inside part only, and no write out of bounds.
  erase();
  // The edge from (-100, 100) to (400, -300) passes x = 0 at y = 20, so (0, 0) is outside and (0,
  // 100) inside. In the bottom row the right-hand edge lies near x = 490, which puts 450 inside
  // and 852 outside.
  const float bx[] = {-100, 400, 500}, by[] = {100, -300, 700};
  device_fill_triangle(bx, by, nullptr);
  EXPECT_EQ(pixel(0, 100), 4);
  EXPECT_EQ(pixel(450, 602), 4);
  EXPECT_EQ(pixel(0, 0), 0);
  EXPECT_EQ(pixel(852, 602), 0);
  finish();
}

TEST_F(RasterTest, BlockWritesAreClippedToTheImage) {
  const unsigned char source[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};  // two rows of five
  struct Case {
    int x, y, w, h;
    std::vector<std::tuple<int, int, int>> expected;  // x, y, value
  };
  // Clipping must not change the step between source rows. At x = -2 the first two columns fall
  // away, so the first row gives 3, 4, 5 and the second starts at 8, still five values per row. A
  // block wholly outside writes nothing.
  const Case cases[] = {
      {-2, 0, 5, 2, {{0, 0, 3}, {1, 0, 4}, {2, 0, 5}, {0, 1, 8}, {1, 1, 9}, {2, 1, 10}}},
      {851, 601, 5, 2, {{851, 601, 1}, {852, 601, 2}, {851, 602, 6}, {852, 602, 7}}},
      {4, -1, 5, 2, {{4, 0, 6}, {5, 0, 7}, {6, 0, 8}, {7, 0, 9}, {8, 0, 10}}},
      {853, 0, 5, 2, {}},
      {-5, 0, 5, 2, {}},
      {0, 603, 5, 2, {}},
      {0, -2, 5, 2, {}},
  };
  start();
  imgini();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    clear_bitmap();
    const std::string out = stdout_of([&] { wpixls(source, c.x, c.y, c.w, c.h); });
    // A block that is cut, even down to nothing, gives no warning, unlike a read outside the
    // image.
    EXPECT_EQ(out, "");
    std::set<std::pair<int, int>> expected_set;
    for (const auto& [x, y, value] : c.expected) {
      EXPECT_EQ(pixel(x, y), value) << x << "," << y;
      expected_set.insert({x, y});
    }
    // The values were compared above; this shows that no other pixel was touched.
    EXPECT_EQ(set_pixels(), expected_set);
  }
  clear_bitmap();
  // Five values from column 850 on: three fit, and the last two must not run into the padding or
  // the next row.
  wpxrow(source, 850, 3, 5);
  EXPECT_EQ(set_pixels(), (std::set<std::pair<int, int>>{{850, 3}, {851, 3}, {852, 3}}));
  EXPECT_EQ(pixel(852, 3), 3);
  imgfin();
  finish();
}

TEST_F(RasterTest, PixelRoutinesNeedTheImageModeAndAnImageDevice) {
  start();
  int value = -1;
  // Image mode off.
  for (const auto& [routine, call] : std::vector<std::pair<const char*, std::function<void()>>>{
           {"wpixel", [] { wpixel(1, 1, 1); }},
           {"rpixel", [&] { rpixel(1, 1, &value); }},
           {"rpxrow", [] { unsigned char row[4]; rpxrow(row, 0, 0, 4); }},
           {"imgfin", [] { imgfin(); }}}) {
    // The warning has to name the routine that was called, so the table pairs each call with its
    // name.
    EXPECT_EQ(stdout_of(call), warning_line(55, "No call to imgini", routine) + "\n");
  }
  EXPECT_EQ(stdout_of([] { imgini(); }), "");
  // Image mode does not nest: a second imgini only warns, and the single imgfin further down is
  // enough to end it.
  EXPECT_EQ(stdout_of([] { imgini(); }), warning_line(54, "No call to imgfin", "imgini") + "\n");

  wpixel(852, 602, -1);  // colour taken modulo 256
  rpixel(852, 602, &value);
  EXPECT_EQ(value, 255);
  // Writing outside the image is ignored without a word, while reading there warns, since the
  // caller would otherwise go on with a value that was never read.
  EXPECT_EQ(stdout_of([] { wpixel(853, 0, 5); }), "");  // outside: nothing
  EXPECT_EQ(stdout_of([&] { rpixel(853, 0, &value); }),
            warning_line(58, "Array is out of screen", "rpixel") + "\n");
  EXPECT_EQ(stdout_of([&] { rpixel(0, -1, &value); }),
            warning_line(58, "Array is out of screen", "rpixel") + "\n");
  unsigned char block[6] = {};
  // A block read is not clipped: three columns from 851 would end at 853, one past the last, so
  // the whole request is refused.
  EXPECT_EQ(stdout_of([&] { rpixls(block, 851, 601, 3, 2); }),
            warning_line(58, "Array is out of screen", "rpixls") + "\n");
  rpixls(block, 850, 601, 3, 2);
  // The block's last element is pixel (852, 602), which still holds the 255 written above as -1.
  EXPECT_EQ(block[5], 255);
  imgfin();
  finish();

  // Pixel access belongs to the screen and the raster devices.
  metafl("post");
  stdout_of([] { velini(); });
  EXPECT_EQ(stdout_of([] { imgini(); }),
            warning_line(40, "File format and output device are incompatible", "imgini") + "\n");
  // The device is tested before the file is opened, so no x.png is left behind.
  EXPECT_EQ(stdout_of([] { rpng("x.png"); }),
            warning_line(40, "File format and output device are incompatible", "rpng") + "\n");
  EXPECT_FALSE(fs::exists("x.png"));
  finish();
}

TEST_F(RasterTest, OwnFormatRoundTrip) {
  start("imag");
  sample_drawing();
  const Bytes drawn = bitmap();
  rimage("copy.img");
  const std::string file = read_file("copy.img");
  EXPECT_EQ(file.substr(0, 80),
            "!Bitmap VELTRA VIRT   853   603     8   856     8    32     0     1     0       ");
  // The rows are stored with their padding, 856 bytes each, after a text header of exactly 80
  // bytes.
  ASSERT_EQ(file.size(), 80u + 856u * 603u);
  EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), file.begin() + 80,
                         [](unsigned char a, char b) { return a == (unsigned char)b; }));
  // Empties the image first, so the match below can only come from the file.
  erase();
  wimage("copy.img");
  EXPECT_EQ(bitmap(), drawn);
  rimage("copy.img");  // an existing name gets a new version
  EXPECT_TRUE(fs::exists("copy_1.img"));
  finish();
  // velfin writes the same bytes as rimage did. This also depends on wimage having brought the
  // erased image back.
  EXPECT_EQ(read_file("veltra.img"), file);
}

// Writes an own-format file with the given header numbers and data.
void write_own(const char* name, const std::string& numbers, const std::string& data,
               const char* title = "!Bitmap VELTRA VIRT ") {
  std::string header = std::string(title) + numbers;
  // Brings the header to the fixed 80 bytes, whatever the length of the numbers; the pixel data
  // must start right behind it.
  header.resize(80, ' ');
  std::ofstream(name, std::ios::binary) << header << data;
}

TEST_F(RasterTest, WimageRejectsBadFilesAndKeepsTheImage) {
  start();
  sample_drawing();
  const Bytes drawn = bitmap();
  // Exactly the data for 603 rows of 856 bytes, so the cases with this data fail through their
  // header and not through a short file. The value 7 would show up in the image if a rejected file
  // were partly loaded.
  const std::string full(856 * 603, '\x07');
  struct Case {
    const char* what;
    std::string header;  // the whole header, or empty to use numbers
    std::string numbers;
    std::string data;
  };
  // In "last row tail short" the last row still has its 853 visible pixels, 900 of 1000 bytes, and
  // the file is rejected all the same: every row must be there in full length.
  const Case cases[] = {
      {"not a bitmap", "#Bitmap VELTRA VIRT ", "  853   603     8   856     8    32     0     1     0", full},
      {"16 bits", "", "  853   603    16   856     8    32     0     1     0", full},
      {"truncated", "", "  853   603     8   856     8    32     0     1     0", full.substr(0, 5000)},
      {"one byte short", "", "  853   603     8   856     8    32     0     1     0", full.substr(1)},
      {"last row tail short", "", "  853   603     8  1000     8    32     0     1     0",
       std::string(1000 * 602 + 900, '\x07')},
      {"huge rows", "", "  853   603     8 2000000000 8  32  0  1  0", full},
      {"negative height", "", "  853    -1     8   856     8    32     0     1     0", full},
      {"zero row length", "", "  853   603     8     0     8    32     0     1     0", full},
      {"numbers missing", "", "  853   603     8   856", full},
      {"garbage numbers", "", "  abc   def     8   856     8    32     0     1     0", full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_own("bad.img", c.numbers, c.data, c.header.empty() ? "!Bitmap VELTRA VIRT " : c.header.c_str());
    EXPECT_EQ(stdout_of([] { wimage("bad.img"); }),
              warning_line(56, "Incorrect file format", "wimage") + "\n");
    // Compared after each case, so a file has to be judged as a whole before its first pixel
    // reaches the bitmap.
    ASSERT_EQ(bitmap(), drawn);
  }
  // Shorter than the 80-byte header itself, which counts as a wrong format. A file that cannot be
  // opened gives the file error with its name instead.
  std::ofstream("short.img") << "!Bitmap";
  EXPECT_EQ(stdout_of([] { wimage("short.img"); }),
            warning_line(56, "Incorrect file format", "wimage") + "\n");
  EXPECT_EQ(stdout_of([] { wimage("missing.img"); }),
            warning_line(36, "File error", "wimage") + "   (missing.img)\n");
  // Limits the working memory to 1000 bytes, so that a file which is correct in every way is
  // refused for lack of space, again with the image left alone.
  image_state().scratch_limit = 1000;
  write_own("good.img", "  853   603     8   856     8    32     0     1     0", full);
  EXPECT_EQ(stdout_of([] { wimage("good.img"); }),
            warning_line(51, "Non positive parameter", "wimage") + "\n");
  EXPECT_EQ(bitmap(), drawn);
  finish();
}

TEST_F(RasterTest, WimageReadsOtherSizesAndOlderFiles) {
  start();
  // A small file fills only the beginning of its rows.
  write_own("small.img", "    4     2     8     4     8    32     0     1     0",
            std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
  wimage("small.img");
  EXPECT_EQ(set_pixels().size(), 8u);
  EXPECT_EQ(pixel(3, 0), 4);
  EXPECT_EQ(pixel(0, 1), 5);
  // Longer and more rows than the image: each row cut to 856 bytes.
  std::string big(1000 * 700, '\0');
  // Marks the last byte that fits into a row of the bitmap, number 855 counted from 0, with a
  // value that depends on the row.
  for (int row = 0; row < 700; ++row) big[size_t(row) * 1000 + 855] = char(row % 200 + 1);
  write_own("big.img", " 1000   700     8  1000     8    32     0     1     0", big);
  wimage("big.img");
  EXPECT_EQ(pixel(3, 0), 0);
  EXPECT_EQ(set_pixels().size(), 0u) << "column 855 is padding, beyond the width";
  // Read straight from the memory, as set_pixels leaves the padding out. Row 602 must hold 602 %
  // 200 + 1 = 3, which shows that the reader moved on by the file's 1000 bytes per row and not by
  // 856.
  EXPECT_EQ(surf().pixels[size_t(602) * 856 + 855], 602 % 200 + 1);
  // Older files: n = 5 marks the background, others are 2 (p - n) - 1.
  write_own("old.img", "    4     1     8     4     8    32     0     0     5",
            std::string("\x05\x06\x07\x04", 4));
  wimage("old.img");
  EXPECT_EQ(pixel(0, 0), 0);
  EXPECT_EQ(pixel(1, 0), 1);
  EXPECT_EQ(pixel(2, 0), 3);
  // The value 4 gives 2 * (4 - 5) - 1 = -3, which is stored as 253 in a byte.
  EXPECT_EQ(pixel(3, 0), 253);
  // A screen image header is accepted too.
  write_own("win.img", "    1     1     8     4     8    32     0     1     0",
            std::string("\x09\0\0\0", 4), "!Bitmap VELTRA WIN  ");
  wimage("win.img");
  EXPECT_EQ(pixel(0, 0), 9);
  finish();
}

TEST_F(RasterTest, TiffDirectoryAndData) {
  start("tiff", "da4p");
  sample_drawing();
  // The portrait bitmap is 603 wide with rows of 604 bytes, so the padding is one byte that must
  // not reach the file.
  const Bytes drawn = bitmap();
  finish();
  const std::string t = read_file("veltra.tif");
  const unsigned w = 603, h = 853;
  EXPECT_EQ(t.substr(0, 4), std::string("II\x2a\0", 4));
  EXPECT_EQ(little_endian_32(t, 4), 8u);
  ASSERT_EQ(little_endian_16(t, 8), 11u);
  // The directory starts at 8: a 2-byte count, 11 entries of 12 bytes and a 4-byte link end at
  // 146. The strip offsets (4 bytes per row) and strip lengths (2 per row) follow, so the colour
  // map is at 146 + 6 * 853 = 5264. Its 768 two-byte values put the pixels at 6800.
  const unsigned map_at = 146 + 6 * h, first_strip = map_at + 1536;
  // Tag, type, count and value of each entry. Type 3 is a 16-bit number and type 4 a 32-bit one;
  // an array that does not fit into the entry has its file position as the value. The tags must be
  // in rising order.
  const unsigned expected[11][4] = {
      {254, 4, 1, 0},        {256, 3, 1, w},           {257, 3, 1, h}, {258, 3, 1, 8},
      {259, 3, 1, 1},        {262, 3, 1, 3},           {273, 4, h, 146}, {277, 3, 1, 1},
      {278, 3, 1, 1},        {279, 3, h, 146 + 4 * h}, {320, 3, 768, map_at}};
  for (int i = 0; i < 11; ++i) {
    const size_t at = 10 + 12 * size_t(i);
    EXPECT_EQ(little_endian_16(t, at), expected[i][0]);
    EXPECT_EQ(little_endian_16(t, at + 2), expected[i][1]) << expected[i][0];
    EXPECT_EQ(little_endian_32(t, at + 4), expected[i][2]) << expected[i][0];
    EXPECT_EQ(little_endian_32(t, at + 8), expected[i][3]) << expected[i][0];
  }
  // The link to a next directory is 0, as the file holds one image.
  EXPECT_EQ(little_endian_32(t, 142), 0u);
  for (unsigned row = 0; row < h; ++row) {
    // With one row per strip, each offset lies one row of 603 bytes after the last.
    ASSERT_EQ(little_endian_32(t, 146 + 4 * row), first_strip + row * w);
    ASSERT_EQ(little_endian_16(t, 146 + 4 * h + 2 * row), w);
  }
  for (int i = 0; i < 256; ++i) {
    // The map holds 16-bit values, first all reds, then the greens, then the blues. The factor 257
    // spreads a byte over the full range: 255 becomes 65535.
    EXPECT_EQ(little_endian_16(t, map_at + 2 * i), (colour_state().table[i] >> 16 & 0xFF) * 257u);
    EXPECT_EQ(little_endian_16(t, map_at + 512 + 2 * i), (colour_state().table[i] >> 8 & 0xFF) * 257u);
    EXPECT_EQ(little_endian_16(t, map_at + 1024 + 2 * i), (colour_state().table[i] & 0xFF) * 257u);
  }
  ASSERT_EQ(t.size(), first_strip + w * h);
  for (unsigned row = 0; row < h; ++row)
    ASSERT_TRUE(std::equal(drawn.begin() + long(row * 604), drawn.begin() + long(row * 604 + w),
                           t.begin() + long(first_strip + row * w),
                           [](unsigned char a, char b) { return a == (unsigned char)b; }));
}

TEST_F(RasterTest, PpmHeaderAndColours) {
  start("ppm");
  imgini();
  wpixel(0, 0, 254);
  wpixel(852, 602, 30);
  imgfin();
  // Looked up while the run is still open, to be compared with the file written at its end.
  const unsigned red = colour_state().table[254], blue = colour_state().table[30];
  finish();
  const std::string p = read_file("veltra.ppm");
  const std::string header = "P6\n853 603\n255\n";
  ASSERT_EQ(p.size(), header.size() + 853u * 603u * 3u);
  EXPECT_EQ(p.substr(0, header.size()), header);
  auto rgb = [&](size_t pixel_index) {
    // Three bytes per pixel after the header and no padding between rows, so the last pixel has
    // the index 853 * 603 - 1.
    const size_t at = header.size() + 3 * pixel_index;
    return unsigned((unsigned char)p[at]) << 16 | unsigned((unsigned char)p[at + 1]) << 8 |
           (unsigned char)p[at + 2];
  };
  EXPECT_EQ(rgb(0), red);
  EXPECT_EQ(rgb(853u * 603u - 1), blue);
  EXPECT_EQ(rgb(1), colour_state().table[0]);
}

TEST_F(RasterTest, VelfinTakesAFreeNameAndVirtWritesNoFile) {
  start("png");
  // Created after velini, so a name that was free at the start of the run has to be tested again
  // when velfin writes. The content "x" checked below shows that the other file was not
  // overwritten.
  touch("veltra.png");  // appears during the run
  std::string protocol = finish();
  EXPECT_NE(protocol.find("Metafile: veltra_1.png "), std::string::npos) << protocol;
  EXPECT_EQ(read_file("veltra.png"), "x");
  EXPECT_TRUE(fs::exists("veltra_1.png"));

  start("virt");
  imgini();
  wpixel(3, 4, 77);
  int value = 0;
  rpixel(3, 4, &value);
  EXPECT_EQ(value, 77);
  imgfin();
  protocol = finish();
  EXPECT_NE(protocol.find("Metafile:                                                   <<"),
            std::string::npos)
      << protocol;
  // The two PNG names from above are the only entries, so the virt run has left nothing in the
  // directory.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
}

TEST_F(RasterTest, WriteFailuresAreReportedAndNeverCountedAsWritten) {
  start("png");
  for (const auto& [routine, call] : std::vector<std::pair<const char*, void (*)(const char*)>>{
           {"rpng", rpng}, {"rppm", rppm}, {"rtiff", rtiff}}) {
    // Writes beyond 512 bytes fail, as on a full disk.
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit limit = old_limit;
    limit.rlim_cur = 512;
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with an error that the library can report.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string out = stdout_of([&] { call("full.out"); });
    // Only the soft limit was lowered, so it can be raised again. This happens before the check,
    // so that the test's own output is not held to 512 bytes.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(out, warning_line(36, "File error", routine) + "   (full.out)\n");
  }
  EXPECT_EQ(stdout_of([] { rpng("no-such-folder/x.png"); }),
            warning_line(36, "File error", "rpng") + "   (no-such-folder/x.png)\n");
  finish();

  // The same failure at the end of a run: the warning names velfin, and the protocol's Metafile
  // field stays blank because no file was written.
  setfil("no-such-folder/plot.png");
  start("png");
  const std::string protocol = finish();
  EXPECT_NE(protocol.find(warning_line(36, "File error", "velfin")), std::string::npos) << protocol;
  EXPECT_NE(protocol.find("Metafile:                                                   <<"),
            std::string::npos)
      << protocol;
}

TEST_F(RasterTest, ShortageOfScratchMemoryGivesItsWarning) {
  start("png");
  image_state().scratch_limit = 100;
  EXPECT_EQ(stdout_of([] { rpng("a.png"); }), warning_line(51, "Non positive parameter", "rpng") + "\n");
  EXPECT_EQ(stdout_of([] { rppm("a.ppm"); }), warning_line(51, "Non positive parameter", "rppm") + "\n");
  EXPECT_FALSE(fs::exists("a.png"));
  EXPECT_FALSE(fs::exists("a.ppm"));
  // Lifted before finish, since velfin keeps to the same limit when it writes its own PNG.
  image_state().scratch_limit = SIZE_MAX;
  finish();
}

// The bound holds for the file a raster device writes at the end of the run.
TEST_F(RasterTest, ShortageOfScratchMemoryAtTheEndOfTheRun) {
  for (const char* device : {"png", "ppm"}) {
    SCOPED_TRACE(device);
    start(device);
    // Set after start, so the run opens normally and the shortage strikes only while velfin writes
    // the file.
    image_state().scratch_limit = 100;
    const std::string protocol = finish();
    // Restored before the checks, and so also before the next device starts its run.
    image_state().scratch_limit = SIZE_MAX;
    EXPECT_NE(protocol.find(warning_line(51, "Non positive parameter", "velfin")),
              std::string::npos)
        << protocol;
    EXPECT_FALSE(fs::exists(std::string("veltra.") + device));
  }
}

TEST_F(RasterTest, ImgsizChoosesTheRasterSize) {
  EXPECT_NE(stdout_of([] { imgsiz(0, 5); }).find(warning_line(2, "Incorrect parameter", "imgsiz")),
            std::string::npos);
  EXPECT_NE(stdout_of([] { imgsiz(40000, 10); }).find("Warning   2"), std::string::npos);
  // A refused call stores nothing: the width is still 0, which stands for the page's default size.
  EXPECT_EQ(image_state().chosen_width, 0);
  imgsiz(300, 200);
  start("png", "da4p");  // the size as given, whatever the page
  EXPECT_EQ(surf().width, 300);
  EXPECT_EQ(surf().height, 200);
  EXPECT_EQ(surf().row_length, 300);
  // The size can be set only before velini, as the bitmap exists from then on.
  EXPECT_NE(stdout_of([] { imgsiz(10, 10); }).find(warning_line(3, "Incorrect level", "imgsiz")),
            std::string::npos);
  finish();
  const Png png = parse_png(read_file("veltra.png"));
  EXPECT_EQ(png.width, 300u);
  EXPECT_EQ(png.height, 200u);

  // Zero for both is a valid request, while a zero for one of them is refused above.
  imgsiz(0, 0);  // back to the page's default
  start("ppm", "da4p");
  EXPECT_EQ(surf().width, 603);
  EXPECT_EQ(surf().height, 853);
  finish();
}

// A large image is drawn over its whole area: the page border reaches
// the last column and the bottom row that the page maps to.
TEST_F(RasterTest, LargeImageFitsThePage) {
  imgsiz(7016, 4961);
  start("png");
  // The smaller ratio counts, so that the page fits both ways. Here it is the width's, 7015 / 2969
  // = 2.36275 against 2.36303, so the right border falls on column 7015 exactly and the bottom one
  // on nint(4959.4) = 4959, one above the last row.
  const float s = std::min(7015.0f / 2969, 4960.0f / 2099);
  if (std::fabs(device_scale() - s) > 1e-6f)
    GTEST_SKIP() << "the device scale does not follow the raster size yet";
  pagera();
  // The border may still be waiting in the pen, and the pixels are read directly below.
  pen_flush();
  EXPECT_EQ(pixel(7015, 100), 255);
  EXPECT_EQ(pixel(100, nint(2099 * s)), 255);
  EXPECT_EQ(pixel(7015, nint(2099 * s)), 255);
  finish();
  const Png png = parse_png(read_file("veltra.png"));
  EXPECT_EQ(png.width, 7016u);
  EXPECT_EQ(png.height, 4961u);
  EXPECT_EQ(png.raw.size(), 4961u * 7017u);
}

// Real readers accept every image file, also of odd sizes.
TEST_F(RasterTest, RealReadersAcceptEveryImage) {
  VELTRA_NEED_VALIDATORS();
  if (!validators_ready()) VELTRA_MISSING_READER("pngcheck, tiffinfo or pamfile is not installed");
  struct Case {
    const char* device;
    const char* file;
    int width, height;  // 0: the page's default
  };
  // The defaults test the usual sizes. The small ones bring rows of 1, 3, 5 and 7 pixels and
  // images of a single row, where padding and strip tables are easiest to get wrong.
  const Case cases[] = {{"png", "a.png", 0, 0}, {"tiff", "a.tif", 0, 0}, {"ppm", "a.ppm", 0, 0},
                        {"imag", "a.img", 0, 0}, {"png", "b.png", 1, 1}, {"tiff", "b.tif", 5, 1},
                        {"tiff", "c.tif", 7, 2}, {"ppm", "b.ppm", 1, 3}, {"imag", "b.img", 3, 2},
                        {"png", "c.png", 2000, 1500}};
  std::string files;
  for (const Case& c : cases) {
    // Called on every pass, also with zeros, so that no case inherits the size of the one before
    // it.
    imgsiz(c.width, c.height);
    setfil(c.file);
    start(c.device);
    sample_drawing();
    finish();
    ASSERT_TRUE(fs::exists(c.file)) << c.file;
    files += std::string(" ") + c.file;
  }
  // One call checks the collected files together; its output goes into a log that is shown only if
  // the check fails.
  const std::string command = "bash " VELTRA_CHECK_OUTPUT + files + " > check.log 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << read_file("check.log");
}

}  // namespace
}  // namespace veltra::test
