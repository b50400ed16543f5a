// Memory for zlib's compressor kept between plot runs: a process that
// writes many small PDF or PNG files would otherwise have the system map
// and clear zlib's quarter megabyte of tables anew for every file.
#pragma once

#include <cstddef>
#include <memory>

typedef struct z_stream_s z_stream;

namespace veltra {

struct DeflateScratch {
  std::unique_ptr<unsigned char[]> block;
  size_t size = 0;
  size_t used = 0;
  bool busy = false;  // one compressor at a time draws from the block
};

// Has z (before deflateInit) take its memory from scratch, or from the
// heap when scratch is busy; release_scratch after deflateEnd.
void use_scratch(z_stream& z, DeflateScratch& scratch);
void release_scratch(z_stream& z);

// The block of the process, kept between runs.
DeflateScratch& shared_deflate_scratch();

}  // namespace veltra
