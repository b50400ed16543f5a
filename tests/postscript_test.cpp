// The PostScript driver: whole-file golden output, header and prolog,
// path buffering, colours, fills, fonts, and a real reader's verdict.
#include <algorithm>
#include <cstdlib>

#include "draw/pen.h"
#include "fixture.h"

namespace veltra::test {
namespace {

// Golden files come from the source tree, while a run's own output is read by its bare name from
// the current directory.
const std::filesystem::path kGolden = std::filesystem::path(VELTRA_SOURCE_DIR) / "tests/golden";

// The newline that getline removes is not part of a returned line, so a size compared with 80
// leaves it out. A final newline adds no empty last line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The drawing commands after the header and prolog, as one line.
std::string body_of(const std::string& text) {
  // The line ending in " scale" closes the prolog, and the search string has 7 characters, hence
  // at + 7. Without such a line the body is empty.
  const size_t at = text.find(" scale\n");
  std::string body = at == std::string::npos ? "" : text.substr(at + 7);
  // Nothing replaces a line break, because the driver writes a space after a command before it
  // breaks the line, as in "0 0 0 e ". A command sequence that runs over two lines can then be
  // found as one string.
  std::erase(body, '\n');
  return body;
}

// The search goes on one character after a hit, so neighbours that share a space both count: " e e
// " holds " e " twice.
int count_of(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

class PostScriptTest : public VeltraTest {
 protected:
  // Makes a whole plot run with draw called between velini and velfin. It reads veltra.psc
  // whatever name setfil has chosen, so a caller that sets another name must not use the returned
  // text as that run's output.
  std::string run(const char* device, const char* page, const std::function<void()>& draw) {
    metafl(device);
    setpag(page);
    stdout_of([&] {
      velini();
      draw();
      velfin();
    });
    return read_file("veltra.psc");
  }
};

// A page with every kind of command the driver writes.
void sample_page() {
  pagera();
  line(100, 100, 2800, 2000);
  setclr(200);
  line(100, 2000, 2800, 100);
  point(1484, 1049, 400, 300, 50);
  // Pattern 16 with the triangle wholly inside the window takes the path that ends in one eofill,
  // so the golden files cover that command too.
  fill_settings().pattern = 16;
  const float x[] = {500, 900, 700}, y[] = {500, 500, 900};
  device_fill_polygon(x, y, 3);
  psfont("helvetica-bold");
}

TEST_F(PostScriptTest, WholeFileMatchesTheGoldenFiles) {
  struct Case {
    const char* device;
    const char* page;
    const char* golden;
  };
  // One colour device in landscape and one monochrome device in portrait, so both header forms and
  // the PSCL background are compared byte for byte.
  for (const Case& c : {Case{"pscl", "da4l", "sample-pscl-da4l.psc"},
                        Case{"post", "da4p", "sample-post-da4p.psc"}}) {
    SCOPED_TRACE(c.golden);
    const std::string text = run(c.device, c.page, sample_page);
    // With VELTRA_UPDATE_GOLDEN set, the new output replaces the golden file. The temporary stream
    // is closed at the end of this statement, so the comparison below reads back the complete file
    // just written and agrees with it.
    if (std::getenv("VELTRA_UPDATE_GOLDEN")) std::ofstream(kGolden / c.golden) << text;
    EXPECT_EQ(text, read_file(kGolden / c.golden));
    // GoogleTest sets the fixture up once per test, so a loop that needs a fresh start for its
    // next case does it by hand. Ending on SetUp leaves a pair for the framework's own final
    // TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(PostScriptTest, LandscapeHeader) {
  const std::vector<std::string> lines = lines_of(run("pscl", "da4l", [] {}));
  // An assertion that stops the test, because the fixed indices below would otherwise read past
  // the end of a short file.
  ASSERT_GT(lines.size(), 84u);
  EXPECT_EQ(lines[0], "%!PS-Adobe-2.0");
  EXPECT_EQ(lines[1], "%%BoundingBox:  21 28 577 814");
  EXPECT_EQ(lines[2], "%%Creator: VELTRA   7.5 L");
  EXPECT_EQ(lines[3], "%%Orientation: Landscape");
  EXPECT_EQ(lines[4], "%%CreationDate: 15.01.2027 , 08:00:00");
  EXPECT_EQ(lines[5], "%%EndComments");
  EXPECT_EQ(lines[6], "2 setlinecap 2 setlinejoin");
  EXPECT_EQ(lines[81], " 8#260 /ocircumflex 8#261 /ucircumflex ] def");
  EXPECT_EQ(lines[82], "  150 cm   200 cm translate 5 cm setlinewidth   1.000476  1.000476 scale");
  EXPECT_EQ(lines[83], "0 0 3898 5514 0 0 0 e ");  // the black PSCL background
}

TEST_F(PostScriptTest, PortraitMonochromeHeaderHasNoBackground) {
  const std::string text = run("post", "da4p", [] {});
  const std::vector<std::string> lines = lines_of(text);
  EXPECT_EQ(lines[2], "%%Creator: VELTRA   7.5 P");
  EXPECT_EQ(lines[3], "%%Orientation: Portrait");
  EXPECT_EQ(lines[1], "%%BoundingBox:  21 28 577 814");
  // The background is drawn by the command "e" after its numbers. The spaces in the search keep
  // the letter e inside longer words from counting.
  EXPECT_EQ(count_of(body_of(text), " e "), 0);
}

TEST_F(PostScriptTest, PathsHoldAtMostFiftyPointsAndContinue) {
  const std::string body = body_of(run("post", "da4l", [] {
    device_vector(100, 100, MOVE);
    // The height alternates between 100 and 200, so no three successive points lie on one line.
    // The move and 120 draws make 121 points; two joints are written twice, which gives 123 = 50 +
    // 50 + 23.
    for (int i = 1; i <= 120; ++i) device_vector(100.0f + 10 * i, i % 2 ? 200.0f : 100.0f, DRAW);
  }));
  // Three paths of 50, 50 and 23 points, each later one starting where the
  // previous one ended.
  std::vector<std::vector<std::string>> paths;
  std::stringstream in(body);
  std::vector<std::string> tokens;
  for (std::string t; in >> t;) tokens.push_back(t);
  std::vector<std::string> path;
  for (size_t i = 0; i < tokens.size(); ++i) {
    // Both coordinates come before their command: "186 371 d" is one point. A path opens with u,
    // goes on with d and is closed by p, where exchange hands it over and leaves an empty one for
    // the next.
    if (tokens[i] == "u" || tokens[i] == "d") path.push_back(tokens[i - 2] + " " + tokens[i - 1]);
    if (tokens[i] == "p") paths.push_back(std::exchange(path, {}));
  }
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(paths[0].size(), 50u);
  EXPECT_EQ(paths[1].size(), 50u);
  EXPECT_EQ(paths[2].size(), 23u);
  EXPECT_EQ(paths[1].front(), paths[0].back());
  EXPECT_EQ(paths[2].front(), paths[1].back());
}

TEST_F(PostScriptTest, ColourChangeEndsThePathAndTheNextStartsThere) {
  // Plot units grow by about 1.857 and landscape swaps the axes, so (200, 100) is written as "186
  // 371". After the colour command a new path has to reopen at that same point with u.
  const std::string expected = "186 186 u 186 371 d p 255 0 0 f 186 371 u 186 557 d p ";
  // The driver continues a path from where the last one ended...
  std::string body = body_of(run("pscl", "da4l", [] {
    device_vector(100, 100, MOVE);
    device_vector(200, 100, DRAW);
    device_set_colour(254);
    device_vector(300, 100, DRAW);
  }));
  EXPECT_NE(body.find(expected), std::string::npos) << body;
  // ...and the pen pipeline goes on from the current point after a flush.
  TearDown();
  SetUp();
  body = body_of(run("pscl", "da4l", [] {
    strtpt(100, 100);
    connpt(200, 100);
    setclr(254);
    connpt(300, 100);
    // The colour command for this call must come after the path to (300, 100), so the pending line
    // has to be written out before the colour, even though the index does not change.
    setclr(254);  // written again: PostScript keeps no memory of it
  }));
  EXPECT_NE(body.find(expected + "255 0 0 f "), std::string::npos) << body;
}

TEST_F(PostScriptTest, SolidPolygonInsideIsOneEofillPath) {
  const float x[] = {100, 300, 200}, y[] = {100, 100, 300};
  struct Case {
    int pattern;
    int window_xmax;
    int eofills;
  };
  // Only the first case may give an eofill: the second has a pattern other than 16, and the third
  // moves the window edge to 250, which cuts off the corner at x = 300.
  for (const Case& c : {Case{16, 2969, 1}, Case{5, 2969, 0}, Case{16, 250, 0}}) {
    // Joins both numbers into one label for a failure message: pattern 16 with edge 250 reads
    // 160250.
    SCOPED_TRACE(c.pattern * 10000 + c.window_xmax);
    const std::string body = body_of(run("post", "da4l", [&] {
      fill_settings().pattern = c.pattern;
      pen_state().clip_xmax = c.window_xmax;
      device_fill_polygon(x, y, 3);
    }));
    EXPECT_EQ(count_of(body, "eofill"), c.eofills);
    if (c.eofills) {
      // The path returns to its first corner before eofill. With the axes swapped, the corner
      // (300, 100) stands as "186 557".
      EXPECT_NE(body.find("186 186 u 186 557 d 557 371 d 186 186 d eofill "), std::string::npos);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(PostScriptTest, LinesNeverExceedEightyCharactersNorSplitNumbers) {
  const std::string text = run("pscl", "da4l", [] {
    // With i up to 399 the first x reaches 2793 and the first y stays below 2000; the other end is
    // mirrored in 2969 by 2099, so every line lies on the page.
    for (int i = 0; i < 400; ++i) line(i * 7, (i * 13) % 2000, 2969 - i * 7, 2099 - (i * 13) % 2000);
  });
  const std::string body = body_of(text);
  for (const std::string& line : lines_of(text)) EXPECT_LE(line.size(), 80u);
  // Every token of the drawing part is a whole number or a command.
  std::stringstream in(body);
  // body_of joins lines with nothing between them, so a break that took the place of a space would
  // fuse two tokens, such as 371 and d into 371d, and fail here. A sign or a decimal point fails
  // as well.
  for (std::string t; in >> t;)
    EXPECT_TRUE(std::all_of(t.begin(), t.end(), ::isdigit) || t == "u" || t == "d" || t == "p" ||
                t == "f" || t == "e" || t == "showpage")
        << t;
}

TEST_F(PostScriptTest, FontSelection) {
  std::string out;
  // Written out instead of calling run, which drops the printed text that holds the warnings.
  metafl("post");
  out = stdout_of([] {
    velini();
    psfont("helvetica-bold");
    psfont("Arial");
    velfin();
  });
  EXPECT_NE(out.find(" <<<< Warning: Arial is not a standard font!\n"), std::string::npos);
  const std::string body = body_of(read_file("veltra.psc"));
  EXPECT_NE(body.find("(Helvetica-Bold) (Helvetica-Bold-German) GermanVec ReEncodeSmall "
                      "(Helvetica-Bold-German) 16 font "),
            std::string::npos)
      << body;
  // An unknown font name is not just reported: the driver selects Times-Roman, whose index is 0,
  // in its place.
  EXPECT_NE(body.find("(Times-Roman) (Times-Roman-German)"), std::string::npos);
  EXPECT_EQ(text_state().ps_font_index, 0);

  metafl("gksl");
  out = stdout_of([] {
    velini();
    psfont("Courier");
    velfin();
  });
  EXPECT_NE(out.find(" <<<< Warning  49: Fileformat is not PostScript in psfont!\n"), std::string::npos);
}

// A real PostScript reader accepts every page the driver writes.
TEST_F(PostScriptTest, GhostscriptAcceptsTheOutput) {
  const std::string checker = VELTRA_CHECK_OUTPUT;
  VELTRA_NEED_VALIDATORS();
  if (std::system("command -v gs >/dev/null 2>&1") != 0) VELTRA_MISSING_READER("gs is not installed");
  run("pscl", "da4l", sample_page);
  // The second page gets its own name so that both files are there for the one checker call below.
  setfil("portrait.psc");
  run("post", "da4p", sample_page);
  const std::string command = "bash " + checker + " veltra.psc portrait.psc > check.log 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << read_file("check.log");
}

}  // namespace
}  // namespace veltra::test
