// Null pointers and nonsense counts at every public routine that takes
// them: each is refused or ignored, never a crash or an out-of-bounds
// access (the sanitizer build runs this too).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fixture.h"

namespace veltra::test {
namespace {

// Sends bad calls through the plotting routines in three ways: a bulk pass of null pointers at two
// levels of a run, odd counts and sizes beside valid data, and a table that pins the exact warning
// of a call. The first two ask that velfin still prints its protocol; the table test also checks
// the level after each call and hands the finished files to an external checker. The tests drive
// the global state behind g(), so runs on different devices are kept apart by a fresh setup in
// between.
class RobustnessTest : public VeltraTest {};

// Run twice per device, at level 1 and again at level 2 after graf, because a call refused for its
// level may not get as far as its pointer check. The counts passed beside the nulls are positive,
// so a bad count cannot be the reason for a refusal.
void every_routine_with_nulls() {
  myline(nullptr, 2);
  areaf(nullptr, nullptr, 3);
  setvlt(nullptr);
  color(nullptr);
  psfont(nullptr);
  smxalf(nullptr, nullptr, nullptr, 1);
  messag(nullptr, 100, 100);
  nlmess(nullptr);
  winfnt(nullptr);
  axsscl(nullptr, nullptr);
  ticks(1, nullptr);
  name(nullptr, nullptr);
  setgrf(nullptr, nullptr, nullptr, nullptr);
  titlin(nullptr, 1);
  labels(nullptr, nullptr);
  labdig(1, nullptr);
  labpos(nullptr, nullptr);
  labtxt(nullptr, 1, nullptr);
  trfdat(1, nullptr, nullptr, nullptr);
  curve(nullptr, nullptr, 5);
  polcrv(nullptr);
  chncrv(nullptr);
  legini(nullptr, 2, 7);
  leglin(nullptr, "text", 1);
  legtit(nullptr);
  legend(nullptr, 3);
  nxlegn(nullptr);
  nylegn(nullptr);
  shield(nullptr, nullptr);
  shlpol(nullptr, nullptr, 3);
  sortr2(nullptr, nullptr, 3, nullptr);
  bars(nullptr, nullptr, nullptr, 3);
  piegrf(nullptr, 1, nullptr, 3);
  chnpie(nullptr);
  wpixls(nullptr, 0, 0, 2, 2);
  wpxrow(nullptr, 0, 0, 2);
  rpixel(0, 0, nullptr);
  rpixls(nullptr, 0, 0, 2, 2);
  rpxrow(nullptr, 0, 0, 2);
  rimage(nullptr);
  wimage(nullptr);
  rpng(nullptr);
  rppm(nullptr);
  rtiff(nullptr);
  reset(nullptr);
}

TEST_F(RobustnessTest, NullPointersAreRefusedInAndOutsideAxisSystems) {
  for (const char* device : {"pscl", "png", "pdf", "cgm"}) {
    SCOPED_TRACE(device);
    // These three come before velini because metafl and setpag are refused for their level inside
    // a run. The valid metafl follows, so the run still has a device of its own.
    metafl(nullptr);
    setpag(nullptr);
    setfil(nullptr);
    metafl(device);
    const std::string out = stdout_of([] {
      velini();
      every_routine_with_nulls();
      graf(0, 10, 0, 2, 0, 10, 0, 2);
      every_routine_with_nulls();
      end_axis_system();
      velfin();
    });
    // The protocol text shows that velfin was reached and did its work; level 0 shows that the run
    // was closed.
    EXPECT_NE(out.find("END OF VELTRA"), std::string::npos);
    EXPECT_EQ(g().kernel.level, 0);
    // The test framework calls this pair only around the whole test, so the loop calls it by hand
    // to give the next device a clean start. Ending on SetUp keeps the framework's own final
    // TearDown balanced.
    TearDown();
    SetUp();
  }
}

TEST_F(RobustnessTest, NonsenseCountsAndSizes) {
  metafl("pscl");
  const std::string out = stdout_of([] {
    velini();
    const int xs[3] = {0, 100, 50}, ys[3] = {0, 0, 80};
    // The arrays hold three valid points, so the count alone is wrong here: first negative, then
    // zero.
    areaf(xs, ys, -5);
    areaf(xs, ys, 0);
    const float fx[2] = {0, 1}, fy[2] = {0, 1};
    graf(0, 10, 0, 2, 0, 10, 0, 2);
    curve(fx, fy, -1);
    curve(fx, fy, 0);
    char buffer[16];
    legini(buffer, -3, 7);
    legini(buffer, 2, -7);
    bars(fx, fy, fy, -2);
    end_axis_system();
    height(-5);
    hsymbl(0);
    // 1e38 still fits a float but has 39 digits before the decimal point, which strains a number
    // buffer of fixed size. The 5000 characters below do the same for text; the temporary string
    // lives until messag returns.
    number(1e38f, 100, 100, 100);
    messag(std::string(5000, 'x').c_str(), 100, 100);
    velfin();
  });
  EXPECT_NE(out.find("END OF VELTRA"), std::string::npos);
}

// Every misuse of the table, on every file device: the expected warning
// (or, where the routine ignores the call, none), the run goes on to its
// protocol, and the file it writes is still accepted by a real reader.
struct Misuse {
  const char* call;
  // A plain function pointer, so only lambdas without captures fit, and shared data must have
  // static storage.
  void (*run)();
  const char* warning;  // the expected line; "" where the call is ignored
};

// At namespace scope so that the table's lambdas can read them without a capture.
const float kFx[2] = {0, 1}, kFy[2] = {0, 1};
const int kIx[3] = {0, 100, 50}, kIy[3] = {0, 0, 80};

// The expected texts hold at level 2 only, as the entries "in a run" show with their (   2).
// Integers are padded to four places, so -5 appears as (  -5), and a null keyword appears as ().
// An entry must leave the level alone, since later ones depend on it.
const Misuse kMisuses[] = {
    {"myline(null)", [] { myline(nullptr, 2); }, "Warning   2: Incorrect parameter in myline!   (   2)"},
    {"areaf(null)", [] { areaf(nullptr, nullptr, 3); }, "Warning   2: Incorrect parameter in areaf!   (   3)"},
    {"areaf(-5)", [] { areaf(kIx, kIy, -5); }, "Warning   2: Incorrect parameter in areaf!   (  -5)"},
    {"areaf(0)", [] { areaf(kIx, kIy, 0); }, "Warning   2: Incorrect parameter in areaf!   (   0)"},
    {"setvlt(null)", [] { setvlt(nullptr); }, "Warning   2: Incorrect parameter in setvlt!   ()"},
    {"setvlt(bad)", [] { setvlt("blue"); }, "Warning   2: Incorrect parameter in setvlt!   (blue)"},
    {"color(null)", [] { color(nullptr); }, "Warning   2: Incorrect parameter in color!   ()"},
    {"smxalf(null)", [] { smxalf(nullptr, nullptr, nullptr, 1); }, "Warning   2: Incorrect parameter in smxalf!   ()"},
    {"messag(null)", [] { messag(nullptr, 100, 100); }, ""},
    {"axsscl(null)", [] { axsscl(nullptr, nullptr); }, "Warning   2: Incorrect parameter in axsscl!   ()"},
    {"labels(null)", [] { labels(nullptr, nullptr); }, "Warning   2: Incorrect parameter in labels!   ()"},
    {"labpos(null)", [] { labpos(nullptr, nullptr); }, "Warning   2: Incorrect parameter in labpos!   ()"},
    {"curve(null)", [] { curve(nullptr, nullptr, 5); }, "Warning   2: Incorrect parameter in curve!   (   5)"},
    {"curve(-1)", [] { curve(kFx, kFy, -1); }, "Warning   2: Incorrect parameter in curve!   (  -1)"},
    {"curve(0)", [] { curve(kFx, kFy, 0); }, "Warning   2: Incorrect parameter in curve!   (   0)"},
    {"polcrv(null)", [] { polcrv(nullptr); }, "Warning   2: Incorrect parameter in polcrv!   ()"},
    {"chncrv(null)", [] { chncrv(nullptr); }, "Warning   2: Incorrect parameter in chncrv!   ()"},
    {"legini(-3)", [] {
       // Static, so the buffer outlives the lambda and stays valid for the rest of the run.
       static char buffer[16];
       legini(buffer, -3, 7);
     }, "Warning   2: Incorrect parameter in legini!   (  -3)"},
    {"shield(null)", [] { shield(nullptr, nullptr); }, "Warning   2: Incorrect parameter in shield!   ()"},
    {"shlpol(null)", [] { shlpol(nullptr, nullptr, 3); }, "Warning   2: Incorrect parameter in shlpol!   (   3)"},
    {"sortr2(null)", [] { sortr2(nullptr, nullptr, 3, nullptr); }, "Warning   2: Incorrect parameter in sortr2!   ()"},
    {"bars(null)", [] { bars(nullptr, nullptr, nullptr, 3); }, "Warning   2: Incorrect parameter in bars!   (   3)"},
    {"bars(-2)", [] {
       float a[2] = {0, 1}, b[2] = {0, 1}, c[2] = {0, 1};
       bars(a, b, c, -2);
     }, "Warning   2: Incorrect parameter in bars!   (  -2)"},
    {"chnpie(null)", [] { chnpie(nullptr); }, "Warning   2: Incorrect parameter in chnpie!   ()"},
    {"reset(null)", [] { reset(nullptr); }, "Warning   2: Incorrect parameter in reset!   ()"},
    {"reset(bad)", [] { reset("nope"); }, "Warning   2: Incorrect parameter in reset!   (NOPE)"},
    {"height(-5)", [] { height(-5); }, "Warning   2: Incorrect parameter in height!   (  -5)"},
    {"hsymbl(0)", [] { hsymbl(0); }, "Warning   2: Incorrect parameter in hsymbl!   (   0)"},
    {"setclr(300)", [] { setclr(300); }, "Warning   2: Incorrect parameter in setclr!   ( 300)"},
    {"shdpat(-1)", [] { shdpat(-1); }, "Warning   2: Incorrect parameter in shdpat!   (  -1)"},
    {"lintyp(9)", [] { lintyp(9); }, "Warning   2: Incorrect parameter in lintyp!   (   9)"},
    {"wpixls before imgini", [] { wpixls(nullptr, 0, 0, 2, 2); }, "Warning  55: No call to imgini in wpixls!"},
    {"metafl in a run", [] { metafl("pdf"); }, "Warning   3: Incorrect level in metafl!   (   2)"},
    {"velini in a run", [] { velini(); }, "Warning   3: Incorrect level in velini!   (   2)"},
    {"setpag in a run", [] { setpag("da4p"); }, "Warning   3: Incorrect level in setpag!   (   2)"},
};

// The devices whose files a real reader checks.
const char* const kCheckedDevices[] = {"pscl", "post", "pdf", "png", "tiff", "ppm", "cgm",
                                       "hpgl", "wmf",  "java", "gksl", "kyoc", "imag"};

TEST_F(RobustnessTest, EveryMisuseIsWarnedAboutAndTheFileStaysValid) {
  std::string files;
  for (const char* device : kCheckedDevices) {
    SCOPED_TRACE(device);
    fresh_state();
    metafl(device);
    // Built after metafl, because the extension is looked up by the device code that metafl has
    // just set. The device keyword in the name keeps the files of the loop distinct, as they are
    // checked together at the end.
    const std::string name = std::string("misuse_") + device + "." +
                             device_by_code(g().device.code).extension;
    setfil(name.c_str());
    stdout_of([] { velini(); });
    pagera();
    graf(0, 10, 0, 2, 0, 10, 0, 2);
    for (const Misuse& m : kMisuses) {
      const std::string out = stdout_of(m.run);
      // The whole output is compared, not searched, so a second warning or a stray line fails as
      // well.
      if (*m.warning)
        EXPECT_EQ(out, std::string(" <<<< ") + m.warning + "\n") << m.call;
      else
        EXPECT_EQ(out, "") << m.call;
      EXPECT_EQ(g().kernel.level, 2) << m.call;
    }
    // A valid curve after the misuses makes the run go on drawing before the file is closed.
    curve(kFx, kFy, 2);
    end_axis_system();
    const std::string protocol = stdout_of([] { velfin(); });
    EXPECT_NE(protocol.find("Metafile: " + name), std::string::npos) << protocol;
    // The leading space separates the names, so the list can be appended directly to the script
    // path in the command.
    files += " " + name;
  }
  // Placed after the loop, so the checks of warnings, levels and protocols have already run on
  // each device.
  VELTRA_NEED_VALIDATORS();
  // The checker's output goes to a file, which is then shown as the failure message if the exit
  // status is not 0.
  const std::string command = "bash " + std::string(VELTRA_CHECK_OUTPUT) + files + " > check.txt 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << read_file("check.txt");
}

}  // namespace
}  // namespace veltra::test
