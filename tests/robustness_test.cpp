// Null pointers and nonsense counts at every public routine that takes
// them: each is refused or ignored, never a crash or an out-of-bounds
// access (the sanitizer build runs this too).
#include "fixture.h"

namespace veltra::test {
namespace {

class RobustnessTest : public VeltraTest {};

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
    EXPECT_NE(out.find("END OF VELTRA"), std::string::npos);
    EXPECT_EQ(g.kernel.level, 0);
    TearDown();
    SetUp();
  }
}

TEST_F(RobustnessTest, NonsenseCountsAndSizes) {
  metafl("pscl");
  const std::string out = stdout_of([] {
    velini();
    const int xs[3] = {0, 100, 50}, ys[3] = {0, 0, 80};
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
    number(1e38f, 100, 100, 100);
    messag(std::string(5000, 'x').c_str(), 100, 100);
    velfin();
  });
  EXPECT_NE(out.find("END OF VELTRA"), std::string::npos);
}

}  // namespace
}  // namespace veltra::test
