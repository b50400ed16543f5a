// Image files of a screen's bitmap: the own image format with the header
// of the screen devices, "!Bitmap VELTRA WIN  ", whose pixels are the
// window's colours (4 bytes per pixel, blue, green, red and a zero byte),
// and reading any of the own image files into a screen's bitmap.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "drivers/binary_file.h"
#include "drivers/raster.h"
#include "drivers/screen.h"
#include "kernel/kernel.h"

namespace veltra {

namespace {

constexpr int kHeaderSize = 80;
constexpr int kScreenDepth = 32;  // bits per pixel of the window's bitmap

// The index of the table colour nearest to rgb in the sum of the absolute
// red, green and blue differences; the lowest index of the nearest.
int nearest_colour(const Palette& palette, unsigned rgb) {
  int best = 0, best_distance = 1 << 30;
  for (int i = 0; i < 256 && best_distance > 0; ++i) {
    const unsigned c = palette[i];
    const int d = std::abs(int(c >> 16 & 0xFF) - int(rgb >> 16 & 0xFF)) +
                  std::abs(int(c >> 8 & 0xFF) - int(rgb >> 8 & 0xFF)) +
                  std::abs(int(c & 0xFF) - int(rgb & 0xFF));
    if (d < best_distance) best = i, best_distance = d;
  }
  return best;
}

struct ScreenHeader {
  long width, height, depth, row_bytes;
};

bool parse_header(const char* bytes, ScreenHeader* h) {
  if (std::memcmp(bytes, "!Bitmap VELTRA", 14) != 0) return false;
  char text[kHeaderSize - 20 + 1];
  std::memcpy(text, bytes + 20, kHeaderSize - 20);
  text[kHeaderSize - 20] = '\0';
  long numbers[4];
  const char* at = text;
  for (long& n : numbers) {
    char* end = nullptr;
    n = std::strtol(at, &end, 10);
    if (end == at) return false;
    at = end;
  }
  *h = {numbers[0], numbers[1], numbers[2], numbers[3]};
  constexpr long kLargest = 1L << 30;
  return h->width > 0 && h->height > 0 && h->row_bytes > 0 && h->width <= kLargest &&
         h->height <= kLargest && h->row_bytes <= kLargest;
}

}  // namespace

ImageResult write_screen_image_file(const RasterSurface& r, const Palette& palette,
                                    std::string& name) {
  BinaryFile file;
  if (!file.create(name)) return ImageResult::FileFailed;
  const int row_bytes = r.width * 4;
  char header[kHeaderSize + 1];
  std::snprintf(header, sizeof header, "!Bitmap VELTRA WIN  %5d %5d %5d %5d %5d %5d %5d %5d %5d       ",
                r.width, r.height, kScreenDepth, row_bytes, kScreenDepth, 32, 0, 0, 10);
  file.write(header, kHeaderSize);
  std::vector<unsigned char> row(static_cast<size_t>(row_bytes));
  for (int y = 0; y < r.height; ++y) {
    const unsigned char* p = r.row(y);
    for (int x = 0; x < r.width; ++x) {
      const unsigned c = palette[p[x]];
      unsigned char* out = row.data() + size_t(x) * 4;
      out[0] = (unsigned char)c, out[1] = (unsigned char)(c >> 8), out[2] = (unsigned char)(c >> 16);
      out[3] = 0;
    }
    file.write(row.data(), row.size());
  }
  return file.close() ? ImageResult::Written : ImageResult::FileFailed;
}

// 8-bit files hold colour indices, 24- and 32-bit files colours, which
// become the nearest table colours. The bitmap changes only when every
// row needed was read.
int read_screen_image_file(RasterSurface& r, const Palette& palette, const char* name) {
  if (!r.pixels) return 3;
  FILE* in = std::fopen(name, "rbe");
  if (!in) {
    warning_text(36, name);
    return 1;
  }
  char bytes[kHeaderSize];
  ScreenHeader h{};
  if (std::fread(bytes, 1, kHeaderSize, in) != kHeaderSize || !parse_header(bytes, &h)) {
    std::fclose(in);
    warning(56);
    return 3;
  }
  if (h.depth > kScreenDepth) {
    std::fclose(in);
    warning(40);
    return 3;
  }
  const int step = h.depth == 8 ? 1 : h.depth == 24 ? 3 : h.depth == 32 ? 4 : 0;
  if (step == 0 || h.row_bytes < h.width * step) {
    std::fclose(in);
    warning(56);
    return 3;
  }
  const int rows = int(std::min<long>(h.height, r.height));
  const int columns = int(std::min<long>(h.width, r.width));
  std::vector<unsigned char> file_rows(size_t(h.row_bytes) * size_t(rows));
  const bool complete = std::fread(file_rows.data(), 1, file_rows.size(), in) == file_rows.size();
  std::fclose(in);
  if (!complete) {
    warning(56);
    return 3;
  }
  unsigned cached_rgb = 0xFFFFFFFFu;
  int cached_index = 0;
  for (int y = 0; y < rows; ++y) {
    const unsigned char* p = file_rows.data() + size_t(h.row_bytes) * size_t(y);
    unsigned char* out = r.at(0, y);
    for (int x = 0; x < columns; ++x, p += step) {
      if (step == 1) {
        out[x] = *p;
        continue;
      }
      const unsigned rgb = unsigned(p[2]) << 16 | unsigned(p[1]) << 8 | p[0];
      if (rgb != cached_rgb) cached_rgb = rgb, cached_index = nearest_colour(palette, rgb);
      out[x] = (unsigned char)cached_index;
    }
  }
  return 0;
}

}  // namespace veltra
