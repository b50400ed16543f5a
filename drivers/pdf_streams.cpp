#include "drivers/pdf_streams.h"

#include "drivers/deflate.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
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

namespace {

// The process's one pool of compression threads, shared by every document
// of every thread: one fewer than the cores, at most 16, started on the
// first stream that needs it. Its threads wait for work until the process
// ends, so the pool is never destroyed.
class CompressionPool {
 public:
  static CompressionPool* instance() {
    static CompressionPool* const pool = make();
    return pool;
  }

  size_t size() const { return workers_; }

  // False when the task cannot be queued.
  bool post(StreamCompressor::Job* job) {
    std::lock_guard<std::mutex> hold(lock_);
    try {
      queue_.push_back(job);
    } catch (const std::exception&) {
      return false;
    }
    ready_.notify_one();
    return true;
  }

 private:
  static CompressionPool* make() {
    const unsigned cores = std::thread::hardware_concurrency();
    const size_t wanted = cores > 1 ? std::min<size_t>(cores - 1, 16) : 0;
    if (wanted == 0) return nullptr;
    auto* pool = new (std::nothrow) CompressionPool;
    if (!pool) return nullptr;
    for (size_t i = 0; i < wanted; ++i) {
      try {
        std::thread(&CompressionPool::work, pool).detach();
        ++pool->workers_;
      } catch (const std::exception&) {
        break;  // fewer threads than cores, or none: streams compress in place
      }
    }
    return pool->workers_ ? pool : nullptr;
  }

  void work() {
    for (;;) {
      StreamCompressor::Job* job;
      {
        std::unique_lock<std::mutex> hold(lock_);
        ready_.wait(hold, [this] { return !queue_.empty(); });
        job = queue_.front();
        queue_.pop_front();
      }
      compress_stream(job->stream, nullptr);
      std::lock_guard<std::mutex> hold(job->lock);
      job->done = true;
      job->finished.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable ready_;
  std::deque<StreamCompressor::Job*> queue_;
  size_t workers_ = 0;
};

void wait_for(StreamCompressor::Job& job) {
  std::unique_lock<std::mutex> hold(job.lock);
  job.finished.wait(hold, [&job] { return job.done; });
}

}  // namespace

StreamCompressor::StreamCompressor() = default;

StreamCompressor::~StreamCompressor() {
  for (auto& job : jobs_) wait_for(*job);
}

bool StreamCompressor::submit(ContentStream& stream) {
  if (!limit_known_) {
    // One thread keeps drawing; the pool compresses. On a single core the
    // streams are compressed where they end. Asked for only here: small
    // plots never need it.
    CompressionPool* pool = CompressionPool::instance();
    limit_ = pool ? pool->size() : 0;
    limit_known_ = true;
  }
  if (limit_ == 0) return false;
  std::unique_ptr<Job> job(new (std::nothrow) Job);
  if (!job) return false;
  job->stream = std::move(stream);
  try {
    jobs_.push_back(nullptr);
  } catch (const std::exception&) {
    stream = std::move(job->stream);
    return false;
  }
  Job* posted = job.get();
  if (!CompressionPool::instance()->post(posted)) {
    jobs_.pop_back();
    stream = std::move(job->stream);
    return false;
  }
  jobs_.back() = std::move(job);
  return true;
}

ContentStream StreamCompressor::take_oldest() {
  std::unique_ptr<Job> job = std::move(jobs_.front());
  jobs_.pop_front();
  wait_for(*job);
  return std::move(job->stream);
}

}  // namespace veltra
