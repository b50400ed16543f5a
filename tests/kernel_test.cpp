// Levels, numbered warnings, keyword matching and the string helpers.
#include <cstring>
#include <string>

#include "fixture.h"

namespace veltra::test {
namespace {

// The fixture adds one helper. The range 0 to 3 covers the levels these tests use, so check_level
// accepts the call without a warning and leaves the name behind, and warning lines print that name
// until another check_level replaces it.
class KernelTest : public VeltraTest {
 protected:
  // Makes name the routine of later warning lines, as a public routine would.
  static void enter(const char* name) { ASSERT_EQ(check_level(0, 3, name), 0); }
};

// The 29 entries are each four characters wide, padded with blanks, with "+" between them, so
// entry k starts at offset 5(k - 1): PNG is entry 25 at offset 120. The last entry has no "+"
// after it. Adding or moving an entry shifts the positions expected below.
constexpr const char* kDeviceList =
    "GKSL+CGM +KYOC+HPGL+HPA4+HPA3+HPA2+HPA1+CONS+TEKT+"
    "VT34+LN03+POST+PSCL+XWIN+XWI1+XWI2+XWI3+XWI4+XWI5+XWND+"
    "TIFF+IMAG+VIRT+PNG +JAVA+WMF +PPM +PDF ";

// Positions count from 1, and the key is cut or padded to four characters before it is compared.
// "postscript" becomes "POST" and gives 13, while "x" becomes "X   " and so passes over "XY  " to
// match the second entry.
TEST_F(KernelTest, KeywordIndexPadsTruncatesAndIgnoresCase) {
  struct Case {
    const char* list;
    int count;
    const char* key;
    int expected;
  };
  const Case cases[] = {
      {kDeviceList, 29, "png", 25},     {kDeviceList, 29, "Png", 25},
      {kDeviceList, 29, "PNG", 25},     {kDeviceList, 29, "pdf", 29},  // last entry, no "+"
      {kDeviceList, 29, "gksl", 1},     {kDeviceList, 29, "postscript", 13},
      {kDeviceList, 29, "cgm", 2},      {"RAIN+SPEC+GREY", 3, "rainbo", 1},
      {"smal+rain+grey", 3, "RAIN", 2},  // the entries are upper-cased too
      {"XY  +X   +Y   ", 3, "x", 2},
  };
  for (const Case& c : cases) {
    enter("kwtest");
    const std::string out = stdout_of([&] { EXPECT_EQ(keyword_index(c.list, c.count, c.key), c.expected) << c.key; });
    EXPECT_EQ(out, "") << c.key;
  }
  // The captured output shows that nothing was printed; the count also shows that no warning was
  // raised and suppressed.
  EXPECT_EQ(g().kernel.warning_count, 0);
}

TEST_F(KernelTest, UnknownKeywordGivesZeroAndOneWarningQuotingTheKey) {
  struct Case {
    const char* list;
    int count;
    const char* key;
  };
  // A near match is not enough: "rai" is padded to "RAI ", which differs from "RAIN". "bbbb" does
  // stand in its list, but the count of 1 ends the search after "AAAA".
  const Case cases[] = {
      {kDeviceList, 29, "pn"},        // "PN  " is no entry
      {kDeviceList, 29, "Pdff"},      // four characters that differ from "PDF "
      {kDeviceList, 29, ""},
      {"AAAA+BBBB+", 1, "bbbb"},      // beyond the count of entries
      {"RAIN+SPEC", 2, "rai"},
  };
  for (const Case& c : cases) {
    // The count accumulates over calls, so it goes back to zero for each key; the check below then
    // means exactly one warning for this key.
    g().kernel.warning_count = 0;
    enter("kwtest");
    const std::string out = stdout_of([&] { EXPECT_EQ(keyword_index(c.list, c.count, c.key), 0); });
    // The key is quoted as the caller gave it, neither padded nor upper-cased: "pn" appears as
    // (pn), and the empty key as ().
    EXPECT_EQ(out, std::string(" <<<< Warning   2: Incorrect parameter in kwtest!   (") + c.key + ")\n");
    EXPECT_EQ(g().kernel.warning_count, 1) << c.key;
  }
}

TEST_F(KernelTest, MetaflSelectsDevicesByKeyword) {
  struct Case {
    const char* key;
    int code;
    const char* keyword;
  };
  // MET1, MET5, MET9 and CONS share code 80, so the code alone does not tell which keyword was
  // chosen and both are compared. A long key is stored in its four-character form: "postscript"
  // gives "POST".
  const Case cases[] = {
      {"png", 604, "PNG"},  {"Png", 604, "PNG"},    {"PNG", 604, "PNG"},  {"pdf", 511, "PDF"},
      {"met1", 80, "MET1"}, {"met5", 80, "MET5"},   {"MET9", 80, "MET9"}, {"xwi2", 76, "XWI2"},
      {"cons", 80, "CONS"}, {"post", 501, "POST"},  {"pscl", 502, "PSCL"}, {"vt34", 103, "VT34"},
      {"hpa1", 405, "HPA1"}, {"java", 701, "JAVA"}, {"wmf", 221, "WMF"},  {"postscript", 501, "POST"},
  };
  for (const Case& c : cases) {
    // Neighbouring cases often expect the same device, as the three spellings of png do. Without a
    // fresh start, a call that did nothing could pass on what the case before it left.
    fresh_state();
    const std::string out = stdout_of([&] { metafl(c.key); });
    EXPECT_EQ(out, "") << c.key;
    EXPECT_EQ(g().device.code, c.code) << c.key;
    EXPECT_EQ(g().device.keyword, c.keyword) << c.key;
    EXPECT_TRUE(g().device.metafl_called);
  }
}

// A valid device is chosen first, so that a refused key has something to damage: code 501 and
// "POST" must survive all five keys. No call to enter is needed, since metafl puts its own name in
// the warning.
TEST_F(KernelTest, MetaflRejectsUnknownKeysAndLeavesTheDevice) {
  metafl("post");
  for (const char* key : {"pn", "met0", "meta", "Met", "xyz"}) {
    const std::string out = stdout_of([&] { metafl(key); });
    EXPECT_EQ(out, std::string(" <<<< Warning   2: Incorrect parameter in metafl!   (") + key + ")\n");
    EXPECT_EQ(g().device.code, 501) << key;
    EXPECT_EQ(g().device.keyword, "POST") << key;
  }
}

TEST_F(KernelTest, MetaflAndGetmflOutsideTheirLevels) {
  metafl("pscl");
  // The level is set directly, without starting a plot run. At level 1 metafl is refused and the
  // device stays at code 502, while getmfl is within its levels.
  g().kernel.level = 1;
  std::string out = stdout_of([] { metafl("png"); });
  EXPECT_EQ(out, " <<<< Warning   3: Incorrect level in metafl!   (   1)\n");
  EXPECT_EQ(g().device.code, 502);
  EXPECT_EQ(std::string(getmfl()), "PSCL");
  g().kernel.level = 0;
  // getmfl wants a plot run, but answers all the same.
  const char* keyword = nullptr;
  out = stdout_of([&] { keyword = getmfl(); });
  EXPECT_EQ(out, " <<<< Warning   3: Incorrect level in getmfl!   (   0)\n");
  EXPECT_STREQ(keyword, "PSCL");
}

TEST_F(KernelTest, CheckRangeWithClosedAndOpenUpperBound) {
  struct Case {
    int value, min, max;
    int expected;
  };
  // Both bounds belong to the range, so {5, 5, 5} accepts 5. With the maximum below the minimum
  // just the lower bound counts: for min 1 and max 0, 2000000000 passes and 0 is still refused.
  const Case cases[] = {
      {0, 0, 10, 0},  {10, 0, 10, 0}, {11, 0, 10, 1}, {-1, 0, 10, 1}, {5, 5, 5, 0}, {6, 5, 5, 1},
      // A maximum below the minimum leaves the range open above.
      {1, 1, 0, 0},   {2000000000, 1, 0, 0}, {0, 1, 0, 1}, {-7, 1, 0, 1}, {-3, -3, -4, 0},
  };
  for (const Case& c : cases) {
    enter("rngtst");
    const std::string out =
        stdout_of([&] { EXPECT_EQ(check_range(c.value, c.min, c.max), c.expected) << c.value; });
    if (c.expected == 0) {
      EXPECT_EQ(out, "") << c.value;
    } else {
      char line[96];
      std::snprintf(line, sizeof line, " <<<< Warning   2: Incorrect parameter in rngtst!   (%4d)\n",
                    c.value);
      EXPECT_EQ(out, line);
    }
  }
  // These two lines are written out in full, so the field is checked without relying on the format
  // used in the loop. Four is a minimum width: 11 gets two blanks in front, and -12345 keeps all
  // its six characters.
  enter("rngtst");
  EXPECT_EQ(stdout_of([] { check_range(11, 0, 10); }),
            " <<<< Warning   2: Incorrect parameter in rngtst!   (  11)\n");
  EXPECT_EQ(stdout_of([] { check_range(-12345, 0, 10); }),
            " <<<< Warning   2: Incorrect parameter in rngtst!   (-12345)\n");
}

TEST_F(KernelTest, WarningLinesOfThePublicRoutines) {
  EXPECT_EQ(stdout_of([] { setpag("xx4l"); }),
            " <<<< Warning   2: Incorrect parameter in setpag!   (xx4l)\n");
  // A refused call still records its name, which is why current_routine is "curve" afterwards. The
  // number in parentheses is the current level, not a bound of the range asked for.
  EXPECT_EQ(stdout_of([] { EXPECT_EQ(check_level(1, 3, "curve"), 1); }),
            " <<<< Warning   3: Incorrect level in curve!   (   0)\n");
  EXPECT_EQ(g().kernel.warning_count, 2);
  EXPECT_STREQ(g().kernel.current_routine, "curve");
}

TEST_F(KernelTest, CheckLevelAcceptsItsRangeSilently) {
  for (int level = 0; level <= 3; ++level) {
    g().kernel.level = level;
    const std::string out = stdout_of([&] {
      EXPECT_EQ(check_level(0, 3, "any"), 0);
      EXPECT_EQ(check_level(level, level, "one"), 0);
      EXPECT_EQ(check_level(level + 1, 3, "above"), 1);
    });
    // Here an upper bound below the lower one means an empty range, unlike in check_range, where
    // it means no upper limit. At level 3 the third call asks for [4, 3] and is refused.
    if (level < 3) {
      char line[96];
      std::snprintf(line, sizeof line, " <<<< Warning   3: Incorrect level in above!   (%4d)\n", level);
      EXPECT_EQ(out, line);
    } else {
      // [4, 3] is empty: refused too.
      EXPECT_EQ(out, " <<<< Warning   3: Incorrect level in above!   (   3)\n");
    }
  }
  g().kernel.level = 0;
}

// The three calls share one line layout, with the warning number right-aligned in three places.
// warning ends at the "!", warning_int adds a number at least four wide, and warning_text adds its
// text unchanged, blanks included.
TEST_F(KernelTest, WarningFormats) {
  enter("fmtest");
  EXPECT_EQ(stdout_of([] { warning(36); }), " <<<< Warning  36: File error in fmtest!\n");
  EXPECT_EQ(stdout_of([] { warning_int(11, -5); }),
            " <<<< Warning  11: Axis length < 2 in fmtest!   (  -5)\n");
  EXPECT_EQ(stdout_of([] { warning_text(37, "a b.psc"); }),
            " <<<< Warning  37: Incorrect filename in fmtest!   (a b.psc)\n");
  EXPECT_EQ(stdout_of([] { warning(1); }), " <<<< Warning   1: Negative parameter in fmtest!\n");
  EXPECT_EQ(stdout_of([] { warning(58); }), " <<<< Warning  58: Array is out of screen in fmtest!\n");
  EXPECT_EQ(g().kernel.warning_count, 5);
}

TEST_F(KernelTest, ErrmesFaultLineForNumbersOutsideTheTable) {
  struct Case {
    int number;
    const char* field;
  };
  const Case cases[] = {{59, "  59"}, {0, "   0"}, {-1, "  -1"}, {100, " 100"}};
  for (const Case& c : cases) {
    enter("errtst");
    const std::string out = stdout_of([&] { warning(c.number); });
    char warning_line[96];
    // The three blanks after the colon are the separator, the message, which is a single blank for
    // such a number, and the blank before "in". The fault line comes before the warning line.
    std::snprintf(warning_line, sizeof warning_line, " <<<< Warning %3d:   in errtst!\n", c.number);
    EXPECT_EQ(out, std::string("<<<< Incorrect parameter in errmes! (") + c.field + ")\n" + warning_line);
    EXPECT_STREQ(g().kernel.current_message, " ");
  }
  // The fault line goes to standard output even when the warnings go elsewhere.
  FILE* file = std::fopen("warnings.txt", "w");
  ASSERT_NE(file, nullptr);
  g().kernel.warning_stream = file;
  g().kernel.error_output_mode = kWarningsErrorFile;
  // The routine is still "errtst" from the last pass of the loop, so the line in the file carries
  // that name.
  const std::string out = stdout_of([] { warning_int(59, 7); });
  // Closing the file flushes the buffered line, so it must come before read_file. The stream
  // pointer is cleared next, because it would otherwise refer to a closed file.
  std::fclose(file);
  g().kernel.warning_stream = nullptr;
  EXPECT_EQ(out, "<<<< Incorrect parameter in errmes! (  59)\n");
  EXPECT_EQ(read_file("warnings.txt"), " <<<< Warning  59:   in errtst!   (   7)\n");
}

TEST_F(KernelTest, WarningAboveHundredCarriesTheSetMessage) {
  enter("graf");
  // Number 101 takes its text from set_message, not from the table. Since warning(2) puts the
  // table's text in the same place, the free text has to be set anew before the next 101.
  set_message("Crossed axis systems must have linear scaling");
  EXPECT_EQ(stdout_of([] { warning(101); }),
            " <<<< Warning 101: Crossed axis systems must have linear scaling in graf!\n");
  // A numbered warning replaces the message; the free text is set again.
  EXPECT_EQ(stdout_of([] { warning(2); }), " <<<< Warning   2: Incorrect parameter in graf!\n");
  // Both texts are 14 characters long, so the assignment fits the string's existing storage. Had
  // set_message kept the pointer, the warning would print the new text.
  std::string text = "temporary text";
  set_message(text.c_str());
  text.assign("overwritten!!!");  // the message is a copy
  EXPECT_EQ(stdout_of([] { warning_text(101, "x"); }),
            " <<<< Warning 101: temporary text in graf!   (x)\n");
  EXPECT_EQ(g().kernel.warning_count, 3);
}

TEST_F(KernelTest, SuppressedWarningsAreCountedButNotPrinted) {
  enter("quiet");
  g().kernel.error_output_mode = kWarningsOff;
  const std::string out = stdout_of([] {
    warning(2);
    warning_int(3, 0);
    warning_text(2, "key");
    warning(59);  // no fault line either
    errmes(4);
    EXPECT_EQ(keyword_index("AAAA", 1, "b"), 0);
    EXPECT_EQ(check_range(5, 0, 1), 1);
  });
  EXPECT_EQ(out, "");
  // One for each of the seven calls above: 59 counts once although it is outside the table, and
  // errmes called directly counts as well.
  EXPECT_EQ(g().kernel.warning_count, 7);
}

TEST_F(KernelTest, LevelWarningAtLevelZeroGoesToTheConsole) {
  // This call gets the one-time settings of the first call over with, before the test chooses its
  // own stream and mode.
  check_level(0, 0, "init");
  FILE* file = std::fopen("veltra.err", "w");
  ASSERT_NE(file, nullptr);
  g().kernel.warning_stream = file;
  g().kernel.error_output_mode = kWarningsErrorFile;
  // At level 0 a level warning switches the output back to the console before it prints, so the
  // error file stays empty. The stream pointer is dropped as well, but the file is still open and
  // the test closes it.
  const std::string out = stdout_of([] { setclr(3); });
  EXPECT_EQ(out, " <<<< Warning   3: Incorrect level in setclr!   (   0)\n");
  EXPECT_EQ(g().kernel.error_output_mode, kWarningsConsole);
  EXPECT_EQ(g().kernel.warning_stream, nullptr);
  std::fclose(file);
  EXPECT_EQ(read_file("veltra.err"), "");
}

TEST_F(KernelTest, LevelWarningInsideARunStaysInTheErrorFile) {
  check_level(0, 0, "init");
  g().kernel.level = 1;
  FILE* file = std::fopen("veltra.err", "w");
  ASSERT_NE(file, nullptr);
  g().kernel.warning_stream = file;
  g().kernel.error_output_mode = kWarningsErrorFile;
  // At level 1 the same kind of warning leaves mode and stream alone. The refused setpag must not
  // change the page either, so its name is still "DA4L" at the end.
  EXPECT_EQ(stdout_of([] { setpag("da4p"); }), "");
  std::fclose(file);
  g().kernel.warning_stream = nullptr;
  g().kernel.level = 0;
  EXPECT_EQ(read_file("veltra.err"), " <<<< Warning   3: Incorrect level in setpag!   (   1)\n");
  EXPECT_STREQ(g().page.name, "DA4L");
}

TEST_F(KernelTest, FirstCallSetsTheLevelZeroSettingsOnce) {
  check_level(0, 0, "first");
  EXPECT_TRUE(g().kernel.first_call_done);
  EXPECT_TRUE(kLittleEndian);  // the test machines are little-endian
  EXPECT_EQ(g().device.code, 0);
  EXPECT_EQ(screen_mode_state().requested, kAutomaticScreenMode);
  metafl("post");
  setpag("da3p");
  // If the first-call settings were applied again here, the device code would fall back to 0 and
  // the page would lose the DA3P size.
  check_level(0, 3, "second");  // must not undo the caller's choices
  EXPECT_EQ(g().device.code, 501);
  EXPECT_STREQ(g().page.name, "DA3P");
  EXPECT_EQ(g().page.width, 2969);
}

TEST_F(KernelTest, CopyBounded) {
  struct Case {
    const char* src;
    int n;
    const char* expected;
  };
  // n counts characters without the terminator, so {"abcd", 4} writes five bytes and n = 0 writes
  // just the terminator. The result is the number of characters copied, not n.
  const Case cases[] = {{"abcdef", 3, "abc"}, {"ab", 5, "ab"}, {"", 4, ""}, {"abc", 0, ""}, {"abcd", 4, "abcd"}};
  for (const Case& c : cases) {
    char dest[16];
    // The filler makes stray writes visible. For {"ab", 5} the terminator lands in dest[2] and
    // dest[3] must still be 'x', so the rest of n is not padded with zeros as strncpy would do.
    std::memset(dest, 'x', sizeof dest);
    EXPECT_EQ(copy_bounded(dest, c.src, c.n), int(std::strlen(c.expected))) << c.src << " " << c.n;
    EXPECT_STREQ(dest, c.expected);
    EXPECT_EQ(dest[std::strlen(c.expected) + 1], 'x') << "wrote past the terminator";
  }
}

TEST_F(KernelTest, TrimmedLengthAndSqueezeBlanks) {
  struct Trim {
    const char* text;
    int length;
  };
  // Blanks are dropped at the end alone: " a b " keeps its leading blank and gives 4. A tab is not
  // a blank, so "a\t" gives 2.
  for (const Trim& c : {Trim{"abc  ", 3}, Trim{"   ", 0}, Trim{"", 0}, Trim{" a b ", 4}, Trim{"a\t", 2},
                        Trim{"x", 1}})
    EXPECT_EQ(trimmed_length(c.text), c.length) << "[" << c.text << "]";

  struct Squeeze {
    const char* text;
    int n;
    const char* expected;
  };
  // n limits how much of the text is read, and what lies beyond it is dropped: "a b c d" with n =
  // 5 reads "a b c" and leaves "abc".
  const Squeeze cases[] = {
      {"      1234", 10, "1234"}, {" 1 2  3 ", 8, "123"}, {"a b c d", 5, "abc"},
      {"    ", 4, ""},           {"abc", 3, "abc"},      {"ab", 9, "ab"},  // stops at the terminator
  };
  for (const Squeeze& c : cases) {
    // The blanks are removed in place, so each text is first copied from its literal into a
    // writable buffer.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s", c.text);
    EXPECT_EQ(squeeze_blanks(buffer, c.n), int(std::strlen(c.expected))) << c.text;
    EXPECT_STREQ(buffer, c.expected);
  }
}

TEST_F(KernelTest, NintRoundsHalfAwayFromZero) {
  struct Case {
    float value;
    int expected;
  };
  // 2.5 tells this rule from rounding half to even, which would give 2. The negative values rule
  // out adding 0.5 and truncating: -2.6 would become -2.1 and then -2 instead of -3.
  const Case cases[] = {{0.0f, 0},   {0.49f, 0},  {0.5f, 1},   {1.5f, 2},    {2.5f, 3},  {2.49f, 2},
                        {-0.4f, 0},  {-0.5f, -1}, {-1.5f, -2}, {-2.5f, -3},  {-2.6f, -3}, {1979.5f, 1980},
                        {-1e6f, -1000000}};
  for (const Case& c : cases) EXPECT_EQ(nint(c.value), c.expected) << c.value;
}

TEST_F(KernelTest, FindTextAndUpcase) {
  struct Find {
    const char* text;
    const char* pattern;
    int position;
  };
  // Positions count from 1, 0 means not found, and the first match wins, as in "aaa". In "X+Y+Z"
  // the "+" at 2 is a partial match for "+Z", and the search must go on to 4.
  const Find finds[] = {{"hello", "ll", 3}, {"hello", "h", 1}, {"hello", "o", 5}, {"hello", "x", 0},
                        {"aaa", "aa", 1},    {"abc", "abcd", 0}, {"X+Y+Z", "+Z", 4}, {"", "a", 0}};
  for (const Find& f : finds) EXPECT_EQ(find_text(f.text, f.pattern), f.position) << f.text << " " << f.pattern;

  // The characters next to the letter ranges in ASCII, ` and { around a to z, @ and [ around A to
  // Z, catch a range that is one too wide. The two bytes above 127 must stay as they are, so just
  // ASCII letters change.
  char text[] = "az AZ `{@[ 09 _-+ \xe4\xc4 mixed Case";
  upcase(text);
  EXPECT_STREQ(text, "AZ AZ `{@[ 09 _-+ \xe4\xc4 MIXED CASE");
}

}  // namespace
}  // namespace veltra::test
