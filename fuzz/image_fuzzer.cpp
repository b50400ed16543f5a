// Fuzzes the reader of the library's own image format: the input is the
// file that wimage reads into the bitmap of the virtual device, which is
// then written back with rimage.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "veltra.h"

namespace {

std::string scratch_dir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("VELTRA_HEADLESS", "1", 1);
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  char pattern[] = "/tmp/veltra-image-fuzz-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  scratch_dir = pattern;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string in = scratch_dir + "/in.img", out = scratch_dir + "/out.img";
  FILE* f = std::fopen(in.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  imgsiz(size % 2 ? 40 : 0, size % 2 ? 30 : 0);
  metafl("virt");
  velini();
  wimage(in.c_str());
  std::remove(out.c_str());
  rimage(out.c_str());
  velfin();
  std::remove(out.c_str());
  return 0;
}
