// The window-system backend when its library cannot be used: no backend,
// so the chooser takes the headless one, and nothing stays loaded.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/backend.h"

namespace veltra::platform {
namespace {

bool loaded(const char* library) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

TEST(DisplayBackend, MissingLibraryGivesNoBackend) {
  EXPECT_EQ(open_display_backend("libveltra-no-such-window-library.so.0"), nullptr);
}

TEST(DisplayBackend, LibraryWithoutTheWindowFunctionsIsUnloadedAgain) {
  // A real library that lacks the Xlib calls; it comes with libX11.
  const char* library = "libXau.so.6";
  if (loaded(library)) GTEST_SKIP() << library << " is already loaded by this process";
  void* probe = dlopen(library, RTLD_NOW);
  if (!probe) GTEST_SKIP() << library << " is not installed";
  dlclose(probe);
  ASSERT_FALSE(loaded(library));

  EXPECT_EQ(open_display_backend(library), nullptr);
  EXPECT_FALSE(loaded(library));
}

}  // namespace
}  // namespace veltra::platform
