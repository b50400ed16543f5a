// The plot run: page formats, velini and velfin, the end-of-run
// protocol, the message-box protocol with its error file, and reset.
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>

#include "fixture.h"

namespace veltra {
// Drives plot runs from start to end and compares the printed text, the files left behind and the
// global state behind g(). A run starts at level 0, goes to level 1 with velini and returns to 0
// with velfin; metafl, setpag and winini belong before velini. Output is captured with stdout_of,
// where an empty string means that no warning was printed. File names count up when one is taken,
// veltra.psc and then veltra_1.psc, so the order of runs within a test decides which names it
// expects.
int reset_group_count();
}

namespace veltra::test {
namespace {

namespace fs = std::filesystem;

// 67 characters with the leading space, the same width as a result of frame_line: 5 + 58 + 4.
const std::string kRule = " " + std::string(66, '<');

// One line of the protocol frame: " <<  text padded to 58  <<".
std::string frame_line(const std::string& text) {
  // The text must not exceed 58 characters: the subtraction is unsigned and would wrap to a huge
  // padding length.
  return " <<  " + text + std::string(58 - text.size(), ' ') + "  <<";
}

class RunTest : public VeltraTest {
 protected:
  // A complete plot run with one line drawn; returns what velfin printed.
  static std::string run_on(const char* device) {
    // Only the output of velfin is captured, so a result compared in full holds nothing but the
    // protocol. The device persists after the run, as metafl is a level 0 setting.
    metafl(device);
    velini();
    line(100, 100, 500, 500);
    return stdout_of([] { velfin(); });
  }
};

// Each format is tried in lower case and in both orientations, with the portrait form also in
// upper case. The table lists landscape sizes only; portrait is expected to be the same pair
// swapped, so da4l with 2969 by 2099 gives da4p with 2099 by 2969.
TEST_F(RunTest, SetpagFormatsInBothOrientations) {
  struct Case {
    const char* key;
    int width, height;
  };
  const Case cases[] = {
      {"da4l", 2969, 2099}, {"da3l", 4199, 2969}, {"da2l", 5939, 4199}, {"da1l", 8399, 5939},
      {"hp4l", 2716, 1899}, {"hp3l", 3989, 2716}, {"hp2l", 5339, 3359}, {"hp1l", 7569, 5339},
      {"ky4l", 2869, 1999}, {"ps4l", 2799, 1949},
  };
  for (const Case& c : cases) {
    std::string upper = c.key;
    // The cast is needed because toupper is undefined for negative values, which a plain char can
    // hold.
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(stdout_of([&] { setpag(c.key); }), "") << c.key;
    EXPECT_EQ(g().page.width, c.width) << c.key;
    EXPECT_EQ(g().page.height, c.height) << c.key;
    EXPECT_EQ(std::string(g().page.name), upper);

    std::string portrait = c.key;
    // The fourth character carries the orientation; the first three name the format and stay as
    // they are.
    portrait[3] = 'p';
    upper[3] = 'P';
    EXPECT_EQ(stdout_of([&] { setpag(portrait.c_str()); }), "") << portrait;
    EXPECT_EQ(g().page.width, c.height) << portrait;
    EXPECT_EQ(g().page.height, c.width) << portrait;
    EXPECT_EQ(std::string(g().page.name), upper);

    setpag(upper.c_str());  // upper-case portrait form
    EXPECT_EQ(g().page.width, c.height) << upper;
  }
}

TEST_F(RunTest, SetpagKeywordForms) {
  setpag("DA4L");
  EXPECT_EQ(g().page.width, 2969);
  EXPECT_EQ(g().page.height, 2099);
  setpag("da4p");
  EXPECT_EQ(g().page.width, 2099);
  EXPECT_EQ(g().page.height, 2969);
  EXPECT_STREQ(g().page.name, "DA4P");
  setpag("Hp2Lxx");  // only four characters count
  EXPECT_STREQ(g().page.name, "HP2L");
  EXPECT_EQ(g().page.width, 5339);
  // The list covers an unknown format, keywords that are too short and a wrong orientation letter.
  // The warning repeats the keyword as it was typed, dA4Q included, and the page must stay at the
  // HP2L set before.
  for (const char* bad : {"da5l", "da4", "da4x", "", "dA4Q"}) {
    const std::string out = stdout_of([&] { setpag(bad); });
    EXPECT_EQ(out, std::string(" <<<< Warning   2: Incorrect parameter in setpag!   (") + bad + ")\n");
    EXPECT_STREQ(g().page.name, "HP2L") << bad;
    EXPECT_EQ(g().page.width, 5339) << bad;
  }
}

// Without metafl a run goes to the line metafile, whatever setpag chose.
TEST_F(RunTest, WithoutMetaflTheRunWritesTheLineMetafile) {
  // The keyword is read between velini and velfin, so it is the device the run really uses and not
  // just a setting made beforehand.
  auto device_of_run = [] {
    std::string keyword;
    stdout_of([&] {
      velini();
      keyword = getmfl();
      velfin();
    });
    return keyword;
  };
  setpag("da4l");
  EXPECT_EQ(device_of_run(), "GKSL");
  EXPECT_TRUE(std::filesystem::exists("veltra.met"));
  // Without this the second part would start from the state left by the first run.
  fresh_state();
  metafl("post");
  setpag("da4p");
  EXPECT_EQ(device_of_run(), "POST");
  // A failed metafl is no call: the run still takes the metafile.
  fresh_state();
  stdout_of([] { metafl("nope"); });
  setpag("da4l");
  EXPECT_EQ(device_of_run(), "GKSL");
}

TEST_F(RunTest, SetpagInsideARunIsRefused) {
  metafl("post");
  velini();
  // The number in parentheses is the level at the time of the call. The page stays DA4L, which a
  // run gets when setpag was not called.
  EXPECT_EQ(stdout_of([] { setpag("da3l"); }), " <<<< Warning   3: Incorrect level in setpag!   (   1)\n");
  EXPECT_STREQ(g().page.name, "DA4L");
  EXPECT_EQ(g().page.width, 2969);
}

TEST_F(RunTest, PageDerivedDefaults) {
  struct Case {
    const char* page;
    int length_x, length_y, position_x, position_y;
  };
  // The expected values agree with simple sums. For da4l, two thirds of 2970 and 2100 give lengths
  // of 1980 and 1400, the x position is half the remaining width, (2969 - 1980) / 2 = 494 rounded
  // down, and the y position is the page height less 300, 1799.
  const Case cases[] = {
      {"da4l", 1980, 1400, 494, 1799},
      {"da4p", 1400, 1980, 349, 2669},
      {"hp4l", 1811, 1267, 452, 1599},
  };
  for (const Case& c : cases) {
    metafl("post");
    setpag(c.page);
    velini();
    EXPECT_EQ(page_axis_defaults().length_x, c.length_x) << c.page;
    EXPECT_EQ(page_axis_defaults().length_y, c.length_y) << c.page;
    EXPECT_EQ(page_axis_defaults().position_x, c.position_x) << c.page;
    EXPECT_EQ(page_axis_defaults().position_y, c.position_y) << c.page;
    // The clipping window must follow the page of the current run, not that of the previous pass
    // of the loop.
    EXPECT_EQ(pen_state().clip_xmax, g().page.width);
    EXPECT_EQ(pen_state().clip_ymax, g().page.height);
    // Closes the run, since metafl and setpag in the next pass are accepted at level 0 only.
    stdout_of([] { velfin(); });
  }
}

// Separates two kinds of state. Text, fill, origin and the counters are spoiled in a first run and
// must be back at their defaults after the second velini, while the device and page chosen at
// level 0 must survive both runs.
TEST_F(RunTest, VeliniResetsTheRunButKeepsLevelZeroSettings) {
  metafl("pscl");
  setpag("da3p");
  velini();
  height(80);
  angle(30);
  fill_settings().pattern = 16;
  pen_state().origin_x = 200;
  // Raises the warning count to 1, so the zero expected after the next velini proves a reset.
  stdout_of([] { setclr(999); });
  EXPECT_EQ(g().kernel.warning_count, 1);
  stdout_of([] { velfin(); });
  EXPECT_EQ(g().kernel.level, 0);

  velini();
  EXPECT_EQ(g().kernel.level, 1);
  EXPECT_EQ(g().kernel.warning_count, 0);
  EXPECT_EQ(g().kernel.vector_count, 0);
  EXPECT_EQ(text_state().height, 36);
  EXPECT_EQ(text_state().angle, 0.0f);
  EXPECT_EQ(fill_settings().pattern, 0);
  EXPECT_EQ(pen_state().origin_x, 0);
  EXPECT_EQ(g().device.code, 502);
  EXPECT_STREQ(g().page.name, "DA3P");
  // DA3P is 2969 wide and 4199 high, so the clipping window shows that the kept page was applied
  // again.
  EXPECT_EQ(pen_state().clip_xmax, 2969);
  EXPECT_EQ(pen_state().clip_ymax, 4199);
  // The first run has already written veltra.psc, so the second moves on to the next free name.
  EXPECT_EQ(g().device.output_name, "veltra_1.psc");
  stdout_of([] { velfin(); });
}

TEST_F(RunTest, ProtocolOfAPostScriptRun) {
  // Occupies the default name, which forces the run to veltra_1.psc. The old file must keep its
  // content, "x", as checked below.
  touch("veltra.psc");
  metafl("post");
  setpag("da4l");
  velini();
  line(100, 100, 500, 500);
  EXPECT_EQ(stdout_of([] { setclr(300); }), " <<<< Warning   2: Incorrect parameter in setclr!   ( 300)\n");
  const std::string out = stdout_of([] { velfin(); });
  // Compared as one block, so spacing and blank lines count too. The single line drawn is reported
  // as 2 vectors and the refused setclr as 1 warning. Date and time are literals, so the test
  // relies on a fixed clock.
  EXPECT_EQ(out,
            "\n"
            " <<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<\n"
            " <<                END OF VELTRA / VERSION  7.5                  <<\n"
            " <<  Date    : 15.01.2027  Time    : 08:00:00  Pageformat: DA4L  <<\n"
            " <<  Vectors : 2           Warnings: 1         Fileformat: POST  <<\n"
            " <<  Metafile: veltra_1.psc                                      <<\n"
            " <<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<\n"
            "\n");
  EXPECT_EQ(read_file("veltra.psc"), "x");
  const std::string file = read_file("veltra_1.psc");
  // rfind with start position 0 can match only at the beginning, which makes this a prefix test.
  EXPECT_EQ(file.rfind("%!PS-Adobe-2.0\n", 0), 0u);
  // Stops the test on a short file, where size() - 10 would wrap and substr would throw.
  ASSERT_GE(file.size(), 10u);
  EXPECT_EQ(file.substr(file.size() - 10), "showpage \n");
  EXPECT_EQ(g().kernel.level, 0);
}

TEST_F(RunTest, ProtocolOnTheScreenNamesNoFile) {
  setpag("da4p");
  const std::string out = run_on("xwin");
  EXPECT_EQ(out,
            "\n"
            " <<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<\n"
            " <<                END OF VELTRA / VERSION  7.5                  <<\n"
            " <<  Date    : 15.01.2027  Time    : 08:00:00  Pageformat: DA4P  <<\n"
            " <<  Vectors : 2           Warnings: 0         Fileformat: XWIN  <<\n"
            " <<  Metafile:                                                   <<\n"
            " <<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<\n"
            "\n");
  // A screen run must leave nothing on disk, which fits the empty Metafile entry above.
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(RunTest, ProtocolShortensLongFileNames) {
  // 60 characters of directory plus "/plot.psc" make a path of 69. The frame has room for 58, of
  // which "Metafile: " takes 10, so the protocol shows the first 48; the file itself keeps its
  // full path.
  const std::string name(60, 'n');
  fs::create_directories(name);
  setfil((name + "/plot.psc").c_str());
  const std::string out = run_on("post");
  EXPECT_TRUE(fs::exists(name + "/plot.psc"));
  const std::string expected = frame_line("Metafile: " + name.substr(0, 48));
  EXPECT_NE(out.find(expected + "\n"), std::string::npos) << out;
}

TEST_F(RunTest, DefaultDeviceAndTrailersOfTheRecordDevices) {
  struct Case {
    const char* device;  // nullptr: no metafl call
    const char* file;
    const char* trailer;
  };
  // The order matters. The entry without metafl must come first, because a device once chosen
  // stays for later runs. hpgl comes before hpa3 and pscl before post because each pair shares a
  // file name, so the second gets the _1 form.
  const Case cases[] = {
      {nullptr, "veltra.met", " 9.0000000\n"}, {"kyoc", "veltra.kyo", "RES;EXIT;\n"},
      {"hpgl", "veltra.hpg", "PU0,0;\n"},      {"hpa3", "veltra_1.hpg", "PU0,0;\n"},
      {"java", "veltra.java", "  }\n}\n"},     {"pscl", "veltra.psc", "showpage \n"},
      {"post", "veltra_1.psc", "showpage \n"},
  };
  for (const Case& c : cases) {
    if (c.device) metafl(c.device);
    velini();
    const std::string out = stdout_of([] { velfin(); });
    // Asserted rather than expected, as the checks that follow need the content of the file.
    ASSERT_TRUE(fs::exists(c.file)) << c.file;
    const std::string file = read_file(c.file);
    const std::string trailer = c.trailer;
    ASSERT_GE(file.size(), trailer.size()) << c.file;
    EXPECT_EQ(file.substr(file.size() - trailer.size()), trailer) << c.file;
    EXPECT_NE(out.find(frame_line(std::string("Metafile: ") + c.file)), std::string::npos) << out;
    if (!c.device) {
      EXPECT_NE(out.find("Fileformat: GKSL"), std::string::npos) << out;
    }
  }
}

TEST_F(RunTest, RecordedLinesNeverExceedEightyCharacters) {
  metafl("post");
  velini();
  // The remainders keep both ends on the DA4L page while spreading the lines over it; i = 1 gives
  // a line from (7, 13) to (36, 20).
  for (int i = 0; i < 400; ++i) line(i * 7 % 2969, i * 13 % 2099, (i * 31 + 5) % 2969, (i * 17 + 3) % 2099);
  stdout_of([] { velfin(); });
  std::istringstream in(read_file("veltra.psc"));
  int lines = 0;
  for (std::string text; std::getline(in, text); ++lines) EXPECT_LE(text.size(), 80u) << text;
  // Guards the loop above, which would pass without a single check on an empty file.
  EXPECT_GT(lines, 100);
}

TEST_F(RunTest, VeliniAndVelfinAtTheWrongLevel) {
  EXPECT_EQ(stdout_of([] { velfin(); }), " <<<< Warning   3: Incorrect level in velfin!   (   0)\n");
  EXPECT_EQ(g().kernel.level, 0);

  metafl("post");
  velini();
  line(0, 0, 100, 100);
  // velini sets the vector count to zero when it is accepted, so an unchanged count shows that the
  // refused call left the run alone.
  const int vectors = g().kernel.vector_count;
  EXPECT_EQ(stdout_of([] { velini(); }), " <<<< Warning   3: Incorrect level in velini!   (   1)\n");
  EXPECT_EQ(g().kernel.level, 1);
  EXPECT_EQ(g().kernel.vector_count, vectors);
  EXPECT_EQ(g().kernel.warning_count, 1);
  // The level is set directly, without graf, because velini and velfin are the only calls under
  // test here.
  g().kernel.level = 2;  // inside an axis system
  EXPECT_EQ(stdout_of([] { velini(); }), " <<<< Warning   3: Incorrect level in velini!   (   2)\n");
  const std::string out = stdout_of([] { velfin(); });  // velfin ends the run from level 2 too
  EXPECT_EQ(g().kernel.level, 0);
  // The two refused velini calls make 2; the velfin refused at level 0 came before the run and is
  // not counted. The space after the digit keeps numbers such as 20 from matching.
  EXPECT_NE(out.find("Warnings: 2 "), std::string::npos) << out;
  EXPECT_NE(out.find(frame_line("Metafile: veltra.psc")), std::string::npos) << out;
  EXPECT_FALSE(fs::exists("veltra_1.psc"));
}

TEST_F(RunTest, GetLevelAnswersAtEveryLevelWithoutAWarning) {
  struct Step {
    const char* what;
    void (*act)();
    int level;
  };
  // The steps form one run, each starting from the level the previous one left, so they cannot be
  // reordered. The last shows that velfin also ends a run from level 3.
  const Step steps[] = {
      {"before the run", [] { metafl("post"); }, 0},
      {"in the run", [] { velini(); }, 1},
      {"in an axis system", [] { graf(0, 1, 0, 1, 0, 1, 0, 1); }, 2},
      {"after the axis system", [] { end_axis_system(); }, 1},
      {"in a 3-D axis system", [] { graf3d(0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1); }, 3},
      {"after the run", [] { velfin(); }, 0},
  };
  for (const Step& s : steps) {
    stdout_of(s.act);
    // -1 is no valid level, so an answer that was not filled in cannot pass by chance.
    int answers[2] = {-1, -1};
    EXPECT_EQ(stdout_of([&] { answers[0] = get_level(), answers[1] = getlev(); }), "") << s.what;
    EXPECT_EQ(answers[0], s.level) << s.what;
    EXPECT_EQ(answers[1], s.level) << s.what;
  }
}

TEST_F(RunTest, NoProtocolWhileWarningsAreOff) {
  // Covers both forms of the protocol: the first pass uses the console, the second the message box
  // after winini. The second also finds veltra.psc in place and so writes veltra_1.psc.
  for (bool box : {false, true}) {
    if (box) winini();
    metafl("post");
    velini();
    // Set after velini, which switches the mode to the error file in the message-box pass and
    // would overwrite an earlier value.
    g().kernel.error_output_mode = kWarningsOff;
    EXPECT_EQ(stdout_of([] { velfin(); }), "") << box;
    EXPECT_TRUE(fs::exists(box ? "veltra_1.psc" : "veltra.psc"));
  }
}

TEST_F(RunTest, WininiOnlyAtLevelZero) {
  metafl("post");
  velini();
  EXPECT_EQ(stdout_of([] { winini(); }), " <<<< Warning   3: Incorrect level in winini!   (   1)\n");
  EXPECT_FALSE(g().page.message_box_protocol);
  // The refused winini must not change the form of the protocol: it still opens with a blank line
  // and the rule of the console frame.
  EXPECT_EQ(stdout_of([] { velfin(); }).rfind("\n <<<<<", 0), 0u);
}

TEST_F(RunTest, MessageBoxProtocolDeletesAnEmptyErrorFile) {
  winini();
  metafl("post");
  velini();
  // velini opens the error file before there is a warning to write. velfin deletes it again if the
  // run stayed without one, as checked at the end of this test.
  EXPECT_TRUE(fs::exists("veltra.err"));
  EXPECT_EQ(g().kernel.error_output_mode, kWarningsErrorFile);
  line(100, 100, 500, 500);
  const std::string out = stdout_of([] { velfin(); });
  EXPECT_EQ(out,
            "velfin\n"
            "           END OF VELTRA / VERSION  7.5  \n"
            " \n"
            " Date          : 15.01.2027\n"
            " Time          : 08:00:00\n"
            " Pageformat: DA4L\n"
            " Vectors      : 2\n"
            " Warnings  : 0\n"
            " Fileformat  : POST\n"
            " Metafile     : veltra.psc\n");
  EXPECT_FALSE(fs::exists("veltra.err"));
  EXPECT_EQ(g().kernel.error_output_mode, kWarningsConsole);
  // A null stream next to the console mode shows that no pointer to the closed error file is left
  // behind for later warnings.
  EXPECT_EQ(g().kernel.warning_stream, nullptr);
}

TEST_F(RunTest, MessageBoxProtocolKeepsAnErrorFileWithWarnings) {
  winini();
  metafl("post");
  velini();
  // Inside the run warnings go to the error file, not to the console.
  EXPECT_EQ(stdout_of([] { setpag("da3l"); }), "");
  const std::string out = stdout_of([] { velfin(); });
  EXPECT_EQ(out,
            "velfin\n"
            "           END OF VELTRA / VERSION  7.5  \n"
            " \n"
            " Date          : 15.01.2027\n"
            " Time          : 08:00:00\n"
            " Pageformat: DA4L\n"
            " Vectors      : 0\n"
            " Warnings  : 1\n"
            " Fileformat  : POST\n"
            " Metafile     : veltra.psc\n"
            " Error file    : veltra.err\n");
  // The warning hidden from the console above must be in the file word for word; with it the file
  // is kept and named in the protocol.
  EXPECT_EQ(read_file("veltra.err"), " <<<< Warning   3: Incorrect level in setpag!   (   1)\n");
  EXPECT_EQ(g().kernel.error_output_mode, kWarningsConsole);
  // After the run warnings are on the console again.
  EXPECT_EQ(stdout_of([] { metafl("xyz"); }), " <<<< Warning   2: Incorrect parameter in metafl!   (xyz)\n");

  // The next run keeps the old error file and, on the screen, names no metafile.
  metafl("xwin");
  velini();
  EXPECT_TRUE(fs::exists("veltra_1.err"));
  // One warning is needed here, since an empty error file would be deleted and not named.
  stdout_of([] { height(0); });
  const std::string screen = stdout_of([] { velfin(); });
  EXPECT_EQ(screen.find("Metafile"), std::string::npos);
  EXPECT_NE(screen.find(" Error file    : veltra_1.err"), std::string::npos) << screen;
}

TEST_F(RunTest, ForcedErrorFileIsNamedInTheConsoleProtocol) {
  // Asks for the error file without winini, so the protocol keeps its console frame and gains an
  // Err-file line.
  g().page.error_file_forced = true;
  metafl("post");
  velini();
  stdout_of([] { setclr(-1); });
  std::string out = stdout_of([] { velfin(); });
  // Searching for the lines joined together also checks their order and that the closing rule
  // follows directly.
  EXPECT_NE(out.find(frame_line("Metafile: veltra.psc") + "\n" + frame_line("Err-file: veltra.err") + "\n" +
                     kRule + "\n\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(read_file("veltra.err"), " <<<< Warning   2: Incorrect parameter in setclr!   (  -1)\n");

  // Type 10: a kept error file and no metafile, so no Metafile line.
  metafl("xwin");
  velini();
  stdout_of([] { height(-4); });
  out = stdout_of([] { velfin(); });
  EXPECT_EQ(out.find("Metafile"), std::string::npos) << out;
  // The joined text starts at the Vectors line, so it matches only if the Err-file line comes
  // straight after it with no Metafile line between them. The name is veltra_1.err because the
  // first run kept veltra.err.
  EXPECT_NE(out.find(" <<  Vectors : 0           Warnings: 1         Fileformat: XWIN  <<\n" +
                     frame_line("Err-file: veltra_1.err") + "\n" + kRule + "\n\n"),
            std::string::npos)
      << out;
}

TEST_F(RunTest, ResetTableHoldsEveryGroupKeyword) {
  const char* const keywords =
      "ALL ANGL AUTR AX3L AXCL AXEN AXIS AXSL AXSP BARD BARG BARP BART BARW BASA CENT CHAA CHAB CHAS "
      "CHAW CHNC CHNP CIRC CLPB CLPM CLPW CLRC COLM COLO COLR CONC CONG CONM DIGI EUSH EXPZ FILB FILC "
      "FIXS FLAB FRAM FRME GAPC GRAC HEIG HNAM HTIT IANG INTA LABC LABD LABE LABJ LABP LABT LEGC LFTT "
      "LINC LINS LOGT MAPM MAPP MAPR MAPS MDFM MIXA MIXL TVLA TVLC TVLS MYLA NAMD NAME NEGL NEWM NOAR "
      "NOBA NOBG NOCH NOCL NOFI NOGR NOHI NOLI NUMF NUMO ORIG PATC PIEE PIEL PIEV POLC PROJ RGTL RVYN "
      "SCAL SETB SETC SETE SETG SETM SETR SETS SHDC SHDP SHIE SHLS SMXA SPLM SURC SURS SURV SYMR THKC "
      "TICK TICL TICP TIMO TITL UNIT VIEW VKXB VKYB VKYT WIDB WIND WINM WINS ZSCA";
  // The size of the table and the length of the list are both compared with 129. As each listed
  // keyword must also be accepted, a group added to or dropped from the table shows up here.
  EXPECT_EQ(reset_group_count(), 129);
  metafl("post");
  velini();
  std::istringstream in(keywords);
  int count = 0;
  for (std::string key; in >> key; ++count) {
    // The list is in upper case, so sending it in lower case shows that reset ignores case.
    for (char& ch : key) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(stdout_of([&] { reset(key.c_str()); }), "") << key;
  }
  EXPECT_EQ(count, 129);
  EXPECT_EQ(g().kernel.warning_count, 0);
  stdout_of([] { velfin(); });
}

TEST_F(RunTest, ResetRejectsUnknownKeywordsUpperCased) {
  metafl("post");
  velini();
  // "abcdef" is cut to ABCD in the warning, while "al" and "hei" are not accepted as short forms
  // of ALL and HEIG. "ALL " with its trailing space is a different four-character keyword and is
  // refused too.
  for (const char* key : {"abcdef", "al", "ALL ", "hei"}) {
    std::string shown = std::string(key).substr(0, 4);
    for (char& ch : shown) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(stdout_of([&] { reset(key); }),
              " <<<< Warning   2: Incorrect parameter in reset!   (" + shown + ")\n");
  }
  EXPECT_EQ(stdout_of([] { reset("heigxx"); }), "");  // four characters count
}

TEST_F(RunTest, ResetRestoresItsGroup) {
  struct Case {
    const char* key;
    void (*spoil)();
    bool (*restored)();
  };
  // Each entry pairs a function that disturbs the state with one that tells whether it is back at
  // its default. The clipping limits of 4199 and 5939 are the width and height of the da2p page
  // set below.
  const Case cases[] = {
      {"heig", [] { height(90); }, [] { return text_state().height == 36; }},
      {"ANGL", [] { angle(45); }, [] { return text_state().angle == 0.0f; }},
      {"shdp", [] { fill_settings().pattern = 7; }, [] { return fill_settings().pattern == 0; }},
      {"clpw",
       [] {
         // Two kinds of clipping are changed, the rectangle and the circle, since CLPW must
         // restore the limits and also switch off the clipping stage.
         pen_state().clip_xmin = 10, pen_state().clip_ymax = 20;
         set_circle_window(500, 500, 100, false);
       },
       [] {
         return pen_state().clip_xmin == 0 && pen_state().clip_xmax == 4199 && pen_state().clip_ymax == 5939 &&
                !pen_stage_active(kClippingStage);
       }},
      {"CLPB", [] { pen_state().clip_ymin = 5, set_circle_window(500, 500, 100, true); },
       [] { return pen_state().clip_ymin == 0 && !pen_stage_active(kClippingStage); }},
      {"colo", [] { setclr(77); }, [] { return colour_state().current == colour_state().foreground; }},
      {"all",
       [] {
         height(90);
         angle(10);
         fill_settings().pattern = 3;
         pen_state().origin_x = 50;
         line_state().line_width = 9;
         pen_state().clip_xmax = 100;
       },
       [] {
         return text_state().height == 36 && text_state().angle == 0.0f && fill_settings().pattern == 0 && pen_state().origin_x == 0 &&
                line_state().line_width == 1 && pen_state().clip_xmax == 4199;
       }},
  };
  metafl("post");
  setpag("da2p");
  velini();
  for (const Case& c : cases) {
    c.spoil();
    // Proves that the entry really disturbed the state; otherwise the check after reset could pass
    // without reset doing anything.
    EXPECT_FALSE(c.restored()) << c.key;
    EXPECT_EQ(stdout_of([&] { reset(c.key); }), "") << c.key;
    EXPECT_TRUE(c.restored()) << c.key;
  }
  stdout_of([] { velfin(); });
}

// Unlike setpag inside a run, a reset at the wrong level is not refused: it warns and then does
// its work.
TEST_F(RunTest, ResetAtLevelZeroWarnsAndStillRestores) {
  setpag("da3l");
  text_state().height = 99;
  EXPECT_EQ(stdout_of([] { reset("heig"); }), " <<<< Warning   3: Incorrect level in reset!   (   0)\n");
  EXPECT_EQ(text_state().height, 36);
  pen_state().clip_xmin = 33;
  pen_state().clip_xmax = 44;
  EXPECT_EQ(stdout_of([] { reset("CLPW"); }), " <<<< Warning   3: Incorrect level in reset!   (   0)\n");
  EXPECT_EQ(pen_state().clip_xmin, 0);
  // The limits come from the da3l page, 4199 by 2969, although no run has been started.
  EXPECT_EQ(pen_state().clip_xmax, 4199);
  EXPECT_EQ(pen_state().clip_ymax, 2969);
  // Both warnings appear, level first and keyword second, because reset goes on to look up the
  // keyword after the level warning.
  EXPECT_EQ(stdout_of([] { reset("zzzz"); }),
            " <<<< Warning   3: Incorrect level in reset!   (   0)\n"
            " <<<< Warning   2: Incorrect parameter in reset!   (ZZZZ)\n");
  text_state().height = 5;
  stdout_of([] { reset("all"); });
  EXPECT_EQ(text_state().height, 36);
  EXPECT_EQ(g().kernel.level, 0);
}

}  // namespace
}  // namespace veltra::test
