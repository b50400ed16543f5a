// One compression of a whole buffer into the zlib format (as PDF content
// streams and PNG image data hold it): by libdeflate where the library was
// found at build time, which is faster and a little smaller, else by
// zlib's call sequence at zlib's default level.
#pragma once

#include <cstddef>

#include "drivers/deflate_scratch.h"

namespace veltra {

enum class DeflateLibrary { Fast, Zlib };
// What a buffer holds: the fast library's levels suit them differently.
enum class DeflateContent { Text, Image };

// The room compress_zlib_format needs for n bytes in the worst case.
size_t zlib_format_bound(size_t n);
// Compresses in[0..n) into out (capacity bytes); zlib takes its memory
// from scratch when given. Returns the compressed length, 0 on failure.
size_t compress_zlib_format(const unsigned char* in, size_t n, unsigned char* out, size_t capacity,
                            DeflateScratch* scratch, DeflateContent content = DeflateContent::Text);
// Which library compresses; Fast falls back to zlib where libdeflate is
// missing. For tests of both paths.
void use_deflate_library(DeflateLibrary library);
bool fast_deflate_available();

}  // namespace veltra
