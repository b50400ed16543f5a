#include "drivers/pdf_streams.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <system_error>

namespace veltra {

void compress_stream(ContentStream& s, DeflateScratch* scratch) {
  s.packed_ok = false;
  const size_t area = s.length + s.length / 100 + 13;
  s.packed.reset(new (std::nothrow) unsigned char[area]);
  if (!s.packed) return;
  z_stream z{};
  if (scratch) use_scratch(z, *scratch);
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) {
    release_scratch(z);
    return;
  }
  z.next_in = reinterpret_cast<unsigned char*>(s.text.get());
  z.avail_in = unsigned(s.length);
  z.next_out = s.packed.get();
  z.avail_out = unsigned(area);
  bool ok = deflate(&z, Z_FINISH) == Z_STREAM_END;
  s.packed_length = z.total_out;
  if (deflateEnd(&z) != Z_OK) ok = false;
  release_scratch(z);
  s.packed_ok = ok;
}

StreamCompressor::StreamCompressor() = default;

StreamCompressor::~StreamCompressor() {
  for (auto& job : jobs_)
    if (job->worker.joinable()) job->worker.join();
}

bool StreamCompressor::submit(ContentStream& stream) {
  if (!limit_known_) {
    // One thread keeps drawing; the others compress. On a single core
    // the streams are compressed where they end. Asked for only here:
    // small plots never need it.
    const unsigned cores = std::thread::hardware_concurrency();
    limit_ = cores > 1 ? std::min<size_t>(cores - 1, 16) : 0;
    limit_known_ = true;
  }
  if (limit_ == 0) return false;
  std::unique_ptr<Job> job(new (std::nothrow) Job);
  if (!job) return false;
  job->stream = std::move(stream);
  ContentStream* target = &job->stream;
  try {
    job->worker = std::thread([target] { compress_stream(*target, nullptr); });
    jobs_.push_back(std::move(job));
  } catch (const std::exception&) {  // no thread, or no room in the queue
    if (job && job->worker.joinable()) job->worker.join();
    if (job) stream = std::move(job->stream);
    return false;
  }
  return true;
}

ContentStream StreamCompressor::take_oldest() {
  std::unique_ptr<Job> job = std::move(jobs_.front());
  jobs_.pop_front();
  job->worker.join();
  return std::move(job->stream);
}

}  // namespace veltra
