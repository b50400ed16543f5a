// The window-system module when it cannot be used: the loader says why,
// and the chooser takes the headless backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/module.h"

namespace veltra::platform {
namespace {

TEST(WindowModule, HeadlessWhenAsked) {
  // The test suite runs with VELTRA_HEADLESS=1 (tests/CMakeLists.txt).
  const char* headless_env = std::getenv("VELTRA_HEADLESS");
  ASSERT_TRUE(headless_env && *headless_env);
  EXPECT_TRUE(headless());
  EXPECT_STREQ(display_problem(), "");
  EXPECT_EQ(wait_for_release(0), WaitEnd::NoWindow);
}

}  // namespace
}  // namespace veltra::platform
