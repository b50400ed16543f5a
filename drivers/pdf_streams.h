// Content streams of the PDF driver on their way to the file: the one
// deflate call sequence, and worker threads that compress the streams
// which fill up in the middle of a page while drawing goes on.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "drivers/deflate_scratch.h"

namespace veltra {

struct ContentStream {
  int object = 0;  // its object number
  std::unique_ptr<char[]> text;
  size_t capacity = 0;  // of text
  size_t length = 0;
  std::unique_ptr<unsigned char[]> packed;
  size_t packed_length = 0;
  bool packed_ok = false;  // false: stored as it is
};

// Compresses stream.text into stream.packed, with zlib's memory from
// scratch when given; a stream whose output area cannot be had, or that
// zlib fails on, stays uncompressed.
void compress_stream(ContentStream& stream, DeflateScratch* scratch);

// Streams handed over are compressed concurrently and taken back in the
// order they were given. Compressed bytes do not depend on the thread.
class StreamCompressor {
 public:
  StreamCompressor();
  StreamCompressor(const StreamCompressor&) = delete;
  StreamCompressor& operator=(const StreamCompressor&) = delete;
  ~StreamCompressor();

  // False when no worker could be started; the stream is then still the
  // caller's, untouched.
  bool submit(ContentStream& stream);
  bool full() const { return jobs_.size() >= limit_; }
  bool empty() const { return jobs_.empty(); }
  // Waits for the oldest stream and returns it.
  ContentStream take_oldest();

  // A stream on its way through the process's pool of compression threads.
  struct Job {
    ContentStream stream;
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
  };

 private:
  std::deque<std::unique_ptr<Job>> jobs_;
  size_t limit_ = 0;  // streams in flight; bounds the memory used
  bool limit_known_ = false;
};

}  // namespace veltra
