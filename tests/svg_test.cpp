// The SVG driver: a small page against its golden file, geometry and
// physical size as a real reader renders them, real readers accept every
// gallery page, and every gallery page renders like its PDF page.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

#include "draw/device.h"
#include "surfaces/box3d.h"
#include "fixture.h"

namespace veltra::test {
namespace {

namespace fs = std::filesystem;
const fs::path kGolden = fs::path(VELTRA_SOURCE_DIR) / "tests/golden";

bool have(const char* tools) {
  return std::system((std::string("for t in ") + tools +
                      "; do command -v $t >/dev/null 2>&1 || exit 1; done").c_str()) == 0;
}

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  unsigned at(int x, int y) const {
    const size_t i = 3 * (size_t(y) * size_t(width) + size_t(x));
    return unsigned(rgb[i]) << 16 | unsigned(rgb[i + 1]) << 8 | rgb[i + 2];
  }
};

unsigned big_endian(const unsigned char* p) {
  return unsigned(p[0]) << 24 | unsigned(p[1]) << 16 | unsigned(p[2]) << 8 | p[3];
}

// A non-interlaced 8-bit RGB or RGBA PNG, alpha composed over white.
Image read_png(const std::string& path) {
  const std::string file = read_file(path);
  Image image;
  const auto* b = reinterpret_cast<const unsigned char*>(file.data());
  if (file.size() < 8 || std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) != 0) return image;
  int channels = 0;
  std::string packed;
  for (size_t at = 8; at + 12 <= file.size();) {
    const unsigned length = big_endian(b + at);
    const std::string type = file.substr(at + 4, 4);
    const unsigned char* data = b + at + 8;
    if (type == "IHDR") {
      image.width = int(big_endian(data));
      image.height = int(big_endian(data + 4));
      if (data[8] != 8 || data[12] != 0) return Image{};
      channels = data[9] == 6 ? 4 : data[9] == 2 ? 3 : 0;
    } else if (type == "IDAT") {
      packed.append(file, at + 8, length);
    }
    at += 12 + length;
  }
  if (channels == 0) return Image{};
  const size_t stride = size_t(image.width) * channels;
  std::vector<unsigned char> raw((stride + 1) * size_t(image.height));
  uLongf raw_length = uLongf(raw.size());
  if (uncompress(raw.data(), &raw_length, reinterpret_cast<const Bytef*>(packed.data()),
                 uLong(packed.size())) != Z_OK || raw_length != raw.size())
    return Image{};
  std::vector<unsigned char> line(stride), previous(stride, 0);
  image.rgb.resize(size_t(image.width) * size_t(image.height) * 3);
  for (int y = 0; y < image.height; ++y) {
    const unsigned char* row = raw.data() + size_t(y) * (stride + 1);
    const int filter = row[0];
    for (size_t i = 0; i < stride; ++i) {
      const int a = i >= size_t(channels) ? line[i - channels] : 0, up = previous[i];
      const int c = i >= size_t(channels) ? previous[i - channels] : 0;
      int predicted = 0;
      if (filter == 1) predicted = a;
      if (filter == 2) predicted = up;
      if (filter == 3) predicted = (a + up) / 2;
      if (filter == 4) {
        const int p = a + up - c, pa = std::abs(p - a), pb = std::abs(p - up), pc = std::abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : (pb <= pc ? up : c);
      }
      line[i] = (unsigned char)(row[1 + i] + predicted);
    }
    for (int x = 0; x < image.width; ++x) {
      const unsigned char* px = line.data() + size_t(x) * channels;
      const int alpha = channels == 4 ? px[3] : 255;
      for (int k = 0; k < 3; ++k)
        image.rgb[3 * (size_t(y) * image.width + x) + k] =
            (unsigned char)((px[k] * alpha + 255 * (255 - alpha) + 127) / 255);
    }
    previous.swap(line);
  }
  return image;
}

Image read_ppm(const std::string& path) {
  const std::string file = read_file(path);
  Image image;
  int maxval = 0, used = 0;
  if (std::sscanf(file.c_str(), "P6 %d %d %d%n", &image.width, &image.height, &maxval, &used) != 3)
    return Image{};
  image.rgb.assign(file.begin() + used + 1, file.end());
  if (image.rgb.size() != size_t(image.width) * size_t(image.height) * 3) return Image{};
  return image;
}

class SvgTest : public VeltraTest {
 protected:
  std::string run(const char* page, const std::function<void()>& draw,
                  const char* file = "veltra.svg") {
    metafl("svg");
    setpag(page);
    setfil(file);
    stdout_of([&] {
      velini();
      draw();
      velfin();
    });
    return read_file(file);
  }
};

void character_at(int code, float x, float y, float angle) {
  active_device().driver->character({code, x, y, angle, text_state().ps_font_index, text_state().height});
}

// Lines in two colours, a filled rectangle, polygons under both rules, a
// triangle and texts: plain, escaped, accented and turned.
void small_page() {
  pagera();
  line(100, 100, 2800, 1900);
  setclr(200);
  line(100, 1900, 2800, 100);
  point(1484, 1049, 400, 300, 50);
  fill_settings().pattern = 16;
  const float x[] = {500, 900, 700}, y[] = {500, 500, 900};
  device_fill_polygon(x, y, 3);
  const float sx[] = {1200, 1600, 1250, 1400, 1550}, sy[] = {900, 900, 600, 1100, 600};
  active_device().driver->fill_polygon(sx, sy, 5, FillRule::EvenOdd);
  const float tx[] = {2000, 2400, 2200}, ty[] = {1500, 1500, 1200};
  active_device().driver->fill_triangle(tx, ty, nullptr, false);
  setclr(30);
  psfont("helvetica-bold");
  const char* text = "A<b>&";
  for (int i = 0; text[i]; ++i) character_at(text[i], 300.0f + 40 * i, 1500, 0);
  character_at(127, 500, 1500, 90);
  height(50);
  psfont("times-italic");
  character_at('z', 600, 1500, 30);
}

TEST_F(SvgTest, SmallPageMatchesItsGoldenFile) {
  metafl("svg");  // the first call of the process sets the defaults
  screen_mode_state().requested = 0;
  const std::string svg = run("da4l", small_page);
  const std::string golden = "svg-small-page.svg";
  if (std::getenv("VELTRA_UPDATE_GOLDEN")) std::ofstream(kGolden / golden) << svg;
  EXPECT_EQ(svg, read_file(kGolden / golden));
}

// The page lies on white paper, and the black page on it unless the
// screen mode asks for the page on paper.
TEST_F(SvgTest, BlackPageUnlessScreenModeTwo) {
  const std::string black_page = "<rect width=\"2099\" height=\"2969\" fill=\"#000000\"/>";
  const std::string white = run("da4p", [] {});
  EXPECT_NE(white.find("fill=\"#ffffff\"/>"), std::string::npos);
  EXPECT_EQ(white.find(black_page), std::string::npos);
  screen_mode_state().requested = 0;  // after the defaults of the first call
  const std::string black = run("da4p", [] {}, "black.svg");
  EXPECT_NE(black.find(black_page), std::string::npos);
}

// Rendered at 254 dpi (a pixel per plot unit at the natural size; the A4
// page is fitted a little smaller, as on the PDF page): the page has the
// PDF page's physical size,
// and the rectangle, the line and the polygon lie where they were drawn.
TEST_F(SvgTest, RealReaderPlacesTheDrawingOnThePage) {
  if (!have("rsvg-convert pdftoppm")) VELTRA_MISSING_READER("rsvg-convert or pdftoppm is missing");
  auto draw = [] {
    color("red");
    point(1000, 800, 200, 100, 50);  // pixels 900..1100 x 750..850 in colour 50
    color("blue");
    line(200, 1500, 2000, 1500);
    color("green");
    const float x[] = {2300, 2700, 2700}, y[] = {300, 300, 700};
    device_fill_polygon(x, y, 3);
  };
  run("da4l", draw, "page.svg");
  metafl("pdf");
  setpag("da4l");
  setfil("page.pdf");
  stdout_of([&] {
    velini();
    draw();
    velfin();
  });
  ASSERT_EQ(std::system("rsvg-convert --dpi-x 254 --dpi-y 254 page.svg -o page.png"), 0);
  ASSERT_EQ(std::system("pdftoppm -r 254 -singlefile page.pdf page"), 0);
  const Image svg = read_png("page.png"), pdf = read_ppm("page.ppm");
  ASSERT_GT(svg.width, 0);
  ASSERT_GT(pdf.width, 0);
  EXPECT_LE(std::abs(svg.width - pdf.width), 1);
  EXPECT_LE(std::abs(svg.height - pdf.height), 1);
  // Pixels per plot unit, a little under 1: the page fills the sheet but
  // for its spare strip of less than a point.
  const float s = float(svg.width - 1) / 2969.0f;
  auto at = [&](float x, float y) { return svg.at(int(x * s), int(y * s)); };
  EXPECT_EQ(at(1000, 800), at(905, 755));
  EXPECT_EQ(at(1000, 800), at(1095, 845));
  const unsigned rect = at(1000, 800);
  EXPECT_NE(rect, 0xFFFFFFu);
  EXPECT_EQ(at(890, 800), 0xFFFFFFu);
  EXPECT_EQ(at(1110, 800), 0xFFFFFFu);
  EXPECT_EQ(at(1000, 740), 0xFFFFFFu);
  EXPECT_EQ(at(1000, 860), 0xFFFFFFu);
  EXPECT_EQ(at(1100, 1500), 0x0000FFu);  // the line, 2.5 units wide
  EXPECT_EQ(at(1100, 1495), 0xFFFFFFu);
  EXPECT_EQ(at(1100, 1505), 0xFFFFFFu);
  EXPECT_EQ(at(2650, 400), 0x00FF00u);  // inside the triangle
  EXPECT_EQ(at(2350, 650), 0xFFFFFFu);  // beyond its slanted side
}

// ---- Every gallery page ----

class SvgGalleryTest : public SvgTest {
 protected:
  void SetUp() override {
    SvgTest::SetUp();
    gallery_ = fs::canonical("/proc/self/exe").parent_path().parent_path() / "gallery";
  }
  // The gallery's pages in pages/, once.
  bool make_pages() {
    fs::create_directory("pages");
    return std::system((gallery_.string() + " pages > gallery.log 2>&1").c_str()) == 0;
  }
  std::vector<fs::path> svg_pages() const {
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator("pages"))
      if (entry.path().extension() == ".svg") pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    return pages;
  }
  fs::path gallery_;
};

// xmllint finds well-formed XML, and rsvg-convert renders each page
// without a message.
TEST_F(SvgGalleryTest, RealReadersAcceptEveryPage) {
  if (!fs::exists(gallery_)) GTEST_SKIP() << "the gallery is not built";
  if (!have("xmllint rsvg-convert")) VELTRA_MISSING_READER("xmllint or rsvg-convert is missing");
  ASSERT_TRUE(make_pages()) << read_file("gallery.log");
  const auto pages = svg_pages();
  EXPECT_GE(pages.size(), 20u);
  for (const fs::path& page : pages) {
    SCOPED_TRACE(page.string());
    EXPECT_EQ(std::system(("xmllint --noout " + page.string() + " > xmllint.log 2>&1").c_str()), 0)
        << read_file("xmllint.log");
    EXPECT_EQ(std::system(("rsvg-convert -w 400 " + page.string() +
                           " -o page.png 2> rsvg.log").c_str()),
              0);
    EXPECT_EQ(read_file("rsvg.log"), "");
    EXPECT_GT(read_png("page.png").width, 0);
  }
}

// The ink of a pixel: how far its farthest channel is from white, 0 to
// 1. Summed over an area it is the area covered, whatever the reader's
// anti-aliasing.
double ink(unsigned c) {
  int darkest = 255;
  for (int shift = 0; shift <= 16; shift += 8) darkest = std::min(darkest, int(c >> shift & 0xFF));
  return double(255 - darkest) / 255.0;
}

// Every gallery page in SVG looks like its PDF page as the viewer shows
// it (landscape pages upright, as pdftoppm turns them by /Rotate): both
// rendered at the same size, 1000 pixels across, the ink of each cell of
// a 20 x 14 grid (a cell is 10 to 15 mm wide) differs by at most 2 % of
// the cell and a quarter of the cell's ink, and the page's ink by at most
// a quarter. The readers differ in the width of thin lines (poppler
// widens lines of 1.2 pixels to whole pixels, so dotted pages have up to
// a fifth more ink in PDF) and place font outlines a little differently;
// a text, rectangle or fill in the wrong place or size, or a line twice
// as wide, moves far more.
TEST_F(SvgGalleryTest, PagesRenderLikeTheirPdfPages) {
  if (!fs::exists(gallery_)) GTEST_SKIP() << "the gallery is not built";
  if (!have("rsvg-convert pdftoppm")) VELTRA_MISSING_READER("rsvg-convert or pdftoppm is missing");
  ASSERT_TRUE(make_pages()) << read_file("gallery.log");
  int compared = 0;
  for (const fs::path& page : svg_pages()) {
    const std::string base = (page.parent_path() / page.stem()).string();
    if (!fs::exists(base + ".pdf")) continue;
    SCOPED_TRACE(base);
    ASSERT_EQ(std::system(("pdftoppm -scale-to 1000 -singlefile " + base + ".pdf " + base +
                           ".pdf").c_str()),
              0);
    const Image pdf = read_ppm(base + ".pdf.ppm");
    ASSERT_GT(pdf.width, 0);
    ASSERT_EQ(std::system(("rsvg-convert -w " + std::to_string(pdf.width) + " -h " +
                           std::to_string(pdf.height) + " " + page.string() + " -o " + base +
                           ".svg.png").c_str()),
              0);
    const Image svg = read_png(base + ".svg.png");
    ASSERT_EQ(svg.width, pdf.width);
    ASSERT_EQ(svg.height, pdf.height);
    constexpr int kColumns = 20, kRows = 14;
    const bool landscape = svg.width > svg.height;
    const int columns = landscape ? kColumns : kRows, rows = landscape ? kRows : kColumns;
    std::vector<double> svg_ink(kColumns * kRows), pdf_ink(kColumns * kRows), area(kColumns * kRows);
    double svg_total = 0, pdf_total = 0;
    for (int y = 0; y < svg.height; ++y)
      for (int x = 0; x < svg.width; ++x) {
        const size_t cell = size_t(y * rows / svg.height * columns + x * columns / svg.width);
        const double a = ink(svg.at(x, y)), b = ink(pdf.at(x, y));
        area[cell] += 1, svg_ink[cell] += a, pdf_ink[cell] += b, svg_total += a, pdf_total += b;
      }
    EXPECT_GT(pdf_total, 0);
    EXPECT_LT(std::fabs(svg_total - pdf_total), 0.25 * pdf_total)
        << "SVG ink " << svg_total << ", PDF ink " << pdf_total;
    double worst = 0;
    size_t worst_cell = 0;
    for (size_t i = 0; i < area.size(); ++i) {
      const double allowed = 0.02 * area[i] + 0.25 * std::max(svg_ink[i], pdf_ink[i]);
      const double excess = std::fabs(svg_ink[i] - pdf_ink[i]) / allowed;
      if (excess > worst) worst = excess, worst_cell = i;
    }
    if (std::getenv("VELTRA_SVG_STATS"))
      std::printf("%s: ink %.0f / %.0f, worst cell %.2f of its allowance\n", base.c_str(), svg_total,
                  pdf_total, worst);
    EXPECT_LE(worst, 1.0) << "cell " << worst_cell % size_t(columns) << ","
                          << worst_cell / size_t(columns) << ": SVG ink " << svg_ink[worst_cell]
                          << ", PDF ink " << pdf_ink[worst_cell] << " of " << area[worst_cell];
    ++compared;
  }
  EXPECT_GE(compared, 20);
}

}  // namespace
}  // namespace veltra::test

namespace veltra::test {
namespace {

float level_plane(float u, float v, int component) {
  return component == 1 ? u : (component == 2 ? v : 0.0f);
}

// One patch of a lit, smoothly shaded plane: two triangles, each of one
// colour, sharing one of the patch's diagonals, without axes. When asked,
// the plot points of both diagonals (from a fifth to four fifths of their
// length) go to along, and points well inside the four quarters that the
// diagonals cut the patch into go to inside.
void lit_patch(std::vector<std::pair<float, float>>* along = nullptr,
               std::vector<std::pair<float, float>>* inside = nullptr) {
  axspos(800, 1900);
  axslen(1600, 1600);
  nograf();
  graf3d(-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1);
  shdmod("smooth", "surface");
  light("on");
  surfcp(level_plane, -1, 1, 2, -1, 1, 2);
  auto add = [](std::vector<std::pair<float, float>>* to, float u, float v) {
    float x, y;
    box_to_plot({u, v, 0}, &x, &y);
    to->push_back({x, y});
  };
  for (int i = 0; along && i <= 60; ++i) {
    const float t = -0.6f + 0.02f * float(i);
    add(along, t, t), add(along, t, -t);
  }
  for (const auto& [u, v] : {std::pair{0.5f, 0.0f}, {-0.5f, 0.0f}, {0.0f, 0.5f}, {0.0f, -0.5f}})
    if (inside) add(inside, u, v);
}

int lightness(unsigned rgb) { return int((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)); }

// Each triangle of the lit surface is stroked in its own fill colour.
TEST_F(SvgTest, LitSurfaceTrianglesAreStrokedInTheirColour) {
  const std::string svg = run("da4l", [] { lit_patch(); });
  int triangles = 0;
  for (size_t at = svg.find("<path fill=\"#"); at != std::string::npos;
       at = svg.find("<path fill=\"#", at + 1), ++triangles) {
    const std::string fill = svg.substr(at + 12, 7);
    EXPECT_EQ(svg.compare(at + 19, 18, "\" stroke=\"" + fill + "\""), 0) << svg.substr(at, 80);
  }
  EXPECT_EQ(triangles, 2) << svg;
}

// Rendered by real readers at 300 dpi, the line between the two triangles
// is no lighter than the lighter one's fill: antialiasing of the abutting
// edges leaves no seam of the white page showing through.
TEST_F(SvgTest, LitSurfaceShowsNoSeamsInRealReaders) {
  if (!have("rsvg-convert pdftoppm")) VELTRA_MISSING_READER("rsvg-convert or pdftoppm is missing");
  std::vector<std::pair<float, float>> along, inside;
  run("da4l", [&] { lit_patch(&along, &inside); }, "patch.svg");
  metafl("pdf");
  setpag("da4l");
  setfil("patch.pdf");
  stdout_of([] {
    velini();
    lit_patch();
    velfin();
  });
  ASSERT_EQ(std::system("rsvg-convert --dpi-x 300 --dpi-y 300 patch.svg -o patch.png"), 0);
  ASSERT_EQ(std::system("pdftoppm -r 300 -singlefile patch.pdf patch"), 0);
  const Image images[] = {read_png("patch.png"), read_ppm("patch.ppm")};
  for (const Image& image : images) {
    const char* reader = &image == images ? "rsvg-convert" : "pdftoppm";
    ASSERT_GT(image.width, 0) << reader;
    const float s = float(image.width - 1) / 2969.0f;  // pixels per plot unit
    int fill = 0;  // the lighter triangle's
    for (const auto& [x, y] : inside) fill = std::max(fill, lightness(image.at(int(x * s), int(y * s))));
    EXPECT_LT(fill, 3 * 250) << reader << ": the patch is not on the white page";
    int lightest = 0;
    for (const auto& [x, y] : along)
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
          lightest = std::max(lightest, lightness(image.at(int(x * s) + dx, int(y * s) + dy)));
    EXPECT_LE(lightest, fill + 3) << reader << ": a seam between the triangles";
  }
}

}  // namespace
}  // namespace veltra::test
