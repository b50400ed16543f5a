#include "drivers/deflate.h"

#include <zlib.h>

#include <atomic>

#ifdef VELTRA_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace veltra {

namespace {

// The fast library's level 5 writes content streams as small as its
// default 6 (contour lines a little smaller) in about 15% less time; image
// rows come out 8% larger at 5, so they keep 6. The zlib fallback keeps
// zlib's default level. Below 16 KiB of text the compressor's set-up (its
// hash tables) costs more than the compression: level 1, whose tables are
// smaller, takes a third of the time there and writes about 5% more of a
// stream that is small anyway.
constexpr int kTextLevel = 5;
constexpr int kSmallTextLevel = 1;
constexpr size_t kSmallText = 16 * 1024;
constexpr int kImageLevel = 6;

std::atomic<DeflateLibrary> chosen{DeflateLibrary::Fast};

size_t compress_with_zlib(const unsigned char* in, size_t n, unsigned char* out, size_t capacity,
                          DeflateScratch* scratch) {
  z_stream z{};
  if (scratch) use_scratch(z, *scratch);
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) {
    release_scratch(z);
    return 0;
  }
  z.next_in = const_cast<unsigned char*>(in);
  z.avail_in = unsigned(n);
  z.next_out = out;
  z.avail_out = unsigned(capacity);
  bool ok = deflate(&z, Z_FINISH) == Z_STREAM_END;
  const size_t length = z.total_out;
  if (deflateEnd(&z) != Z_OK) ok = false;
  release_scratch(z);
  return ok ? length : 0;
}

#ifdef VELTRA_HAVE_LIBDEFLATE
// One compressor per thread, kept: making one costs more than compressing
// a small page.
struct Compressor {
  explicit Compressor(int level) : c(libdeflate_alloc_compressor(level)) {}
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;
  libdeflate_compressor* c;
  ~Compressor() {
    if (c) libdeflate_free_compressor(c);
  }
};

// Each made at its first use: a PNG run needs no text compressor.
libdeflate_compressor* text_compressor() {
  thread_local Compressor text(kTextLevel);
  return text.c;
}
libdeflate_compressor* small_text_compressor() {
  thread_local Compressor small_text(kSmallTextLevel);
  return small_text.c;
}
libdeflate_compressor* image_compressor() {
  thread_local Compressor image(kImageLevel);
  return image.c;
}
#endif

}  // namespace

bool fast_deflate_available() {
#ifdef VELTRA_HAVE_LIBDEFLATE
  return true;
#else
  return false;
#endif
}

void use_deflate_library(DeflateLibrary library) { chosen = library; }

size_t zlib_format_bound(size_t n) {
  const size_t zlib = n + n / 100 + (n >> 12) + (n >> 14) + (n >> 25) + 64;
#ifdef VELTRA_HAVE_LIBDEFLATE
  const size_t fast = 6 + 5 * (n / 65535 + 1) + n + 64;  // stored blocks at worst
  return zlib > fast ? zlib : fast;
#else
  return zlib;
#endif
}

size_t compress_zlib_format(const unsigned char* in, size_t n, unsigned char* out, size_t capacity,
                            DeflateScratch* scratch, DeflateContent content) {
#ifdef VELTRA_HAVE_LIBDEFLATE
  if (chosen == DeflateLibrary::Fast) {
    libdeflate_compressor* c = content == DeflateContent::Image ? image_compressor()
                               : n < kSmallText                 ? small_text_compressor()
                                                                : text_compressor();
    if (c) return libdeflate_zlib_compress(c, in, n, out, capacity);
  }
#else
  (void)content;
#endif
  return compress_with_zlib(in, n, out, capacity, scratch);
}

}  // namespace veltra
