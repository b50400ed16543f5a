// An output file written byte-exact in binary mode that counts the bytes
// written and remembers any failed write, so that a file is never
// reported as written when a write or the close failed.
#pragma once

#include <cstdio>
#include <cstring>

namespace veltra {

class BinaryFile {
 public:
  BinaryFile() = default;
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;
  ~BinaryFile() {
    if (file_) std::fclose(file_);
  }

  bool open(const char* name) {
    file_ = std::fopen(name, "wb");
    failed_ = file_ == nullptr;
    position_ = 0;
    if (file_) std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    return file_ != nullptr;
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
    return !failed_ && flushed && closed;
  }

 private:
  FILE* file_ = nullptr;
  bool failed_ = false;
  long long position_ = 0;
};

}  // namespace veltra
