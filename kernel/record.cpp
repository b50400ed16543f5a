// The 80-column output records of the text formats and CGM.
#include <bit>
#include <cstdint>
#include <cstring>

#include "kernel/record.h"

#include "kernel/format.h"
#include "kernel/kernel.h"

namespace veltra {

// Coordinates below this take the table's tokens (put_point_run).
constexpr unsigned kShortTokenLimit = 10000;

// Defined here, not defaulted in the class, so that make_unique leaves
// lines_ as it is.
RecordFile::RecordFile() {}

// A file that was never closed is incomplete.
RecordFile::~RecordFile() {
  if (!out_) return;
  std::fclose(out_);
  std::remove(name_.c_str());
}

bool RecordFile::opened(FILE* out, const std::string& name, Kind kind) {
  if (out_) std::fclose(out_);
  kind_ = kind;
  lines_fill_ = record_fill_ = 0;
  out_ = out;
  // Only whole buffers of records are written: stdio's own buffer would
  // split each of them into two writes.
  if (out_) std::setvbuf(out_, nullptr, _IONBF, 0);
  name_ = name;
  failed_ = out_ == nullptr;
  return out_ != nullptr;
}

bool RecordFile::open(const char* name, Kind kind) {
  return opened(open_output_stream(name, kind == Kind::Binary, false), name, kind);
}

bool RecordFile::create(std::string& name, Kind kind) {
  FILE* out = create_output_stream(name, kind == Kind::Binary);
  return opened(out, name, kind);
}

// Writes the finished records; the one being filled moves to the front.
void RecordFile::write_lines() {
  if (out_ && lines_fill_ > 0 &&
      std::fwrite(lines_, 1, size_t(lines_fill_), out_) != size_t(lines_fill_))
    failed_ = true;
  std::memmove(lines_, lines_ + lines_fill_, size_t(record_fill_));
  lines_fill_ = 0;
}

// Finishes the pending record, with a line feed when asked. There is
// always room for one more record behind the finished ones, and for the
// 8-byte stores of tokens that end at its last column.
void RecordFile::finish_record(bool line_feed) {
  if (line_feed) lines_[lines_fill_ + record_fill_++] = '\n';
  lines_fill_ += record_fill_;
  record_fill_ = 0;
  if (lines_fill_ + kRecordRoom > kLinesCapacity) write_lines();
}

void RecordFile::append(const char* text, int n) {
  std::memcpy(record() + record_fill_, text, size_t(n));
  record_fill_ += n;
}

// Where a token of n bytes goes: in a new record when the pending one
// has no room for it.
char* RecordFile::token_room(int n) {
  if (record_fill_ + n > kRecordLength && record_fill_ > 0) finish_text_record();
  return record() + record_fill_;
}

void RecordFile::put_chars(const char* text, int n) {
  const int length = kRecordLength;
  if (kind_ == Kind::Binary) {
    while (record_fill_ + n > length) {
      const int part = length - record_fill_;
      append(text, part);
      finish_record(false);
      text += part;
      n -= part;
    }
    append(text, n);
    return;
  }
  if (record_fill_ > 0 && record_fill_ + n > length) finish_text_record();
  // A text longer than a whole record is split rather than overrunning it.
  while (n > length) {
    append(text, length);
    finish_text_record();
    text += length;
    n -= length;
  }
  append(text, n);
}

void RecordFile::put_token(const char* word, int n) {
  if (n > kRecordLength) {
    if (record_fill_ > 0) finish_text_record();
    put_chars(word, n);
    return;
  }
  std::memcpy(token_room(n), word, size_t(n));
  record_fill_ += n;
}

void RecordFile::put_tokens(const char* text, int n) {
  int start = 0;
  for (int i = 0; i < n; ++i) {
    if (text[i] != ' ') continue;
    const int length = i - start + 1;
    if (length > 1) put_token(text + start, length);
    start = i + 1;
  }
}

void RecordFile::put_int_token(int value) {
  // The hot path of every text driver: the number is formatted straight
  // into the record.
  const unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
  const int n = digit_count(magnitude) + (value < 0) + 1;
  char* out = token_room(n);
  format_int(out, value);
  out[n - 1] = ' ';
  record_fill_ += n;
}

void RecordFile::put_point_tokens(int x, int y, char op) {
  if (unsigned(x) < kShortTokenLimit && unsigned(y) < kShortTokenLimit)
    return put_point_run(&x, &y, 1, op);
  // The three tokens placed as put_token would place them, in one go
  // where they fit the record together.
  const int nx = digit_count(x < 0 ? 0u - unsigned(x) : unsigned(x)) + (x < 0) + 1;
  const int ny = digit_count(y < 0 ? 0u - unsigned(y) : unsigned(y)) + (y < 0) + 1;
  if (record_fill_ + nx + ny + 2 > kRecordLength) {
    put_int_token(x);
    put_int_token(y);
    const char token[2] = {op, ' '};
    put_token(token, 2);
    return;
  }
  char* out = record() + record_fill_;
  format_int(out, x);
  out[nx - 1] = ' ';
  format_int(out + nx, y);
  out[nx + ny - 1] = ' ';
  out[nx + ny] = op;
  out[nx + ny + 1] = ' ';
  record_fill_ += nx + ny + 2;
}

namespace {

// The token of every coordinate below 10000, its digits and blank as the
// bytes of one word in file order and its length in the top byte: one
// load per coordinate. Device coordinates of pages up to a metre have at
// most four digits, and a polyline's run over a few thousand of them.
struct TokenTable {
  uint64_t entry[kShortTokenLimit];
  constexpr TokenTable() : entry() {
    for (unsigned v = 0; v < kShortTokenLimit; ++v) {
      const int n = 1 + (v >= 10) + (v >= 100) + (v >= 1000);
      uint64_t word = uint64_t(' ') << (8 * n) | uint64_t(n + 1) << 56;
      for (unsigned rest = v, k = unsigned(n); k-- > 0; rest /= 10)
        word |= uint64_t('0' + rest % 10) << (8 * k);
      entry[v] = word;
    }
  }
};
constexpr TokenTable kTokenTable;

// A coordinate below 10000 with its blank.
struct ShortToken {
  static constexpr unsigned kLimit = kShortTokenLimit;
  int length = 0;
  uint64_t bytes = 0;
  void set(unsigned v) {
    const uint64_t entry = kTokenTable.entry[v];
    bytes = entry & 0x00ffffffffffffffu;
    length = int(entry >> 56);
  }
  // All 8 bytes: what lies beyond the token is overwritten or unused.
  void store(char* at) const {
    uint64_t word = bytes;
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    std::memcpy(at, &word, 8);
  }
};

}  // namespace

void RecordFile::put_point_run(const int* xs, const int* ys, int n, char op) {
  const int length = kRecordLength;
  // The fill lives in a register (a store through the record could
  // otherwise be record_fill_). A token that does not fit the record
  // starts the next one, as put_token places it.
  char* out = record();
  int fill = record_fill_;
  auto next_record = [&] {
    record_fill_ = fill;
    finish_text_record();
    out = record();
    fill = 0;
  };
  // Whole 8-byte stores: what lies beyond a token is overwritten or
  // beyond the record's end, and the record always has that room.
  auto place = [&](const ShortToken& token) {
    if (fill + token.length > length) next_record();
    token.store(out + fill);
    fill += token.length;
  };
  const char op_token[2] = {op, ' '};
  ShortToken x, y;
  int i = 0;
  for (; i < n; ++i) {
    if (unsigned(xs[i]) >= ShortToken::kLimit || unsigned(ys[i]) >= ShortToken::kLimit) break;
    x.set(unsigned(xs[i]));
    y.set(unsigned(ys[i]));
    if (fill + x.length + y.length + 2 > length) {
      place(x);
      place(y);
      if (fill + 2 > length) next_record();
    } else {
      x.store(out + fill);
      fill += x.length;
      y.store(out + fill);
      fill += y.length;
    }
    std::memcpy(out + fill, op_token, 2);
    fill += 2;
  }
  record_fill_ = fill;
  // Coordinates beyond four digits take the general way.
  for (; i < n; ++i) put_point_tokens(xs[i], ys[i], op);
}

void RecordFile::flush_record() {
  if (record_fill_ == 0) return;
  if (kind_ == Kind::Binary) {
    std::memset(record() + record_fill_, ' ', size_t(kRecordLength - record_fill_));
    record_fill_ = kRecordLength;
    finish_record(false);
    return;
  }
  finish_text_record();
}

void RecordFile::write_text(const char* text, size_t n) {
  if (record_fill_ > 0) finish_text_record();
  constexpr size_t kRoom = kLinesCapacity - kRecordRoom;  // one record stays free
  if (size_t(lines_fill_) + n > kRoom) write_lines();
  if (n > kRoom) {
    if (out_ && std::fwrite(text, 1, n, out_) != n) failed_ = true;
    return;
  }
  std::memcpy(lines_ + lines_fill_, text, n);
  lines_fill_ += int(n);
}

void RecordFile::write_text(const char* text) { write_text(text, std::strlen(text)); }

bool RecordFile::close() {
  flush_record();
  write_lines();
  if (!out_) return false;
  bool ok = !failed_ && std::ferror(out_) == 0;
  if (std::fclose(out_) != 0) ok = false;
  out_ = nullptr;
  if (!ok) {
    failed_ = true;
    std::remove(name_.c_str());
  }
  return ok;
}

}  // namespace veltra
