#include "drivers/pdf_streams.h"

#include "drivers/deflate.h"

#include <algorithm>
#include <new>
#include <system_error>

namespace veltra {

void compress_stream(ContentStream& s, DeflateScratch* scratch) {
  s.packed_ok = false;
  const size_t area = zlib_format_bound(s.length);
  s.packed.reset(new (std::nothrow) unsigned char[area]);
  if (!s.packed) return;
  s.packed_length = compress_zlib_format(reinterpret_cast<const unsigned char*>(s.text.get()),
                                         s.length, s.packed.get(), area, scratch);
  s.packed_ok = s.packed_length > 0;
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
