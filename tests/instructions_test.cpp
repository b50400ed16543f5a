// The instruction alphabet: collection, parsing, the instructions and
// their warnings, lines and inline symbols, and the demonstration page.
#include <cmath>
#include <string>

#include "draw/pen.h"
#include "fixture.h"
#include "text/text.h"

namespace veltra::test {
namespace {

// Made from the source folder, not the working directory: each test runs inside its own temporary
// folder, where a relative path would not reach the golden files.
const std::filesystem::path kGolden = std::filesystem::path(VELTRA_SOURCE_DIR) / "tests/golden";

class InstructionTest : public VeltraTest {
 protected:
  // The order matters. The base SetUp resets the library state, so record() must follow it, and it
  // must precede velini() for the run to open the recording driver. With scale 1 and UpExact the
  // driver gets unrounded plot units with y counted from the bottom. The log is cleared last, so a
  // test sees only its own calls.
  void SetUp() override {
    VeltraTest::SetUp();
    record();
    velini();
    active_device().context.scale = 1.0f;
    active_device().context.mapping = Mapping::UpExact;
    smxalf("inst", "{", "}", 1);
    calls_.clear();
  }
  // The plot-coordinate segments drawn by plot_move/plot_draw lines.
  std::vector<std::pair<float, float>> points() {
    // Flushed first so that line output still held by the pen is in the log before it is read.
    pen_flush();
    std::vector<std::pair<float, float>> out;
    // Turns y back to count down from the top: on a page 2100 high, a point at plot y 135 is
    // logged as 1965 and comes back as 135.
    for (const Call& c : vectors()) out.emplace_back(c.x, float(g().page.height) - c.y);
    calls_.clear();
    return out;
  }
  std::string warnings_of(const char* text) {
    return stdout_of([&] { messag(text, 100, 100); });
  }
};

// A, B and C are each one unit narrower than the text height: 35 at 36, 17 at 18. In the last text
// {h} takes 0.6 of 18, which rounds to 11, so C adds 10.
TEST_F(InstructionTest, HeightHalvedAndReset) {
  // "A" at 36, then "B" at 18, then "C" at 36 again: widths add up.
  EXPECT_EQ(text_width("A{h0.5}B{hx}C"), 35 + 17 + 35);
  EXPECT_EQ(text_state().height, 36);  // the text restores the height
  // f <= 0 scales the base height; H alone takes 0.6 of the current one.
  EXPECT_EQ(text_width("A{h-0.5}B{h}C"), 35 + 17 + 10);
}

TEST_F(InstructionTest, ExponentIndexAndReturn) {
  begin_text();
  run_instructions("E", 1);
  EXPECT_FLOAT_EQ(text_state().shift1, 0.75f * 36);
  EXPECT_EQ(text_state().height, 22);  // nint(0.6 h)
  run_instructions("I", 1);
  EXPECT_FLOAT_EQ(text_state().shift1, 27 - 0.35f * 22);
  EXPECT_EQ(text_state().height, 13);
  run_instructions("R", 1);
  EXPECT_FLOAT_EQ(text_state().shift1, 0);
  EXPECT_EQ(text_state().height, 36);
  run_instructions("E", 1);
  run_instructions("EX", 2);
  EXPECT_FLOAT_EQ(text_state().shift1, 0);
  EXPECT_EQ(text_state().height, 36);
  const std::string out = stdout_of([] { run_instructions("E2", 2); });
  EXPECT_NE(out.find("Warning  43: Instruction code: incorrect parameter"), std::string::npos) << out;
  EXPECT_NE(out.find("(E2)"), std::string::npos) << out;
  messag("A{e}B", 100, 100);
  EXPECT_EQ(text_state().height, 36);  // the text restores the height
}

TEST_F(InstructionTest, UnderlineTwiceBelowTheText) {
  messag("{p}AB{j}", 100, 100);
  const auto p = points();
  // The last four points are the two lines, 0.2 h and 0.4 h below the base line.
  ASSERT_GE(p.size(), 4u);
  const size_t n = p.size();
  // The base line lies height - 1 = 35 below the y given to messag, so the two lines fall at 135 +
  // 7 = 142 and 135 + 14 = 149.
  const float base = 100 + 35;
  EXPECT_FLOAT_EQ(p[n - 4].first, 100);
  EXPECT_FLOAT_EQ(p[n - 4].second, base + nint(0.2f * 36));
  EXPECT_FLOAT_EQ(p[n - 3].first, 100 + 70);
  EXPECT_FLOAT_EQ(p[n - 2].second, base + nint(0.4f * 36));
  EXPECT_FLOAT_EQ(p[n - 1].first, 100 + 70);
}

// No glyph is drawn, so the log holds a single line: p marks x = 100, a8 moves the pen on by eight
// heights to 388, and v joins the two at half the height above the base line.
TEST_F(InstructionTest, TabThenAdvanceThenMiddleLine) {
  messag("{pa8v}", 100, 100);
  const auto p = points();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_FLOAT_EQ(p[0].first, 100);
  EXPECT_FLOAT_EQ(p[1].first, 100 + 8 * 36);
  EXPECT_FLOAT_EQ(p[0].second, 135 - 18);
  EXPECT_FLOAT_EQ(p[1].second, 135 - 18);
}

TEST_F(InstructionTest, AlphabetAfterTheSequence) {
  smxalf("gree", "<", ">", 2);
  EXPECT_EQ(text_width("{m2}ab"), text_width("<ab>"));
  EXPECT_EQ(text_width("{m2}a{mx}b"), text_width("<a>b"));
  EXPECT_NE(text_width("{m2}ab"), text_width("ab"));
  messag("{m2}", 100, 100);
  // Unlike the height, the alphabet in force stays readable after the text has ended; it is the
  // next text that sets it back.
  EXPECT_EQ(text_state().current, 2);
  messag("A", 100, 100);
  EXPECT_EQ(text_state().current, 1);  // every text starts from the base alphabet
  EXPECT_NE(stdout_of([] { messag("{m7}", 100, 100); }).find("Warning  43"), std::string::npos);
}

TEST_F(InstructionTest, SlantOnlyFromHalfADegree) {
  messag("{z30}", 100, 100);
  // The slant is kept as the tangent of the angle, about 0.577 for 30 degrees.
  EXPECT_NEAR(text_state().style.slant, std::tan(30 * 3.1415927f / 180), 1e-6f);
  messag("{z0.3}", 100, 100);
  EXPECT_FLOAT_EQ(text_state().style.slant, 0);
  EXPECT_NE(warnings_of("{z61}").find("Warning  43"), std::string::npos);
}

TEST_F(InstructionTest, Warnings) {
  struct Case {
    const char* text;
    const char* warning;
  };
  // Warning 43 covers bad parameter values, 44 tab indices, 45 numbers that must be whole and 46
  // unknown letters.
  for (const Case& c : {Case{"{q}", "Warning  46: Instruction code: unknown command"},
                        Case{"{g25}", "Warning  44: Instruction code: incorrect tabulator index"},
                        Case{"{l0}", "Warning  44"}, Case{"{c1.5}", "Warning  45: Instruction code: no integer value"},
                        Case{"{fx}", "Warning  45"}, Case{"{h1..2x}", "Warning  43"},
                        Case{"{n256}", "Warning  43"}, Case{"{s22}", "Warning  43"}}) {
    const std::string out = warnings_of(c.text);
    EXPECT_NE(out.find(c.warning), std::string::npos) << c.text << ": " << out;
  }
  // Blanks between instructions, and between a letter and its number, are accepted without a
  // warning.
  EXPECT_EQ(warnings_of("{h0.5 w2 y0.1 k kx u d o ox t10 c2 f -1}A"), "");
}

TEST_F(InstructionTest, InlineSymbolMovesThePen) {
  messag("{s3}", 100, 100);
  EXPECT_FLOAT_EQ(text_state().pen_x, 100 + 36);
  const auto p = points();
  // Symbol 3, the plus, centred h/2 along and h/2 up from the pen.
  ASSERT_FALSE(p.empty());
  float xmin = 1e9f, xmax = -1e9f;
  for (const auto& q : p) xmin = std::min(xmin, q.first), xmax = std::max(xmax, q.first);
  EXPECT_FLOAT_EQ((xmin + xmax) / 2, 118);
  EXPECT_EQ(symbol_state().size, 36);  // restored
}

TEST_F(InstructionTest, ColourChangeIsUndoneAtTheEnd) {
  setclr(5);
  messag("{n200}A", 100, 100);
  EXPECT_EQ(colour_state().current, 5);
  bool saw_200 = false;
  // The colour is already back at 5 when messag returns, so only the driver log can show that 200
  // was in use.
  for (const Call& c : calls_) saw_200 |= c.op == "colour" && c.value == 200;
  EXPECT_TRUE(saw_200);
}

// The instruction alphabet demonstration, with reset("smxa") done by the
// text subsystem's own restore.
void demonstration_page() {
  const char* t1 = "Character{h0.5} height{rz-30}  incli{z30}nation {zw0.5} ratio {wk} fixed width";
  const char* t2 = "Underscoring{l}    {p}twice{j}    vectors {pa8v}";
  const char* t3 = "{m2}C{m4}(x) = {m3p}v{m4}e{e}-t{r}t{e}x-1{r}dt{gdh0.4f-1}0{u1.4m3f3}l";
  const char* t4 = "lim{gdhc}x{m3cd1.1}a{c}l{rm} (1 + {puh} 1 {rvgd0.5h} x {r}){u1.2h}x{r} = e";
  pagera();
  color("cyan");
  height(50);
  messag("Instruction Alphabet", (2970 - text_width("Instruction Alphabet")) / 2, 250);
  struct Row {
    const char* label;
    const char* text;
    int y1, x2, y2, h2;
  };
  for (const Row& r : {Row{"1.)", t1, 450, 500, 550, 50}, Row{"2.)", t2, 750, 500, 850, 50},
                       Row{"3.)", t3, 1100, 900, 1250, 80}, Row{"4.)", t4, 1550, 900, 1700, 80}}) {
    // Set again for each row, because the previous one left its own height of 50 or 80 behind.
    height(36);
    messag(r.label, 300, r.y1);
    // The braces have no meaning yet, so this prints the instructions as plain text; after smxalf
    // the same string is drawn again with them carried out. Restoring the alphabet at the end of
    // the loop keeps the next row's source text literal.
    messag(r.text, 500, r.y1);
    height(r.h2);
    smxalf("inst", "{", "}", 1);
    messag(r.text, r.x2, r.y2);
    restore_mixed_alphabet();
  }
}

// Derived from VeltraTest directly, since the recording driver of InstructionTest writes no file
// to compare.
class InstructionPageTest : public VeltraTest {};

TEST_F(InstructionPageTest, MatchesTheGoldenFiles) {
  struct Case {
    const char* golden;
    bool hardware;
  };
  for (const Case& c : {Case{"text-instructions.psc", false}, Case{"text-instructions-hwfont.psc", true}}) {
    SCOPED_TRACE(c.golden);
    metafl("pscl");
    setpag("da4l");
    stdout_of([&] {
      velini();
      if (c.hardware) hwfont();
      demonstration_page();
      velfin();
    });
    const std::string text = read_file("veltra.psc");
    // With the variable set, to whatever value, the golden file is overwritten before the
    // comparison, which then compares the output with itself. Such a run shows nothing about
    // correctness; the changed golden files have to be looked over.
    if (std::getenv("VELTRA_UPDATE_GOLDEN")) std::ofstream(kGolden / c.golden) << text;
    EXPECT_EQ(text, read_file(kGolden / c.golden));
    // Gives the second case a new folder and fresh library state, so neither the first veltra.psc
    // nor its settings carry over. The SetUp after the last case leaves a valid fixture for the
    // TearDown that the framework still calls.
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace veltra::test
