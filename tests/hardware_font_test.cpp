// Where hardware-font characters land on the page: PostScript places each
// character by its middle on the base line, and its landscape sheet is
// turned, so positions and angles turn with it.
#include <cmath>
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

}  // namespace
}  // namespace veltra::test
