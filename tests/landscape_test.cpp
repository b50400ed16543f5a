// Landscape pages are drawn turned onto a portrait sheet; the files say
// so, and a viewer shows the page as it was drawn: wider than high for a
// landscape page, with the top of the drawing at the top. PDF pages are
// rendered with poppler, PostScript pages go through Ghostscript's PDF
// writer, which turns pages by the orientation comment, and then poppler.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "draw/draw_state.h"
#include "fixture.h"

namespace veltra::test {
namespace {

namespace fs = std::filesystem;

struct Orientation {
  const char* device;
  const char* page;
  bool landscape;
};

void PrintTo(const Orientation& o, std::ostream* os) { *os << o.device << " " << o.page; }

const Orientation kCases[] = {
    {"pdf", "da4l", true},  {"pdf", "da4p", false}, {"pdf", "da3l", true},
    {"post", "da4l", true}, {"post", "da4p", false}, {"post", "da3l", true},
};

struct Grey {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
};

Grey read_pgm(const fs::path& path) {
  Grey image;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> image.width >> image.height >> maxval;
  in.get();
  if (!in || magic != "P5" || maxval != 255) return Grey{};
  image.pixels.resize(size_t(image.width) * image.height);
  in.read(reinterpret_cast<char*>(image.pixels.data()), std::streamsize(image.pixels.size()));
  return in ? image : Grey{};
}

class LandscapeTest : public VeltraTest, public ::testing::WithParamInterface<Orientation> {};

TEST_P(LandscapeTest, ViewersShowThePageUprightAsDrawn) {
  const Orientation& o = GetParam();
  const bool postscript = std::string(o.device) == "post";
  for (const char* program : {"pdftoppm", postscript ? "gs" : "pdftoppm"}) {
    const std::string probe = std::string("command -v ") + program + " >/dev/null 2>&1";
    if (std::system(probe.c_str()) != 0) VELTRA_MISSING_READER(program << " is not installed");
  }
  metafl(o.device);
  setpag(o.page);
  setfil(postscript ? "page.psc" : "page.pdf");
  stdout_of([] {
    velini();
    // A solid block in the top left corner of the drawing, and nothing
    // else: no text that a reader might use to guess the orientation.
    const int w = g().page.width, h = g().page.height;
    point(w / 8, h / 8, w / 5, h / 5, colour_state().foreground);
    velfin();
  });
  if (postscript) {
    ASSERT_EQ(std::system("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile=page.pdf "
                          "page.psc >reader.log 2>&1"),
              0)
        << read_file("reader.log");
  }
  ASSERT_EQ(std::system("pdftoppm -gray -r 20 -singlefile page.pdf page >reader.log 2>&1"), 0)
      << read_file("reader.log");
  const Grey image = read_pgm("page.pgm");
  ASSERT_FALSE(image.pixels.empty());
  EXPECT_EQ(image.width > image.height, o.landscape)
      << "the viewer shows " << image.width << " x " << image.height << " pixels";
  // Where the ink is: its centre must lie in the top left quarter.
  double sx = 0, sy = 0, n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.pixels[size_t(y) * image.width + x] < 128) sx += x, sy += y, n += 1;
  ASSERT_GT(n, 0) << "no ink on the page";
  EXPECT_LT(sx / n, image.width / 2.0) << "the block is not at the left";
  EXPECT_LT(sy / n, image.height / 2.0) << "the block is not at the top";
}

INSTANTIATE_TEST_SUITE_P(Pages, LandscapeTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           return std::string(info.param.device) + "_" + info.param.page;
                         });

}  // namespace
}  // namespace veltra::test
