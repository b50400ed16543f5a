// Fuzzes the map data readers: the first byte chooses the format (even:
// bdta, odd: GSHHS), the rest is the file, read from memory to its end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "maps/map_data.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto format = data[0] % 2 ? veltra::MapFormat::Gshhs : veltra::MapFormat::Bdta;
  FILE* stream = fmemopen(const_cast<std::uint8_t*>(data + 1), size - 1, "rb");
  if (!stream) return 0;
  veltra::MapReader reader;
  volatile float sum = 0;
  if (reader.open_stream(stream, format, "fuzz")) {
    veltra::MapPolygon p;
    while (reader.next(p)) {
      if (p.n < 1) std::abort();
      sum = sum + p.lon[0] + p.lat[p.n - 1];  // the whole polygon is addressable
    }
  }
  reader.close();
  std::fclose(stream);
  return 0;
}
