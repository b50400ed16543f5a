// Stroke fonts, the character renderer, texts, numbers, hardware-font
// widths and whole text pages against golden files.
#include <cmath>
#include <cstring>
#include <string>

#include "data/font_tables.h"
#include "draw/outlines.h"
#include "draw/pen.h"
#include "fixture.h"
#include "text/text.h"

namespace veltra::test {
namespace {

// The path is built from the source directory, so the golden files are found from whatever
// directory the test runs in, and an update run overwrites them in the source tree.
const std::filesystem::path kGolden = std::filesystem::path(VELTRA_SOURCE_DIR) / "tests/golden";

// Plot coordinates, with y growing down the page.
struct Point {
  float x, y;
};

// A plot run on the recording driver with exact plot coordinates.
class TextTest : public VeltraTest {
 protected:
  // Scale and mapping are set after velini, so they hold whatever it left in the context. With
  // them the recorded numbers compare directly with plot units. Clearing calls_ last drops what
  // the start itself recorded.
  void SetUp() override {
    VeltraTest::SetUp();
    record();
    velini();
    active_device().context.scale = 1.0f;
    active_device().context.mapping = Mapping::UpExact;
    calls_.clear();
  }
  // The plot points drawn since the last call.
  std::vector<Point> drawn() {
    // Without the flush, a line still held by the pen would be missing here and turn up in the
    // next result.
    pen_flush();
    std::vector<Point> out;
    // The recorded y counts up from the bottom of the page, so it is taken from the page height to
    // get plot y again.
    for (const Call& c : vectors()) out.push_back({c.x, float(g().page.height) - c.y});
    calls_.clear();
    return out;
  }
  std::vector<Point> drawn_text(const char* text, int nx = 100, int ny = 100) {
    // Discards whatever was drawn earlier, so the result holds this text alone.
    drawn();
    messag(text, nx, ny);
    return drawn();
  }
  // The pen advance of a text started at x = 0.
  float advance(const char* text) {
    // Starting at 0 makes the final pen position the advance itself. It includes the spacing after
    // the last glyph, which text_width leaves off.
    messag(text, 0, 200);
    return text_state().pen_x;
  }
};

// Two empty lists count as different, so a text that draws nothing can't pass as a match. A test
// that expects a difference therefore has to check for emptiness separately.
bool same_points(const std::vector<Point>& a, const std::vector<Point>& b, float dx = 0) {
  if (a.size() != b.size() || a.empty()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::fabs(a[i].x + dx - b[i].x) > 1e-3f || std::fabs(a[i].y - b[i].y) > 1e-3f) return false;
  return true;
}

// At the height of 36 the six grid units span h - 1 = 35 plot units, which is the advance expected
// below.
TEST_F(TextTest, DefaultFontAdvancesSixGridUnitsForEveryCharacter) {
  // Codes 134..163 are empty glyphs that still take the fixed width.
  for (int code = 33; code <= 163; ++code) {
    const char text[2] = {char(code), '\0'};
    EXPECT_FLOAT_EQ(advance(text), 35.0f) << code;
  }
  EXPECT_FLOAT_EQ(advance("A A"), 105.0f);  // the blank is as wide
  EXPECT_EQ(text_width("A A"), 105);
}

TEST_F(TextTest, ComplexFontCapitalA) {
  complx();
  // Height 41 gives h - 1 = 40. The "A" takes 18 of 20 grid units, so 36, and the spacing is 0.25
  // * 41 = 10.25. One letter advances 46.25, while "AA" measures 82.25, rounded to 82.
  height(41);
  EXPECT_FLOAT_EQ(advance("A"), 18.0f / 20 * 40 + 0.25f * 41);
  // The width ends at the last glyph: one spacing between two letters.
  EXPECT_EQ(text_width("AA"), nint(2 * 36.0f + 0.25f * 41));
}

TEST_F(TextTest, UnknownCodesDrawAQuestionMark) {
  const std::vector<Point> question = drawn_text("?");
  // 0xa4 is 164, the first code after the default font's range, which ends at 163.
  for (const char* text : {"\x01", "\x1f", "\xa4"}) EXPECT_TRUE(same_points(drawn_text(text), question));
  complx();
  const std::vector<Point> complex_question = drawn_text("?");
  // The complex font reaches further: 0xb1 (177) still has a glyph and 0xb2 (178) is the first
  // code without one.
  for (const char* text : {"\x01", "\xb2", "\xff"})
    EXPECT_TRUE(same_points(drawn_text(text), complex_question)) << int((unsigned char)text[0]);
  EXPECT_FALSE(same_points(drawn_text("\xb1"), complex_question));  // the last stored glyph
}

TEST_F(TextTest, RemapTablesOfTheSubAlphabets) {
  struct Case {
    int font, alphabet, n, glyph;
    bool missing;
  };
  // Many cases sit at the ends of a run: alphabet 2 sends 34 and 59 to 2 and 27, and 66 and 91 to
  // 28 and 53, two stretches of 26. When missing is true, the glyph is either n unchanged (17, 34)
  // or 32 (for 96 and 100).
  const Case cases[] = {
      {1, 6, 5, 2, false},   {1, 6, 31, 7, false},  {1, 6, 34, 8, false},  {1, 6, 63, 37, false},
      {1, 6, 66, 38, false}, {1, 6, 95, 67, false}, {1, 6, 17, 17, true},  {1, 6, 96, 32, true},
      {3, 4, 66, 2, false},  {3, 4, 91, 27, false}, {3, 4, 99, 28, false}, {3, 4, 101, 30, false},
      {3, 4, 34, 34, true},  {1, 2, 34, 2, false},  {1, 2, 59, 27, false}, {1, 2, 66, 28, false},
      {1, 2, 91, 53, false}, {1, 2, 100, 32, true}, {1, 5, 96, 54, false}, {1, 5, 102, 60, false},
      {1, 3, 17, 17, true},
  };
  for (const Case& c : cases) {
    c.font == 1 ? velalf() : complx();
    // Setting the current alphabet by hand tests the remapping without any control characters in a
    // text.
    text_state().current = c.alphabet;
    const Remapped r = remap_glyph(c.n);
    EXPECT_EQ(r.glyph, c.glyph) << c.alphabet << " " << c.n;
    EXPECT_EQ(r.missing, c.missing) << c.alphabet << " " << c.n;
  }
}

TEST_F(TextTest, CyrillicFallsBackToTheStandardSet) {
  const std::vector<Point> one = drawn_text("1"), b = drawn_text("B");
  smxalf("russ", "{", "}", 1);
  EXPECT_TRUE(same_points(drawn_text("{1}"), one));
  EXPECT_FALSE(same_points(drawn_text("{B}"), b));
  // Needed because same_points is also false when nothing was drawn.
  EXPECT_FALSE(drawn_text("{B}").empty());
}

TEST_F(TextTest, ScriptInsertsOneSpacingBeforeTheFirstFallback) {
  height(41);
  smxalf("scri", "{", "}", 1);
  // The first digit after the script letter costs 10.25 + 40 = 50.25, the second only 40.
  const float a = advance("{a}"), a1 = advance("{a1}"), a12 = advance("{a12}");
  const float script_spacing = 0.25f * 41, digit = 40;  // the digit takes the fixed width
  EXPECT_FLOAT_EQ(a1 - a, script_spacing + digit);
  EXPECT_FLOAT_EQ(a12 - a1, digit);
}

// Every point moves right by its height above the base line / 3.732.
void expect_sheared(const std::vector<Point>& plain, const std::vector<Point>& sheared, float base) {
  // A failed ASSERT leaves only this helper; the calling test goes on with its next statement.
  ASSERT_EQ(plain.size(), sheared.size());
  ASSERT_FALSE(plain.empty());
  for (size_t i = 0; i < plain.size(); ++i) {
    // Plot y grows downwards, so the height above the base line is base - y. A point 35 above it
    // moves right by 35 / 3.732, about 9.38.
    EXPECT_NEAR(sheared[i].x - plain[i].x, (base - plain[i].y) / 3.732f, 1e-3f);
    EXPECT_NEAR(sheared[i].y, plain[i].y, 1e-3f);
  }
}

TEST_F(TextTest, ItalicShearsTheStandardGlyphs) {
  smxalf("ital", "{", "}", 1);
  // The text's start point is its upper left corner, so the base line lies h - 1 = 35 below y =
  // 100.
  const float base = 100 + 35;
  expect_sheared(drawn_text("I"), drawn_text("{I}"), base);
  complx();
  smxalf("ital", "{", "}", 1);
  expect_sheared(drawn_text("I"), drawn_text("{I}"), base);  // capitals from the standard set
  const std::vector<Point> own = drawn_text("{a}"), roman = drawn_text("a");
  EXPECT_FALSE(same_points(own, roman));  // lower case has its own glyphs
  EXPECT_FALSE(own.empty());
}

TEST_F(TextTest, FixedWidthCentresEachGlyphInItsCell) {
  smxalf("inst", "{", "}", 1);
  // The cell is 49 wide and the glyph 35, which leaves 7 on each side. The stem is then expected
  // at 7 + 11.67 = 18.67.
  const float cell = 1.4f * 1 * 35;  // cell factor 1, ratio 1, h - 1 = 35
  EXPECT_FLOAT_EQ(advance("{k1}I"), cell);
  const std::vector<Point> stem = drawn_text("{k1}I", 0, 100);
  // The stem of "I" is at x = 2 of 6 grid units of 35/6.
  EXPECT_NEAR(stem[2].x, (cell - 35) / 2 + 2 * 35.0f / 6, 1e-3f);
}

TEST_F(TextTest, SmxalfRefusesTheBaseAlphabet) {
  const std::string out = stdout_of([] { smxalf("stan", "{", "}", 1); });
  EXPECT_NE(out.find("Warning  19: The basealphabet cannot be used in smxalf"), std::string::npos) << out;
  // A refused call must leave mixed alphabets off, not half switched on.
  EXPECT_FALSE(text_state().mixed);
  EXPECT_NE(stdout_of([] { smxalf("gree", "{", "}", 7); }).find("Warning   2"), std::string::npos);
}

TEST_F(TextTest, Angle90AdvancesUpwards) {
  // Turned by 90 degrees, the way from the top of the text down to its base line points right,
  // hence x = 535. The two characters run up the page, to y = 1000 - 70 = 930.
  angle(90);
  messag("AB", 500, 1000);
  EXPECT_NEAR(text_state().pen_x, 500 + 35, 1e-3f);
  EXPECT_NEAR(text_state().pen_y, 1000 - 2 * 35, 1e-3f);
}

TEST_F(TextTest, NumberTexts) {
  struct Case {
    float x;
    int ndig;
    const char* text;
  };
  // With ndig = -1 there is no decimal point and -2.5 becomes -3, away from zero. With ndig = 0 a
  // blank precedes the number and 2.5 becomes 2, the even neighbour. The float nearest to 1e20 is
  // not a round number, which explains the long last text.
  for (const Case& c : {Case{3.14159f, 2, "3.14"}, Case{-2.5f, -1, "-3"}, Case{7.0f, 0, " 7"},
                        Case{-7.0f, 0, " -7"}, Case{0.0f, 3, "0.000"}, Case{12345.0f, -1, "12345"},
                        // ties of the exact value go to even, as printf rounds them
                        Case{0.125f, 2, "0.12"}, Case{2.5f, 0, " 2"}, Case{-0.001f, 2, "-0.00"},
                        Case{0.1f, 7, "0.1000000"}, Case{1e20f, 7, "100000002004087734272.0000000"}}) {
    char buffer[64];
    EXPECT_EQ(format_number(c.x, c.ndig, buffer, 63), int(std::strlen(c.text)));
    EXPECT_STREQ(buffer, c.text);
    // nlnumb has to agree with the width of the formatted text in the current font.
    EXPECT_EQ(nlnumb(c.x, c.ndig), text_width(c.text));
  }
  EXPECT_NE(stdout_of([] { EXPECT_EQ(nlnumb(1, 101), 0); }).find("Warning   2"), std::string::npos);
}

TEST_F(TextTest, LongNumberTextsStayInTheirBuffers) {
  char big[200];
  // The float nearest to 1e38 lies just below it and so has 38 digits before the point. With the
  // point and 100 decimals that makes 139 characters.
  const int n = format_number(1e38f, 100, big, 199);
  EXPECT_EQ(n, int(std::strlen(big)));
  EXPECT_GE(n, 139);
  EXPECT_EQ(std::string(big).find('.'), 38u);
  char small[8];
  // The limit excludes the terminating zero: 7 characters and the zero just fill the 8 bytes.
  EXPECT_EQ(format_number(1e38f, 100, small, 7), 7);
  EXPECT_EQ(std::strlen(small), 7u);
  // 39 digits and the sign.
  EXPECT_EQ(format_number(-3e38f, -1, big, 199), 40);  // beyond the range of long
  EXPECT_GT(number_length(1e38f, 100), 100);
  char e[64];
  format_number_exp(1500, 1, e, 63, 'E');
  EXPECT_STREQ(e, "1.5E3");
  // 9.96 rounds to 10.0 at one decimal, so the mantissa must go back to 1.0 and the exponent up
  // from 3 to 4.
  format_number_exp(9960, 1, e, 63, 'E');
  EXPECT_STREQ(e, "1.0E4");
  // Style 'P' writes the exponent between "[" and "$", the control characters that mixalf turns
  // on.
  format_number_exp(0.025f, 1, e, 63, 'P');
  EXPECT_STREQ(e, "2.5*10[-2$");
  char i[16];
  // The smallest int is written as a difference because 2147483648 itself does not fit an int. Its
  // negation would overflow as well.
  EXPECT_EQ(int_text(-2147483647 - 1, i), 11);
  EXPECT_STREQ(i, "-2147483648");
}

TEST_F(TextTest, BlankAndLongTexts) {
  EXPECT_TRUE(drawn_text("    ").empty());
  EXPECT_TRUE(drawn_text("").empty());
  EXPECT_EQ(text_width("   "), 0);
  // Trailing blanks don't count towards the width, unlike the blank inside "A A".
  EXPECT_EQ(text_width("AB   "), text_width("AB"));
  const std::string long_text(300, 'A');
  // Of the 300 characters only the first 256 are measured.
  EXPECT_EQ(text_width(long_text.c_str()), 256 * 35);
}

TEST_F(TextTest, ContinuationAfterAnUnbalancedExponent) {
  messag("AB", 100, 100);
  // The position 999, 999 means going on where the last text ended: two letters and one more give
  // 100 + 105 = 205.
  messag("C", 999, 999);
  EXPECT_FLOAT_EQ(text_state().pen_x, 100 + 3 * 35);
  mixalf();
  // The exponent is never closed by "$", yet the height and base line must be restored at the end
  // of the text.
  messag("A[2", 100, 100);
  const float base = text_state().pen_y;
  EXPECT_FLOAT_EQ(base, 135);  // back on the base line
  EXPECT_EQ(text_state().height, 36);
  messag("B", 999, 999);
  EXPECT_FLOAT_EQ(text_state().pen_y, base);
  // Internal callers never continue.
  draw_text("A", 999, 999, 0, 36);
  EXPECT_FLOAT_EQ(text_state().pen_x, 1000 + 35);
}

TEST_F(TextTest, ExponentAndIndexHeights) {
  mixalf();
  // "A" then an exponent at 0.8 h raised by 0.6 h, back to h at "$".
  const int plain = text_width("AB");
  const int raised = text_width("A[B$");
  // The exponent's height is nint(28.8) = 29, which makes its letter 28 wide: 35 + 28 = 63,
  // against 70 for "AB".
  EXPECT_EQ(raised, nint(35 + nint(36 * 0.8f) - 1.0f));
  EXPECT_GT(plain, raised);
}

TEST_F(TextTest, OutOfPageTextsWarnAndStillDraw) {
  std::vector<Point> points;
  const std::string out = stdout_of([&] { points = drawn_text("Hello page", -10, 50); });
  // The message quotes only the first eight characters of the text.
  EXPECT_NE(out.find(" <<<< Warning: Startpoint (  -10/   50) in MESSAG out of page - (Hello pa).\n"),
            std::string::npos)
      << out;
  EXPECT_FALSE(points.empty());
  // Three letters end at 2900 + 105 = 3005, with the base line at 100 + 35 = 135.
  const std::string end = stdout_of([] { messag("ABC", 2900, 100); });
  EXPECT_NE(end.find(" <<<< Warning: Endpoint   ( 3005/  135) in MESSAG"), std::string::npos) << end;
  EXPECT_EQ(g().kernel.warning_count, 2);
}

TEST_F(TextTest, FrameRectanglesGrowOutwardsOrInwards) {
  for (int n : {3, -3}) {
    drawn();
    EXPECT_EQ(draw_frame_rect(100, 200, 50, 40, n, 0), 3);
    const std::vector<Point> p = drawn();
    // Three rectangles of five points, since each returns to its first corner.
    ASSERT_EQ(p.size(), 15u);
    for (int i = 0; i < 3; ++i) {
      // The sign of n picks the direction. The third rectangle (i = 2) spans x from 98 to 151 when
      // growing outwards and from 102 to 147 inwards. The - 1 below is there because a width of 50
      // from 100 ends at 149.
      const float k = float(n > 0 ? i : -i);
      EXPECT_FLOAT_EQ(p[5 * i].x, 100 - k);
      EXPECT_FLOAT_EQ(p[5 * i].y, 200 - k);
      EXPECT_FLOAT_EQ(p[5 * i + 2].x, 100 + 50 + k - 1);
      EXPECT_FLOAT_EQ(p[5 * i + 2].y, 200 + 40 + k - 1);
      EXPECT_FLOAT_EQ(p[5 * i + 4].x, p[5 * i].x);  // closed
    }
  }
}

TEST_F(TextTest, SpecialCharacterSubstitution) {
  text_state().special_chars = true;
  text_state().special_shift[0] = '!';
  char text[16] = "M!arz !! 1";
  // The shift character and the letter after it shrink to one code and "!!" to a single "!", so 10
  // characters become 8, in place.
  EXPECT_EQ(substitute_special(text, int(std::strlen(text))), 8);
  EXPECT_EQ((unsigned char)text[1], 130);  // a diaeresis
  EXPECT_EQ(std::string(text, 8).substr(2), "rz ! 1");
  char bad[8] = "X!q";
  // "!q" stands for no special character: the length stays 3 and a warning is given.
  const std::string out = stdout_of([&] { EXPECT_EQ(substitute_special(bad, 3), 3); });
  EXPECT_NE(out.find("Warning  18"), std::string::npos);
  EXPECT_NE(out.find("(X)"), std::string::npos);
}

// No plot is started in advance, because each test has to choose its device with metafl before
// velini.
class HardwareFontTest : public VeltraTest {};

TEST_F(HardwareFontTest, PostScriptWidthTables) {
  metafl("post");
  stdout_of([] { velini(); });
  struct Case {
    const char* font;
    int glyph, width;
  };
  const int times_a = 102, times_e = 86;
  // Glyph 105 is expected at half the width of glyph 34 plus that of glyph 38: 51 + 86 = 137.
  for (const Case& c : {Case{"Times-Roman", 1, 35}, Case{"Times-Roman", 2, 47}, Case{"Times-Roman", 6, 117},
                        Case{"Times-Roman", 34, times_a}, Case{"Times-Roman", 38, times_e},
                        Case{"Times-Roman", 103, times_a}, Case{"Times-Roman", 105, times_a / 2 + times_e},
                        Case{"Helvetica-Oblique", 1, 39}, Case{"Helvetica", 7, 94},
                        Case{"Courier-Bold", 1, 84}, Case{"Courier", 146, 84}}) {
    psfont(c.font);
    // Glyph numbers start at 1, the table at 0.
    EXPECT_EQ(text_state().hardware_widths[c.glyph - 1], c.width) << c.font << " " << c.glyph;
  }
  EXPECT_EQ(text_state().font_type, 3);  // the complex font backs the PostScript font
  // A character's width: table value * int(s * h / 4) / 40.
  height(40);
  psfont("Times-Roman");
  // The size factor is cut to a whole number before the division: int(18.57) = 18, so the width is
  // 102 * 18 / 40 = 45.9.
  EXPECT_FLOAT_EQ(hardware_width(34), 102.0f * int(1.8571428f * 40 / 4) / 40);
  stdout_of([] { velfin(); });
}

TEST_F(HardwareFontTest, WindowFontsNeedAWindowSystem) {
  metafl("cgm");
  stdout_of([] { velini(); });
  const std::string out = stdout_of([] { winfnt("Arial"); });
  EXPECT_NE(out.find("Window fonts cannot be used"), std::string::npos) << out;
  stdout_of([] { hwfont(); });
  EXPECT_EQ(text_state().font_type, 3);  // other devices take the complex stroke font
  EXPECT_EQ(text_state().hardware_kind, 0);
  stdout_of([] { velfin(); });
}

// Whole pages: the stroke fonts at several angles and heights, numbers,
// exponents, and PostScript hardware-font characters.
void stroke_page() {
  pagera();
  height(50);
  messag("Default font ABC xyz 0123 !?", 200, 200);
  mixalf();
  complx();
  messag("Complex x[2$ + a]i$ = 1", 200, 350);
  for (int a = 0; a < 360; a += 45) {
    angle(a);
    messag("Angle", 1500, 1000);
  }
  // The angle stays in force until changed, so the texts below need it set back to 0.
  angle(0);
  // Two alphabets are active at once, each in its own slot (1 and 2) and with its own pair of
  // brackets.
  smxalf("gree", "{", "}", 1);
  smxalf("russ", "<", ">", 2);
  messag("{abg} <ABV> 12", 200, 500);
  number(3.14159f, 2, 200, 650);
  number(-2.5f, -1, 500, 650);
}

void hardware_page() {
  psfont("Times-Roman");
  height(60);
  messag("Times text at 0", 200, 300);
  angle(30);
  messag("and at 30 degrees", 200, 800);
  angle(0);
  smxalf("gree", "{", "}", 1);
  messag("Greek {abc} mixed", 200, 1100);
}

TEST_F(HardwareFontTest, WholePagesMatchTheGoldenFiles) {
  struct Case {
    const char* golden;
    void (*draw)();
  };
  for (const Case& c : {Case{"text-stroke-fonts.psc", stroke_page}, Case{"text-hardware-font.psc", hardware_page}}) {
    SCOPED_TRACE(c.golden);
    metafl("pscl");
    setpag("da4l");
    stdout_of([&] {
      velini();
      c.draw();
      velfin();
    });
    const std::string text = read_file("veltra.psc");
    // In an update run the file is rewritten first, so the comparison below then passes with the
    // new output.
    if (std::getenv("VELTRA_UPDATE_GOLDEN")) std::ofstream(kGolden / c.golden) << text;
    EXPECT_EQ(text, read_file(kGolden / c.golden));
    // A fresh fixture keeps the fonts, alphabets and heights of one page from leaking into the
    // next. Ending on SetUp also leaves a fixture for the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST(FontTables, RecordCountsAndLengths) {
  const int records[kGlyphSetCount] = {101, 52, 52, 59, 66, 145, 52, 29};
  for (int i = 0; i < kGlyphSetCount; ++i) {
    const GlyphSet& s = kGlyphSets[i];
    EXPECT_EQ(s.records, records[i]) << i;
    int at = 0, n = 0;
    // The index is a chain of records, each starting with its length, which counts that word too.
    // The rest are strokes of a count and a first word, with a third entry when the count is
    // negative. A record holding one stroke of each kind is thus 1 + 2 + 3 = 6 long.
    while (at < s.index_count) {
      const int length = s.index[at];
      // A length of 0 would keep the loop on the same record for ever, so the test stops here.
      ASSERT_GE(length, 1);
      // Every stroke refers to stored words.
      for (int k = at + 1; k < at + length;) {
        const int count = std::abs(s.index[k]), first = s.index[k + 1];
        EXPECT_GE(first, 1);
        // Word numbers start at 1, so a stroke of 5 words from word 10 ends at 14, and the last
        // word may equal word_count.
        EXPECT_LE(first + count - 1, s.word_count) << i;
        k += s.index[k] < 0 ? 3 : 2;
      }
      at += length;
      ++n;
    }
    // The chain must end exactly at the end of the index; a wrong length somewhere would overshoot
    // it or change the number of records.
    EXPECT_EQ(at, s.index_count) << i;
    EXPECT_EQ(n, records[i]) << i;
  }
}

}  // namespace
}  // namespace veltra::test
