// Where hardware-font characters land on the page: PostScript places each
// character by its middle on the base line, and its landscape sheet is
// turned, so positions and angles turn with it. The slant, width ratio
// and fixed width of the instruction alphabet shape hardware glyphs on
// PDF, PostScript and SVG as they shape stroke glyphs.
#include <zlib.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.h"

namespace veltra::test {
namespace {

struct Glyph {
  int code, x, y, angle;
};

// The "code x y angle c" records of a PostScript file.
std::vector<Glyph> glyphs_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  std::vector<Glyph> out;
  for (size_t i = 4; i < words.size(); ++i)
    if (words[i] == "c" && words[i - 4].find_first_not_of("0123456789") == std::string::npos)
      out.push_back({std::stoi(words[i - 4]), std::stoi(words[i - 3]), std::stoi(words[i - 2]),
                     std::stoi(words[i - 1])});
  return out;
}

class HardwareFontPlacementTest : public VeltraTest {};

TEST_F(HardwareFontPlacementTest, PostScriptCharactersStandByTheirMiddleAndTurnWithTheSheet) {
  struct Case {
    const char* page;
    int angle;
    int sheet_angle;  // the angle written for the character
    int dx, dy;       // the direction from A to B on the sheet
  };
  const Case cases[] = {
      {"da4p", 0, 0, 1, 0}, {"da4p", 90, 90, 0, 1}, {"da4l", 0, 90, 0, 1}, {"da4l", 90, 180, -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.angle));
    fresh_state();
    metafl("post");
    setpag(c.page);
    int width_a = 0, width_b = 0, width_ab = 0;
    stdout_of([&] {
      velini();
      psfont("Times-Roman");
      height(50);
      angle(c.angle);
      width_a = nlmess("A");
      width_b = nlmess("B");
      width_ab = nlmess("AB");
      messag("AB", 500, 600);
      velfin();
    });
    const std::vector<Glyph> g = glyphs_of(read_file("veltra.psc"));
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].code, 'A');
    EXPECT_EQ(g[1].code, 'B');
    EXPECT_EQ(g[0].angle, c.sheet_angle);
    EXPECT_EQ(g[1].angle, c.sheet_angle);
    // Middles: the text's length less half of A's width and half of B's.
    const double apart = (width_ab - (width_a + width_b) / 2.0) * 1.8571428;
    EXPECT_NEAR(g[1].x - g[0].x, c.dx * apart, 2.0);
    EXPECT_NEAR(g[1].y - g[0].y, c.dy * apart, 2.0);
    std::filesystem::remove("veltra.psc");
  }
}

// One hardware glyph as a file shows it: the character, where the file
// puts it (PDF and SVG: the start of its base line; PostScript: its
// middle) in the file's units, and how the glyph is shaped: the first
// four numbers of the PDF text matrix, the matrix given to makefont, the
// SVG transform.
struct Shown {
  char code;
  double x, y;
  std::string shape;
};

std::string inflated(const std::string& packed) {
  std::string out(1 << 20, '\0');
  uLongf size = uLongf(out.size());
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                       reinterpret_cast<const Bytef*>(packed.data()), uLong(packed.size())),
            Z_OK);
  out.resize(size);
  return out;
}

// The content streams of a PDF file, inflated and joined.
std::string pdf_content(const std::string& file) {
  std::string content;
  for (size_t at = 0; (at = file.find("/FlateDecode\n>>\nstream\n", at)) != std::string::npos;) {
    const size_t data = at + 23, length_at = file.rfind("/Length ", at);
    content += inflated(file.substr(data, std::stoul(file.substr(length_at + 8))));
    at = data;
  }
  return content;
}

// The text operators of a PDF file.
std::vector<Shown> pdf_glyphs(const std::string& file) {
  const std::string content = pdf_content(file);
  const std::regex op("([-0-9. ]+ )([-0-9.]+) ([-0-9.]+) Tm\n\\((.)\\) Tj\n");
  std::vector<Shown> out;
  for (std::sregex_iterator m(content.begin(), content.end(), op), end; m != end; ++m)
    out.push_back({(*m)[4].str()[0], std::stod((*m)[2]), std::stod((*m)[3]), (*m)[1]});
  return out;
}

// The "code x y angle c" records of a PostScript file with the matrix of
// a makefont before them.
std::vector<Shown> postscript_glyphs(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  std::vector<Shown> out;
  std::string shape;
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "currentfont") {
      shape.clear();
      for (size_t j = i + 1; j < words.size() && words[j] != "makefont"; ++j)
        shape += (shape.empty() ? "" : " ") + words[j];
    }
    const bool record =
        i >= 4 && words[i] == "c" && words[i - 4].find_first_not_of("0123456789") == std::string::npos;
    if (record) {
      out.push_back(
          {char(std::stoi(words[i - 4])), std::stod(words[i - 3]), std::stod(words[i - 2]), shape});
      shape.clear();
    }
  }
  return out;
}

std::vector<Shown> svg_glyphs(const std::string& text) {
  const std::regex element(
      "<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\"(?: transform=\"([^\"]*)\")?>(.)</text>");
  std::vector<Shown> out;
  for (std::sregex_iterator m(text.begin(), text.end(), element), end; m != end; ++m)
    out.push_back({(*m)[4].str()[0], std::stod((*m)[1]), std::stod((*m)[2]), (*m)[3]});
  return out;
}

enum Family { kPdf, kPostScript, kSvg };
struct Device {
  Family family;
  const char* keyword;
  const char* file;
  std::vector<Shown> (*glyphs)(const std::string&);
};
const Device kShapingDevices[] = {{kPdf, "pdf", "veltra.pdf", pdf_glyphs},
                                  {kPostScript, "pscl", "veltra.psc", postscript_glyphs},
                                  {kSvg, "svg", "veltra.svg", svg_glyphs}};

class HardwareGlyphShapeTest : public VeltraTest {
 protected:
  // The glyphs of text drawn in Times-Roman with the braces of the
  // instruction alphabet.
  std::vector<Shown> shown(const Device& d, const char* page, int angle_degrees, const char* text) {
    fresh_state();
    metafl(d.keyword);
    setpag(page);
    stdout_of([&] {
      velini();
      psfont("Times-Roman");
      height(50);
      angle(angle_degrees);
      smxalf("inst", "{", "}", 1);
      messag(text, 500, 600);
      velfin();
    });
    std::vector<Shown> out = d.glyphs(read_file(d.file));
    std::filesystem::remove(d.file);
    return out;
  }
};

TEST_F(HardwareGlyphShapeTest, SlantAndWidthRatioGoIntoTheFontMatrix) {
  // By family: the PDF matrix before the position, the matrix given to
  // makefont, and what the SVG transform holds besides the moves to and
  // from the glyph.
  struct Case {
    const char* page;
    int angle;
    const char* text;
    const char* shape[3];
  };
  const Case cases[] = {
      {"da4p", 0, "A", {"1 0 0 1 ", "", ""}},
      {"da4p", 0, "{z30}A", {"1.00 0.00 0.58 1.00 ", "[ 1 0 0.577 1 0 0]", "skewX(-30)"}},
      {"da4p", 0, "{w0.5}A", {"0.50 0.00 0.00 1.00 ", "[ 0.5 0 0 1 0 0]", "scale(0.5 1)"}},
      {"da4p", 90, "{z30w0.5}A",
       {"0.00 0.50 -1.00 0.58 ", "[ 0.5 0 0.577 1 0 0]", "rotate(-90) skewX(-30) scale(0.5 1)"}},
      // The landscape page lies turned on the PDF and PostScript sheets.
      {"da4l", 0, "{z-30}A", {"0.00 1.00 -1.00 -0.58 ", "[ 1 0 -0.577 1 0 0]", "skewX(30)"}},
  };
  for (const Case& c : cases) {
    for (const Device& d : kShapingDevices) {
      SCOPED_TRACE(std::string(d.keyword) + " " + c.page + " " + std::to_string(c.angle) + " " +
                   c.text);
      const std::vector<Shown> g = shown(d, c.page, c.angle, c.text);
      ASSERT_EQ(g.size(), 1u);
      EXPECT_EQ(g[0].code, 'A');
      const std::string expected = c.shape[d.family];
      if (d.family != kSvg || expected.empty()) {
        EXPECT_EQ(g[0].shape, expected);
        continue;
      }
      // Leaned and narrowed about the start of the glyph's base line.
      char x[32], y[32];
      std::snprintf(x, sizeof x, "%g", g[0].x);
      std::snprintf(y, sizeof y, "%g", g[0].y);
      const std::string to = std::string(x) + " " + y, back = std::string("-") + x + " -" + y;
      EXPECT_EQ(g[0].shape, "translate(" + to + ") " + expected + " translate(" + back + ")");
    }
  }
}

// Advance widths of Times-Roman in thousandths of the font size.
double times_width(char c) { return c == 'W' ? 944 : c == 'i' ? 278 : c == 'A' ? 722 : 0; }

// The middle of each glyph along the base line (portrait page, angle 0):
// the start plus half the glyph's width at the file's font size.
std::vector<double> middles(const Device& d, const std::vector<Shown>& g, const std::string& file) {
  double size = 0;
  if (d.family == kPdf) {
    const std::string content = pdf_content(file);
    size = std::stod(content.substr(content.find("/F1 ") + 4));
  }
  if (d.family == kSvg) size = std::stod(file.substr(file.find("font-size=\"") + 11));
  std::vector<double> out;
  for (const Shown& s : g) out.push_back(s.x + times_width(s.code) / 1000 * size / 2);
  return out;
}

TEST_F(HardwareGlyphShapeTest, FixedWidthCentresEachGlyphInItsCell) {
  for (const Device& d : kShapingDevices) {
    SCOPED_TRACE(d.keyword);
    fresh_state();
    metafl(d.keyword);
    setpag("da4p");
    stdout_of([&] {
      velini();
      psfont("Times-Roman");
      height(50);
      smxalf("inst", "{", "}", 1);
      messag("{k}WiW", 500, 600);
      velfin();
    });
    const std::string file = read_file(d.file);
    const std::vector<Shown> g = d.glyphs(file);
    ASSERT_EQ(g.size(), 3u);
    const std::vector<double> m =
        d.family == kPostScript ? std::vector<double>{g[0].x, g[1].x, g[2].x} : middles(d, g, file);
    // Cells of 1.4 x 0.8 x (50 - 1) plot units, the middles one cell
    // apart, as far as the library's width table follows the font's own
    // widths; a glyph at the start of its cell would put W's middle
    // almost a cell from i's.
    const double first = m[1] - m[0], second = m[2] - m[1];
    EXPECT_GT(first, 0);
    EXPECT_NEAR(first, second, 0.15 * first) << m[0] << " " << m[1] << " " << m[2];
    std::filesystem::remove(d.file);
  }
}

TEST_F(HardwareGlyphShapeTest, TheWidthRatioNarrowsTheAdvance) {
  for (const Device& d : kShapingDevices) {
    SCOPED_TRACE(d.keyword);
    const std::vector<Shown> g = shown(d, "da4p", 0, "AA{w0.5}AA{w0.25}AA");
    ASSERT_EQ(g.size(), 6u);
    // From glyph to glyph: the ratio times A's width, and the spacing.
    const double full = g[1].x - g[0].x, half = g[3].x - g[2].x, quarter = g[5].x - g[4].x;
    EXPECT_GT(full, half);
    EXPECT_GT(half, quarter);
    EXPECT_NEAR(full - half, 2 * (half - quarter), 0.1 * (full - half));
    // A glyph of no width is not shown: no font matrix could show it.
    std::string codes;
    for (const Shown& s : shown(d, "da4p", 0, "A{w0}B{w}C")) codes += s.code;
    EXPECT_EQ(codes, "AC");
  }
}

}  // namespace
}  // namespace veltra::test
