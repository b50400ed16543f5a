// Image files of the bitmap: PNG, TIFF, PPM and the library's own image
// format, which is also read back. Multi-byte numbers are written byte by
// byte in each format's own order, whatever the machine's.
#include <zlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "drivers/binary_file.h"
#include "drivers/deflate.h"
#include "drivers/deflate_scratch.h"
#include "drivers/raster.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

namespace {

// Scratch memory of the image files, none beyond limit bytes; the caller
// frees it with std::free.
void* image_scratch(size_t bytes, size_t limit) {
  if (bytes > limit) return nullptr;
  return std::malloc(bytes ? bytes : 1);
}

constexpr int kOwnHeaderSize = 80;

// ---- PNG ----

constexpr std::array<unsigned, 256> make_crc_table() {
  std::array<unsigned, 256> table{};
  for (unsigned n = 0; n < 256; ++n) {
    unsigned c = n;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<unsigned, 256> kCrcTable = make_crc_table();

// Running CRC-32 of PNG chunks; start with 0xFFFFFFFF, finish with ~.
unsigned crc_update(unsigned crc, const unsigned char* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) crc = kCrcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

void write_chunk(BinaryFile& file, const char* type, const unsigned char* data, size_t n) {
  file.big_endian_32(unsigned(n));
  const unsigned char* type_bytes = reinterpret_cast<const unsigned char*>(type);
  file.write(type_bytes, 4);
  file.write(data, n);
  unsigned crc = crc_update(0xFFFFFFFFu, type_bytes, 4);
  file.big_endian_32(~crc_update(crc, data, n));
}

// Palette entries: 9 for the small colour table, 16 for VGA, else 256,
// widened when pixels of other indices are present, so that every pixel
// has a palette entry.
int palette_count(const RasterSurface& r, const Palette& palette) {
  const int count = palette.standard_entries();
  if (count == 256) return count;
  int highest = 0;
  for (int row = 0; row < r.height; ++row) {
    const unsigned char* p = r.pixels.get() + size_t(row) * size_t(r.row_length);
    for (int x = 0; x < r.width; ++x) highest = std::max(highest, int(p[x]));
  }
  return std::max(count, highest + 1);
}

// Growable output area of the compressor, bounded like every image scratch.
struct Packed {
  explicit Packed(size_t limit) : scratch_limit(limit) {}
  Packed(const Packed&) = delete;
  Packed& operator=(const Packed&) = delete;
  unsigned char* bytes = nullptr;
  size_t size = 0, capacity = 0;
  const size_t scratch_limit;  // also bounds the copy of the rows
  ~Packed() { std::free(bytes); }
  bool grow(size_t at_least) {
    size_t wanted = std::max(at_least, capacity * 2);
    if (wanted > scratch_limit) wanted = std::max(at_least, scratch_limit);
    if (wanted > scratch_limit) return false;
    void* more = std::realloc(bytes, wanted);
    if (!more) return false;
    bytes = static_cast<unsigned char*>(more);
    capacity = wanted;
    return true;
  }
};

enum class PackResult { Done, NoMemory, ZlibError, NotTried };

// Feeds n bytes to the compressor, with Z_FINISH when last.
PackResult feed(z_stream& z, Packed& out, const unsigned char* bytes, size_t n, bool last) {
  z.next_in = const_cast<unsigned char*>(bytes);
  z.avail_in = unsigned(n);
  for (;;) {
    if (out.size == out.capacity && !out.grow(out.capacity + 65536)) return PackResult::NoMemory;
    z.next_out = out.bytes + out.size;
    z.avail_out = unsigned(std::min<size_t>(out.capacity - out.size, 1u << 30));
    const size_t room = z.avail_out;
    const int status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
    out.size += room - z.avail_out;
    if (status == Z_STREAM_END) return PackResult::Done;
    if (status != Z_OK && status != Z_BUF_ERROR) return PackResult::ZlibError;
    if (!last && z.avail_in == 0) return PackResult::Done;
  }
}

// The image data in one piece: per row a filter byte 0 and the row's
// pixels, in the bitmap's own memory (which then holds no bitmap any
// more); false when it has no room for them.
bool lay_out_rows_in_place(RasterSurface& r) {
  const size_t w = size_t(r.width), row = w + 1, h = size_t(r.height);
  const size_t length = size_t(r.row_length);
  if (r.capacity < h * row) return false;
  unsigned char* p = r.pixels.get();
  const auto move = [&](size_t y) {
    std::memmove(p + y * row + 1, p + y * length, w);
    p[y * row] = 0;
  };
  // Rows moving to higher addresses go from the last one on, rows moving
  // to lower ones from the first: none overwrites a row still to move.
  if (length <= row) {
    for (size_t y = h; y-- > 0;) move(y);
  } else {
    for (size_t y = 0; y < h; ++y) move(y);
  }
  return true;
}

// The image data in one piece for the whole-buffer compressor, in the
// bitmap's memory when it may be given up (own), else in a copy. NotTried
// when the piece cannot be had, so that the row-by-row way takes over.
PackResult pack_rows_whole(const RasterSurface& r, RasterSurface* own, Packed& out) {
  if (!fast_deflate_available()) return PackResult::NotTried;
  const size_t row = size_t(r.width) + 1, raw = size_t(r.height) * row;
  unsigned char* copy = nullptr;
  const unsigned char* rows = r.pixels.get();
  if (!own || !lay_out_rows_in_place(*own)) {
    copy = static_cast<unsigned char*>(image_scratch(raw, out.scratch_limit));
    if (!copy) return PackResult::NotTried;
    for (int y = 0; y < r.height; ++y) {
      copy[size_t(y) * row] = 0;
      std::memcpy(copy + size_t(y) * row + 1, r.row(y), size_t(r.width));
    }
    rows = copy;
  }
  // Plots compress well: a small area first, the worst case only when
  // that is not enough.
  size_t n = 0;
  for (const size_t room : {std::min(raw / 8 + 4096, zlib_format_bound(raw)), zlib_format_bound(raw)}) {
    if (room > out.capacity && !out.grow(room)) break;
    n = compress_zlib_format(rows, raw, out.bytes, out.capacity, nullptr, DeflateContent::Image);
    if (n > 0) break;
  }
  std::free(copy);
  if (n == 0) return out.capacity < zlib_format_bound(raw) ? PackResult::NoMemory : PackResult::ZlibError;
  out.size = n;
  return PackResult::Done;
}

PackResult pack_rows(const RasterSurface& r, RasterSurface* own, Packed& out,
                     DeflateScratch& scratch) {
  const PackResult whole = pack_rows_whole(r, own, out);
  if (whole != PackResult::NotTried) return whole;
  const size_t raw = size_t(r.height) * (size_t(r.width) + 1);
  if (!out.grow(std::min<size_t>(raw / 8 + 4096, raw + 4096))) return PackResult::NoMemory;
  z_stream z{};
  use_scratch(z, scratch);
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) {
    release_scratch(z);
    return PackResult::ZlibError;
  }
  static const unsigned char kFilterNone = 0;
  PackResult result = PackResult::Done;
  for (int row = 0; row < r.height && result == PackResult::Done; ++row) {
    result = feed(z, out, &kFilterNone, 1, false);
    if (result == PackResult::Done)
      result = feed(z, out, r.pixels.get() + size_t(row) * size_t(r.row_length),
                    size_t(r.width), row == r.height - 1);
  }
  if (deflateEnd(&z) != Z_OK && result == PackResult::Done) result = PackResult::ZlibError;
  release_scratch(z);
  return result;
}

ImageResult close_image_file(BinaryFile& file) {
  return file.close() ? ImageResult::Written : ImageResult::FileFailed;
}

// A colour table entry as three bytes red, green, blue.
void unpack_rgb(unsigned rgb, unsigned char* out) {
  out[0] = (unsigned char)(rgb >> 16);
  out[1] = (unsigned char)(rgb >> 8);
  out[2] = (unsigned char)rgb;
}

// ---- TIFF ----

struct TiffEntry {
  unsigned tag, type, count, value;
};

void write_tiff_entry(BinaryFile& file, const TiffEntry& e) {
  file.little_endian_16(e.tag);
  file.little_endian_16(e.type);
  file.little_endian_32(e.count);
  file.little_endian_32(e.value);
}

}  // namespace

void report_image_result(ImageResult result, const char* name) {
  switch (result) {
    case ImageResult::Written: return;
    case ImageResult::FileFailed: return warning_text(36, name);
    case ImageResult::NoMemory: return warning(51);
    case ImageResult::ZlibError:
      set_message("ZLIB error");
      return warning(101);
  }
}

namespace {

// own: the bitmap r when it may be given up for the rows.
ImageResult write_png(const RasterSurface& r, RasterSurface* own, const Palette& palette,
                      std::string& name, size_t scratch_limit) {
  const int count = palette_count(r, palette);  // while r is a bitmap
  Packed packed(scratch_limit);
  const PackResult packing = pack_rows(r, own, packed, shared_deflate_scratch());
  if (packing == PackResult::NoMemory) return ImageResult::NoMemory;
  if (packing == PackResult::ZlibError) return ImageResult::ZlibError;
  BinaryFile file;
  if (!file.create(name)) return ImageResult::FileFailed;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  file.write(kSignature, 8);
  const unsigned char header[13] = {
      (unsigned char)(r.width >> 24),  (unsigned char)(r.width >> 16),
      (unsigned char)(r.width >> 8),   (unsigned char)r.width,
      (unsigned char)(r.height >> 24), (unsigned char)(r.height >> 16),
      (unsigned char)(r.height >> 8),  (unsigned char)r.height,
      8, 3, 0, 0, 0};
  write_chunk(file, "IHDR", header, 13);
  unsigned char rgb[256 * 3];
  for (int i = 0; i < count; ++i) {
    unpack_rgb(palette[i], rgb + 3 * i);
  }
  write_chunk(file, "PLTE", rgb, size_t(count) * 3);
  write_chunk(file, "IDAT", packed.bytes, packed.size);
  write_chunk(file, "IEND", nullptr, 0);
  return close_image_file(file);
}

}  // namespace

ImageResult write_png_file(const RasterSurface& r, const Palette& palette, std::string& name,
                           size_t scratch_limit) {
  return write_png(r, nullptr, palette, name, scratch_limit);
}

ImageResult write_png_file_releasing(RasterSurface& r, const Palette& palette, std::string& name,
                                     size_t scratch_limit) {
  const ImageResult result = write_png(r, &r, palette, name, scratch_limit);
  r.release();
  return result;
}

ImageResult write_ppm_file(const RasterSurface& r, const Palette& palette, std::string& name,
                           size_t scratch_limit) {
  unsigned char* row_rgb =
      static_cast<unsigned char*>(image_scratch(size_t(r.width) * 3, scratch_limit));
  if (!row_rgb) return ImageResult::NoMemory;
  BinaryFile file;
  if (!file.create(name)) {
    std::free(row_rgb);
    return ImageResult::FileFailed;
  }
  char header[64];
  std::snprintf(header, sizeof header, "P6\n%d %d\n255\n", r.width, r.height);
  file.text(header);
  for (int row = 0; row < r.height; ++row) {
    const unsigned char* p = r.pixels.get() + size_t(row) * size_t(r.row_length);
    for (int x = 0; x < r.width; ++x) {
      unpack_rgb(palette[p[x]], row_rgb + 3 * x);
    }
    file.write(row_rgb, size_t(r.width) * 3);
  }
  std::free(row_rgb);
  return close_image_file(file);
}

// Little-endian, uncompressed, one strip per row. Values that fit in the
// 4 bytes of a directory entry are stored in it, as readers expect; the
// arrays after the directory keep their places in every case.
ImageResult write_tiff_file(const RasterSurface& r, const Palette& palette, std::string& name) {
  BinaryFile file;
  if (!file.create(name)) return ImageResult::FileFailed;
  const unsigned h = unsigned(r.height), w = unsigned(r.width);
  constexpr unsigned SHORT = 3, LONG = 4;
  const unsigned offsets_at = 146, counts_at = 146 + 4 * h, map_at = 146 + 6 * h;
  const unsigned first_strip = map_at + 1536;
  const unsigned counts_value = h == 1 ? w : (h == 2 ? (w | w << 16) : counts_at);
  const TiffEntry entries[11] = {
      {254, LONG, 1, 0},         {256, SHORT, 1, w},
      {257, SHORT, 1, h},        {258, SHORT, 1, 8},
      {259, SHORT, 1, 1},        {262, SHORT, 1, 3},
      {273, LONG, h, h == 1 ? first_strip : offsets_at},
      {277, SHORT, 1, 1},        {278, SHORT, 1, 1},
      {279, SHORT, h, counts_value},
      {320, SHORT, 768, map_at}};
  file.write("II", 2);
  file.little_endian_16(42);
  file.little_endian_32(8);
  file.little_endian_16(11);
  for (const TiffEntry& e : entries) write_tiff_entry(file, e);
  file.little_endian_32(0);
  for (unsigned row = 0; row < h; ++row) file.little_endian_32(first_strip + row * w);
  for (unsigned row = 0; row < h; ++row) file.little_endian_16(w);
  for (int channel = 16; channel >= 0; channel -= 8)
    for (int i = 0; i < 256; ++i) file.little_endian_16(((palette[i] >> channel) & 0xFF) * 257);
  for (unsigned row = 0; row < h; ++row)
    file.write(r.pixels.get() + size_t(row) * size_t(r.row_length), w);
  return close_image_file(file);
}

ImageResult write_own_image_file(const RasterSurface& r, std::string& name) {
  BinaryFile file;
  if (!file.create(name)) return ImageResult::FileFailed;
  char header[kOwnHeaderSize + 1];
  std::snprintf(header, sizeof header, "!Bitmap VELTRA VIRT %5d %5d %5d %5d %5d %5d %5d %5d %5d       ",
                r.width, r.height, 8, r.row_length, 8, 32, 0, 1, 0);
  file.write(header, kOwnHeaderSize);
  file.write(r.pixels.get(), size_t(r.row_length) * size_t(r.height));
  return close_image_file(file);
}

namespace {

struct OwnHeader {
  long numbers[9];
};

// The nine header numbers after the 20-character title; false when the
// header is not one of ours.
bool parse_own_header(const unsigned char* bytes, OwnHeader* header) {
  if (std::memcmp(bytes, "!Bitmap", 7) != 0) return false;
  char text[kOwnHeaderSize - 20 + 1];
  std::memcpy(text, bytes + 20, kOwnHeaderSize - 20);
  text[kOwnHeaderSize - 20] = '\0';
  const char* at = text;
  for (long& n : header->numbers) {
    char* end = nullptr;
    n = std::strtol(at, &end, 10);
    if (end == at) return false;
    at = end;
  }
  // The background value of older files is a pixel value.
  if (header->numbers[7] == 0 && (header->numbers[8] < 0 || header->numbers[8] > 255))
    return false;
  return header->numbers[2] == 8;
}

}  // namespace

// The file is read into a copy of the bitmap, which replaces the bitmap
// only when every byte needed was read.
int read_own_image_file(RasterSurface& r, const char* name, size_t scratch_limit) {
  if (!r.pixels) return 3;
  FILE* in = std::fopen(name, "rbe");  // not inherited by programs
  if (!in) {
    warning_text(36, name);
    return 1;
  }
  unsigned char bytes[kOwnHeaderSize];
  OwnHeader header;
  const bool header_ok = std::fread(bytes, 1, kOwnHeaderSize, in) == kOwnHeaderSize &&
                         parse_own_header(bytes, &header);
  const long file_height = header_ok ? header.numbers[1] : 0;
  const long file_row = header_ok ? header.numbers[3] : 0;
  constexpr long kLargest = 1L << 30;  // keeps every size and offset in range
  if (!header_ok || file_height <= 0 || file_row <= 0 || file_height > kLargest ||
      file_row > kLargest) {
    std::fclose(in);
    warning(56);
    return 3;
  }
  const size_t image_bytes = size_t(r.row_length) * size_t(r.height);
  unsigned char* copy = static_cast<unsigned char*>(image_scratch(r.capacity, scratch_limit));
  if (!copy) {
    std::fclose(in);
    warning(51);
    return 2;
  }
  std::memcpy(copy, r.pixels.get(), image_bytes);
  const int rows = int(std::min<long>(file_height, r.height));
  const size_t kept = size_t(std::min<long>(file_row, r.row_length));
  bool complete = true;
  for (int row = 0; row < rows && complete; ++row) {
    unsigned char* p = copy + size_t(row) * size_t(r.row_length);
    complete = std::fread(p, 1, kept, in) == kept &&
               (size_t(file_row) == kept || std::fseek(in, file_row - long(kept), SEEK_CUR) == 0);
  }
  // A seek past the end succeeds, so the last row's tail is checked by size.
  if (complete && size_t(file_row) > kept && rows > 0) {
    const long needed = kOwnHeaderSize + long(rows) * file_row;
    complete = std::fseek(in, 0, SEEK_END) == 0 && std::ftell(in) >= needed;
  }
  std::fclose(in);
  if (!complete) {
    std::free(copy);
    warning(56);
    return 3;
  }
  if (header.numbers[7] == 0) {
    // Older files: n marks the background, other values are packed.
    const long n = header.numbers[8];
    for (int row = 0; row < rows; ++row) {
      unsigned char* p = copy + size_t(row) * size_t(r.row_length);
      for (size_t x = 0; x < kept; ++x)
        p[x] = p[x] == n ? 0 : (unsigned char)((2 * (long(p[x]) - n) - 1) & 0xFF);
    }
  }
  r.pixels.reset(copy);
  return 0;
}

}  // namespace veltra
