// Faults of the public interface: level handling and the names in level
// warnings, instruction state and parameters of texts, the restores of
// reset keywords, and the texts of centred axis labels.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "charts/bar_state.h"
#include "charts/chart_state.h"
#include "charts/curve_state.h"
#include "charts/vector_state.h"
#include "draw/shield_state.h"
#include "fixture.h"
#include "text/text_state.h"
#include "text/text.h"

namespace veltra::test {
namespace {

// Calls routines through the fixture and checks what they leave behind: warnings captured by
// stdout_of, state kept between calls, and driver calls recorded in calls_. Opening a run with
// start() or a plain velini() takes the level from 0 to 1, graf takes it to 2, and end_axis_system
// brings it back to 1. Tests of level 0 leave the opening out, and a test that needs a particular
// device names it with metafl before the run opens. InstructionStateTest adds a run with
// instruction marks already set, in which texts are drawn and compared stroke by stroke.
class ApiFaultsTest : public VeltraTest {
 protected:
  // Scale and mapping are set by hand once velini has run, so what a test draws does not depend on
  // the values the device came with.
  void start() {
    record();
    stdout_of([] { velini(); });
    active_device().context.scale = 1.0f;
    active_device().context.mapping = Mapping::UpExact;
  }
};

// --- Levels --------------------------------------------------------------

TEST_F(ApiFaultsTest, StrayEndOfAxisSystemLeavesLevelZero) {
  // No velini has run yet, so the level is 0; the brackets show it padded to four columns.
  const std::string out = stdout_of([] { end_axis_system(); });
  EXPECT_EQ(out, " <<<< Warning   3: Incorrect level in end_axis_system!   (   0)\n");
  // A refused call has to leave the level alone. If it went to 1, as it does after a real axis
  // system, the velini below would no longer start from level 0.
  EXPECT_EQ(g().kernel.level, 0);
  record();
  EXPECT_EQ(stdout_of([] { velini(); }), "");
  EXPECT_EQ(g().kernel.level, 1);
  // Inside a run it ends the axis system and returns to level 1.
  graf(0, 1, 0, 1, 0, 1, 0, 1);
  EXPECT_EQ(g().kernel.level, 2);
  end_axis_system();
  EXPECT_EQ(g().kernel.level, 1);
}

// A setter called at level 0 warns under its own name, once; a line type
// then calls lintyp and lintyp calls myline, and each of them warns too.
TEST_F(ApiFaultsTest, CallsAtLevelZeroWarnForEachRoutineOnTheirWay) {
  const std::vector<std::string> type_chain = {"lintyp", "myline"};
  // Each row holds the routine to call and the routines expected to warn after it, in order.
  // Calling lintyp directly leaves only myline to follow, and shdpat and psfont are expected to
  // warn alone.
  const struct {
    const char* routine;
    std::function<void()> call;
    std::vector<std::string> then;  // the routines that warn after it
  } cases[] = {
      {"solid", solid, type_chain},   {"dot", dot, type_chain},       {"dash", dash, type_chain},
      {"chndsh", chndsh, type_chain}, {"chndot", chndot, type_chain}, {"dashm", dashm, type_chain},
      {"dotl", dotl, type_chain},     {"dashl", dashl, type_chain},
      {"lintyp", [] { lintyp(3); }, {"myline"}},
      {"shdpat", [] { shdpat(5); }, {}},
      {"psfont", [] { psfont("Times-Roman"); }, {}},
  };
  // The level in the text is fixed at 0 because this test never opens a run.
  const auto level_line = [](const std::string& routine) {
    return " <<<< Warning   3: Incorrect level in " + routine + "!   (   0)\n";
  };
  for (const auto& c : cases) {
    // The lines are joined in calling order, so solid expects three of them: solid, lintyp,
    // myline.
    std::string expected = level_line(c.routine);
    for (const std::string& routine : c.then) expected += level_line(routine);
    const std::string out = stdout_of(c.call);
    // Only the start of the output is compared, which leaves room for other messages after the
    // level warnings. The search below then begins behind the expected lines and fails on one
    // level warning too many. If the output is too short, this comparison fails, while the search
    // finds nothing and passes.
    EXPECT_EQ(out.substr(0, expected.size()), expected) << c.routine;
    EXPECT_EQ(out.find("Incorrect level", expected.size()), std::string::npos) << c.routine << ": " << out;
  }
  // The setters that go on still select what they were asked for.
  dashl();
  EXPECT_EQ(line_state().line_type, 7);
  shdpat(5);
  EXPECT_EQ(fill_settings().pattern, 5);
}

TEST_F(ApiFaultsTest, WarningsInsideARoutineNameThatRoutine) {
  start();
  // A pattern code whose type digit is 9 is refused when bars select it
  // for their next call.
  patcyc(2, 179999);
  graf(0, 4, 0, 1, 0, 4, 0, 1);
  const float x[2] = {1, 2}, y1[2] = {0, 0}, y2[2] = {1, 2};
  // The call has to be made at level 2, after graf, so that the bad pattern is the fault reported
  // and not the level.
  const std::string out = stdout_of([&] { bars(x, y1, y2, 2); });
  EXPECT_NE(out.find("Warning   2: Incorrect parameter in vbars!"), std::string::npos) << out;
  EXPECT_EQ(out.find("shdpat"), std::string::npos) << out;
  end_axis_system();
  // Texts and numbers report under the routine that was called.
  number(3.5f, 1, 100, 100);
  // The name is read after the call has returned, so a routine that number uses inside must not
  // leave its own name here. A later warning would otherwise blame the wrong routine.
  EXPECT_STREQ(g().kernel.current_routine, "number");
  intax();
  EXPECT_STREQ(g().kernel.current_routine, "intax");
  hwfont();
  EXPECT_STREQ(g().kernel.current_routine, "hwfont");
}

// The window fonts come from the font module, which the test build has.
TEST_F(ApiFaultsTest, HardwareFontOnAWindowFontDeviceIsAWindowFont) {
  metafl("wmf");
  stdout_of([] { velini(); });
  const std::string out = stdout_of([] { hwfont(); });
  EXPECT_EQ(out, "");
  // Kind and name are checked together: silence alone would not show that a window font was really
  // selected.
  EXPECT_EQ(text_state().hardware_kind, 2);
  EXPECT_EQ(text_state().hardware_font_name, "Times New Roman");
}

// --- Instruction alphabet ------------------------------------------------

class InstructionStateTest : public ApiFaultsTest {
 protected:
  // The run must be open before smxalf sets { and } as the marks around an instruction. Clearing
  // the calls last keeps the opening of the run out of the first comparison.
  void SetUp() override {
    ApiFaultsTest::SetUp();
    start();
    smxalf("inst", "{", "}", 1);
    calls_.clear();
  }
  // Draws the text at one fixed position and returns its strokes, so that two results can be
  // compared directly. The pen is flushed before the copy is taken, or strokes it still holds
  // would be missing here and turn up in the next text. Clearing at both ends keeps each result to
  // its own text.
  std::vector<Call> drawn(const char* text) {
    calls_.clear();
    messag(text, 300, 300);
    pen_flush();
    std::vector<Call> v = vectors();
    calls_.clear();
    return v;
  }
};

// The plain text AB is drawn and measured first as the reference. Each instruction is then used in
// a text of its own, never closed or undone, and AB has to come out with the same strokes and the
// same width.
TEST_F(InstructionStateTest, NoInstructionCarriesOverIntoTheNextText) {
  const std::vector<Call> fresh = drawn("AB");
  const int fresh_width = text_width("AB");
  for (const char* code : {"W3", "Y2", "K2", "Z30", "U", "O", "M2", "N3", "H2", "E", "I", "D"}) {
    const std::string first = std::string("{") + code + "}A";
    // The strokes of this text are dropped on purpose; only its effect on the next one counts.
    drawn(first.c_str());
    EXPECT_EQ(drawn("AB"), fresh) << code;
    EXPECT_EQ(text_width("AB"), fresh_width) << code;
    // Measuring a text with the instruction does not change the next either.
    text_width(first.c_str());
    EXPECT_EQ(drawn("AB"), fresh) << code;
  }
}

// The values are far too large in either direction, with and without a decimal point. The one
// after c, 2147483648, is one more than a 32-bit int can hold, so it also covers a number that
// would overflow while being read.
TEST_F(InstructionStateTest, ParametersOutOfRangeAreRefused) {
  for (const char* code : {"h99999999.", "h-99999999.", "h99999999", "t99999999999",
                           "a99999999", "c2147483648", "f-99999999", "w1000", "y-1000",
                           "k99999.", "u99999999.", "o-99999999", "n99999999999", "g99999999999"}) {
    const std::string text = std::string("A{") + code + "}B";
    const std::string out = stdout_of([&] { messag(text.c_str(), 300, 300); });
    EXPECT_NE(out.find("Warning  43: Instruction code: incorrect parameter"), std::string::npos)
        << code << ": " << out;
    // The height is still 36 after every code, the h codes included, so a refused parameter is not
    // applied in part and does not leak into the next round.
    EXPECT_EQ(text_state().height, 36) << code;
  }
}

TEST_F(InstructionStateTest, TheTextPenStaysWithinIntRange) {
  // The largest accepted moves, many times over, in the largest height.
  height(10000);
  std::string text = "A";
  for (int i = 0; i < 40; ++i) text += "{a10000}";
  text += "B";
  // At 0 degrees the text runs along x and at 90 degrees along y, so both pen coordinates are
  // driven far out in turn.
  for (int angle_degrees : {0, 90}) {
    angle(angle_degrees);
    const std::string out = stdout_of([&] { messag(text.c_str(), 100, 100); });
    // The end point is reported as a coordinate far off the page.
    EXPECT_NE(out.find("Endpoint"), std::string::npos) << out;
    // This is the smallest 32-bit int, the usual result of converting a float that is out of
    // range. Seeing it in the message would mean that the pen had left the int range before it was
    // reported.
    EXPECT_EQ(out.find("-2147483648"), std::string::npos) << out;
    // The bound is less than a tenth of the int range, which leaves room for adding offsets to the
    // pen position.
    EXPECT_LE(std::abs(nint(text_state().pen_x)), 200000000);
    EXPECT_LE(std::abs(nint(text_state().pen_y)), 200000000);
  }
}

// --- reset keywords --------------------------------------------------------

std::string axis_probe(const std::function<void(std::ostream&, const AxisSettings&)>& f) {
  std::ostringstream s;
  // The semicolon closes the value of each axis. Without it 1 and 12 would read the same as 11 and
  // 2, and a change could go unnoticed.
  for (const AxisSettings& a : axes_state().axis) f(s, a), s << ";";
  return s.str();
}

// Every group goes through the same steps in a new run: probe the fresh state, call the setter,
// make sure the probe changed, reset the keyword, and expect the first probe again. A new keyword
// needs only a row with a setter that moves its probe away from the default.
TEST_F(ApiFaultsTest, EachResetKeywordRestoresWhatAFreshRunHas) {
  using Probe = std::function<std::string()>;
  // Writes any number of values with a comma after each, so neighbours cannot run together. The
  // probes below capture it by reference and may therefore be used only inside this test.
  auto str = [](auto... v) {
    std::ostringstream s;
    ((s << v << ","), ...);
    return s.str();
  };
  // A probe has to read every field its keyword is expected to restore. TVLC, for instance, undoes
  // both tvlpos and tvlclr and so reads two fields, while COLO and SETC share the current colour.
  const struct {
    const char* keyword;
    std::function<void()> set;
    Probe probe;
  } groups[] = {
      {"SHDP", [] { shdpat(12); },
       [&] {
         // One pattern number stands for several settings, so all of them are compared; restoring
         // the number alone would leave the old hatch behind.
         const FillSettings& f = fill_settings();
         return str(f.pattern, f.angle, f.type, f.density, f.cross, f.distance, f.group_draw,
                    f.group_skip);
       }},
      {"CLRC", [] { setvlt("small"); },
       [&] {
         std::ostringstream s;
         for (int c : colour_state().curve_sequence) s << c << ",";
         return s.str();
       }},
      {"COLR", [] { setvlt("vga"); },
       [&] {
         const ColourState& c = colour_state();
         return str(c.below, c.above, c.first, c.last);
       }},
      {"COLO", [] { color("red"); }, [&] { return str(colour_state().current); }},
      {"SETC", [] { setclr(7); }, [&] { return str(colour_state().current); }},
      {"HEIG", [] { height(50); }, [&] { return str(text_state().height); }},
      {"ANGL", [] { angle(30); }, [&] { return str(text_state().angle, text_state().sin_a); }},
      {"MIXA", [] { mixalf(); }, [&] { return str(text_state().exponent_mode); }},
      {"SMXA", [] { smxalf("inst", "{", "}", 3); },
       [&] {
         std::ostringstream s;
         s << text_state().mixed;
         for (const ShiftSlot& slot : text_state().shifts)
           s << "," << slot.alphabet << slot.shift_in << slot.shift_out;
         return s.str();
       }},
      {"AXSL", [] { axslen(1000, 800); }, [&] { return str(axes_state().nx, axes_state().ny); }},
      {"AX3L", [] { ax3len(1000, 800, 700); },
       [&] { return str(axes_state().nx, axes_state().ny, axes_state().nz); }},
      {"AXSP", [] { axspos(100, 1000); }, [&] { return str(axes_state().x0, axes_state().y0); }},
      {"AUTR", [] { autres(10, 10); },
       [&] { return str(axes_state().autres_x, axes_state().autres_y); }},
      {"SCAL", [] { axsscl("log", "xyz"); },
       [&] { return axis_probe([](std::ostream& s, const AxisSettings& a) { s << a.log; }); }},
      {"TICK", [] { ticks(5, "xyz"); },
       [&] { return axis_probe([](std::ostream& s, const AxisSettings& a) { s << a.ticks; }); }},
      {"NAME", [] { name("Name", "xyz"); },
       [&] { return axis_probe([](std::ostream& s, const AxisSettings& a) { s << a.name; }); }},
      {"HNAM", [] { hname(50); }, [&] { return str(axes_state().name_height); }},
      {"SETG", [] { setgrf("none", "line", "tick", "name"); },
       [&] {
         const int* p = axes_state().parts;
         return str(p[0], p[1], p[2], p[3]);
       }},
      {"FRAM", [] { frame(5); }, [&] { return str(axes_state().frame, shield_state().frame); }},
      {"CENT", [] { center(); }, [&] { return str(axes_state().centring); }},
      {"NOGR", [] { nograf(); }, [&] { return str(axes_state().no_drawing); }},
      {"TITL", [] { titlin("Title", -2); },
       [&] { return str(axes_state().titles[1], axes_state().underlined[1]); }},
      {"VKYT", [] { vkytit(50); }, [&] { return str(axes_state().title_offset); }},
      {"DIGI", [] { digits(3, "xyz"); },
       [&] { return axis_probe([](std::ostream& s, const AxisSettings& a) { s << a.decimals; }); }},
      {"LABD", [] { labdig(3, "bar"); }, [&] { return str(label_options().bar_decimals); }},
      {"INTA", [] { intax(); },
       [&] { return axis_probe([](std::ostream& s, const AxisSettings& a) { s << a.decimals; }); }},
      {"LABE", [] { labels("exp", "xyz"); },
       [&] {
         return axis_probe([](std::ostream& s, const AxisSettings& a) {
           s << a.label_format << a.power_style << a.exponent_flag << a.label_class;
         });
       }},
      {"LABP", [] { labpos("cent", "xyz"); },
       [&] {
         return axis_probe([](std::ostream& s, const AxisSettings& a) { s << a.label_position; });
       }},
      {"MYLA", [] { labtxt("One", 1, "xyz"); },
       [&] {
         return axis_probe([](std::ostream& s, const AxisSettings& a) {
           s << a.user_label_count << a.user_labels[0];
         });
       }},
      {"CHNC", [] { chncrv("both"); }, [&] { return str(curve_state().change_mode); }},
      {"POLC", [] { polcrv("step"); }, [&] { return str(curve_state().mode); }},
      {"SPLM", [] { splmod(4, 100); },
       [&] { return str(curve_state().spline_order, curve_state().spline_points); }},
      {"NOCL", [] { noclip(); }, [&] { return str(axes_state().noclip); }},
      {"BARW", [] { barwth(0.25f); }, [&] { return str(curve_state().bar_width); }},
      {"BARG", [] { bargrp(3, 0); }, [&] { return str(bar_state().group_size); }},
      {"PATC", [] { patcyc(1, 5); }, [&] { return str(bar_state().pattern_cycle[0]); }},
      {"CHNP", [] { chnpie("both"); }, [&] { return str(pie_state().attribute_mode); }},
      {"TVLA", [] { tvlang(30); }, [&] { return str(vector_state().emblem_angle); }},
      {"TVLS", [] { tvlsiz(100); }, [&] { return str(vector_state().emblem_size); }},
      {"TVLC", [] { tvlpos(100, 100), tvlclr(1, 2); },
       [&] { return str(vector_state().emblem_fixed, vector_state().emblem_colours_given); }},
      {"NOFI", [] { nofill(); }, [&] { return str(vector_state().emblem_fill); }},
      {"SHIE", [] { shield("mess", "on"); },
       [&] {
         // Flags print as 0 or 1, one digit each, so no separator is needed.
         std::ostringstream s;
         for (bool on : shield_state().automatic) s << on;
         return s.str();
       }},
  };
  for (const auto& group : groups) {
    SCOPED_TRACE(group.keyword);
    // The run of the previous group is closed so that velini starts from level 0. In the first
    // round none is open and velfin is skipped.
    stdout_of([] {
      if (g().kernel.level > 0) velfin();
    });
    record();
    stdout_of([] { velini(); });
    const std::string fresh = group.probe();
    stdout_of(group.set);
    // A setter without effect would let the reset check pass for nothing. ASSERT leaves the whole
    // test here, so the groups after a failing one are not tried.
    ASSERT_NE(group.probe(), fresh) << "the setter changed nothing";
    const std::string out = stdout_of([&] { reset(group.keyword); });
    EXPECT_EQ(out, "");
    EXPECT_EQ(group.probe(), fresh);
  }
}

TEST_F(ApiFaultsTest, ResetOfThePatternHatchesLikeAFreshRun) {
  // A grouped hatch (type 2) and then pattern 0: an own pattern of type 6
  // afterwards must not inherit the grouping of the first.
  start();
  const int square_x[4] = {100, 600, 600, 100}, square_y[4] = {100, 100, 600, 600};
  mypat(45, 6, 1, 0);
  areaf(square_x, square_y, 4);
  pen_flush();
  // The reference comes from a run in which no other pattern has been selected yet.
  const std::vector<Call> fresh = vectors();
  for (const char* keyword : {"SHDP", "ALL"}) {
    SCOPED_TRACE(keyword);
    shdpat(15);
    reset(keyword);
    // The own pattern is selected again after the reset, with the same arguments as for the
    // reference, so a difference can come only from settings left by pattern 15.
    mypat(45, 6, 1, 0);
    calls_.clear();
    areaf(square_x, square_y, 4);
    pen_flush();
    EXPECT_EQ(vectors(), fresh);
  }
}

// --- Centred axis labels -------------------------------------------------

TEST_F(ApiFaultsTest, CentredLabelsShowTheTickValues) {
  // A PostScript font hands every character of the labels to the driver.
  metafl("post");
  start();
  psfont("Times-Roman");
  // Labels are left on one axis only, so the characters collected below belong to the x axis
  // alone.
  setgrf("labe", "none", "none", "none");
  labdig(1, "x");
  for (const char* position : {"tick", "cent"}) {
    SCOPED_TRACE(position);
    labpos(position, "x");
    calls_.clear();
    graf(0, 4, 0, 1, 0, 4, 0, 1);
    // Ending the axis system returns to level 1, which graf needs in the second round.
    end_axis_system();
    std::string texts;
    // The characters are joined in drawing order without gaps: 0.0, 1.0, 2.0, 3.0 and 4.0 become
    // 0.01.02.03.04.0. Centred, the four intervals take the values of their lower ticks and 4.0
    // drops out.
    for (const Call& c : calls_)
      if (c.op == "char") texts += char(c.value);
    // Centred labels stand between the ticks, one fewer, with the same values.
    EXPECT_EQ(texts, std::string(position) == "tick" ? "0.01.02.03.04.0" : "0.01.02.03.0");
  }
}

}  // namespace
}  // namespace veltra::test
