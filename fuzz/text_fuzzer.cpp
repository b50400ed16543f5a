// Fuzzes the text routines with the instruction alphabet on: the first
// byte chooses the font, the angle and the height, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "veltra.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("VELTRA_HEADLESS", "1", 1);
  // Warnings and protocols are expected by the thousand.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 4096) return 0;
  const unsigned options = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  metafl("virt");
  setpag("da4l");
  velini();
  smxalf("inst", "{", "}", 1);
  if (options & 1) complx();
  height(10 + int(options >> 4) * 20);
  angle(options & 2 ? 90 : (options & 4 ? 33 : 0));
  messag(text.c_str(), 100, 400);
  nlmess(text.c_str());
  messag(text.c_str(), 999, 999);
  velfin();
  return 0;
}
