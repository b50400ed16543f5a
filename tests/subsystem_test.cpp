// The registry of subsystem steps: steps run by their order key within a
// phase, a reset keyword runs every restore registered for it, and the
// fresh state of the tests reaches every subsystem.
#include <string>

#include "fixture.h"

namespace veltra::test {
namespace {

std::string trace;
// The registry lives as long as the process and has no way to forget a
// restore, so the test below registers its two once: repeated or shuffled
// runs of the suite then see the same two restores.
bool test_resets_registered = false;

class SubsystemTest : public VeltraTest {};

TEST_F(SubsystemTest, StepsOfAPhaseRunByTheirOrderKey) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    register_step(Phase::BeginRun, -5, [] { trace += "b"; });
    register_step(Phase::BeginRun, -10, [] { trace += "a"; });
    register_step(Phase::BeginRun, -5, [] { trace += "c"; });  // equal keys keep their order
  }
  trace.clear();
  stdout_of([] {
    metafl("post");
    velini();
    velfin();
  });
  EXPECT_EQ(trace, "abc");
}

TEST_F(SubsystemTest, AResetKeywordRunsEveryRestoreRegisteredForIt) {
  if (!test_resets_registered) {
    test_resets_registered = true;
    register_reset("ZZT1", [] { trace += "1"; });
    register_reset("ZZT1", [] { trace += "2"; });
  }
  trace.clear();
  EXPECT_TRUE(run_reset("ZZT1"));
  EXPECT_EQ(trace, "12");
  EXPECT_FALSE(run_reset("ZZT0"));
  // Keywords of groups no subsystem restores yet are known and do nothing.
  EXPECT_TRUE(run_reset("PROJ"));
}

TEST_F(SubsystemTest, TheFreshStateReachesEverySubsystem) {
  stdout_of([] {
    metafl("post");
    velini();
    height(77);
    setclr(3);
    shdpat(5);
    axspos(10, 20);
  });
  stdout_of([] { velfin(); });
  reset_all_state();
  EXPECT_EQ(text_state().height, TextState{}.height);
  EXPECT_EQ(colour_state().current, ColourState{}.current);
  EXPECT_EQ(fill_settings().pattern, 0);
  EXPECT_EQ(axes_state().x0, AxisState{}.x0);
  EXPECT_EQ(g().device.code, 0);
  EXPECT_EQ(active_device().driver, nullptr);
}

}  // namespace
}  // namespace veltra::test
