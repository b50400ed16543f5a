// An output file written byte-exact in binary mode that counts the bytes
// written and remembers any failed write, so that a file is never
// reported as written when a write or the close failed; such a file, and
// one that is never closed, is removed rather than left incomplete.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/kernel.h"

namespace veltra {

class BinaryFile {
 public:
  BinaryFile() = default;
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;
  ~BinaryFile() { discard(); }

  // Opens the file, replacing one that exists.
  bool open(const char* name) { return opened(open_output_stream(name, true, false), name); }
  // Creates a new file under the file policy (see create_output_stream);
  // name becomes the file created.
  bool create(std::string& name) {
    FILE* file = create_output_stream(name, true);
    return opened(file, name);
  }
  bool is_open() const { return file_ != nullptr; }
  void write(const void* bytes, size_t n) {
    if (!file_ || n == 0) return;
    if (std::fwrite(bytes, 1, n, file_) != n) failed_ = true;
    position_ += (long long)n;
  }
  void text(const char* s) { write(s, std::strlen(s)); }
  void big_endian_32(unsigned v) {
    const unsigned char b[4] = {(unsigned char)(v >> 24), (unsigned char)(v >> 16),
                                (unsigned char)(v >> 8), (unsigned char)v};
    write(b, 4);
  }
  void little_endian_16(unsigned v) {
    const unsigned char b[2] = {(unsigned char)v, (unsigned char)(v >> 8)};
    write(b, 2);
  }
  void little_endian_32(unsigned v) {
    const unsigned char b[4] = {(unsigned char)v, (unsigned char)(v >> 8),
                                (unsigned char)(v >> 16), (unsigned char)(v >> 24)};
    write(b, 4);
  }
  long long position() const { return position_; }
  // Moves back to an earlier place to write over what is there.
  bool seek(long long offset) {
    if (!file_ || std::fseek(file_, long(offset), SEEK_SET) != 0) return failed_ = true, false;
    position_ = offset;
    return true;
  }
  // Closes the file; false when it was never opened, a write failed or
  // the close failed.
  bool close() {
    if (!file_) return false;
    const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    const bool ok = !failed_ && flushed && closed;
    if (!ok) std::remove(name_.c_str());
    return ok;
  }
  // Closes and removes the file, which is not complete.
  void discard() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    std::remove(name_.c_str());
  }

 private:
  bool opened(FILE* file, const std::string& name) {
    discard();
    file_ = file;
    name_ = name;
    failed_ = file_ == nullptr;
    position_ = 0;
    if (file_) std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    return file_ != nullptr;
  }

  FILE* file_ = nullptr;
  std::string name_;
  bool failed_ = false;
  long long position_ = 0;
};

}  // namespace veltra
