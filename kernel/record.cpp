// The 80-column output record through which the text formats and CGM
// are written. Text records end in a line feed; CGM records are exactly
// 80 bytes with no line end. Finished records collect in one buffer
// that is written to the file when it is full and at the close.
#include <cstring>

#include "kernel/format.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

namespace {

constexpr int kBinaryRecords = 211;  // the device whose records have no line end

char* record() { return g.device.lines + g.device.lines_fill; }

// Writes the finished records; the one being filled moves to the front.
void write_lines() {
  DeviceState& d = g.device;
  if (d.out && d.lines_fill > 0 &&
      std::fwrite(d.lines, 1, size_t(d.lines_fill), d.out) != size_t(d.lines_fill))
    d.out_failed = true;
  std::memmove(d.lines, d.lines + d.lines_fill, size_t(d.record_fill));
  d.lines_fill = 0;
}

// Finishes the pending record, with a line feed when asked. There
// is always room for one more record behind the finished ones.
void finish_record(bool line_feed) {
  DeviceState& d = g.device;
  if (line_feed) d.lines[d.lines_fill + d.record_fill++] = '\n';
  d.lines_fill += d.record_fill;
  d.record_fill = 0;
  if (d.lines_fill + kRecordLength + 1 > kLinesCapacity) write_lines();
}

void finish_text_record() { finish_record(true); }

void append(const char* text, int n) {
  DeviceState& d = g.device;
  std::memcpy(record() + d.record_fill, text, size_t(n));
  d.record_fill += n;
}

// Where a token of n bytes goes: in a new record when the pending one
// has no room for it.
char* token_room(int n) {
  DeviceState& d = g.device;
  if (d.record_fill + n > d.record_length && d.record_fill > 0) finish_text_record();
  return record() + d.record_fill;
}

}  // namespace

void put_chars(const char* text, int n) {
  DeviceState& d = g.device;
  const int length = d.record_length;
  if (d.code == kBinaryRecords) {
    while (d.record_fill + n > length) {
      const int part = length - d.record_fill;
      append(text, part);
      finish_record(false);
      text += part;
      n -= part;
    }
    append(text, n);
    return;
  }
  if (d.record_fill > 0 && d.record_fill + n > length) finish_text_record();
  // A text longer than a whole record is split rather than overrunning it.
  while (n > length) {
    append(text, length);
    finish_text_record();
    text += length;
    n -= length;
  }
  append(text, n);
}

void put_token(const char* word, int n) {
  DeviceState& d = g.device;
  if (n > d.record_length) {
    if (d.record_fill > 0) finish_text_record();
    put_chars(word, n);
    return;
  }
  std::memcpy(token_room(n), word, size_t(n));
  d.record_fill += n;
}

void put_tokens(const char* text, int n) {
  int start = 0;
  for (int i = 0; i < n; ++i) {
    if (text[i] != ' ') continue;
    const int length = i - start + 1;
    if (length > 1) put_token(text + start, length);
    start = i + 1;
  }
}

void put_int_token(int value) {
  // The hot path of every text driver: the number is formatted straight
  // into the record.
  DeviceState& d = g.device;
  const unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
  const int n = digit_count(magnitude) + (value < 0) + 1;
  char* out = token_room(n);
  format_int(out, value);
  out[n - 1] = ' ';
  d.record_fill += n;
}

void put_point_tokens(int x, int y, char op) {
  // The three tokens placed as put_token would place them, in one go
  // where they fit the record together.
  DeviceState& d = g.device;
  const int nx = digit_count(x < 0 ? 0u - unsigned(x) : unsigned(x)) + (x < 0) + 1;
  const int ny = digit_count(y < 0 ? 0u - unsigned(y) : unsigned(y)) + (y < 0) + 1;
  if (d.record_fill + nx + ny + 2 > d.record_length) {
    put_int_token(x);
    put_int_token(y);
    const char token[2] = {op, ' '};
    put_token(token, 2);
    return;
  }
  char* out = record() + d.record_fill;
  format_int(out, x);
  out[nx - 1] = ' ';
  format_int(out + nx, y);
  out[nx + ny - 1] = ' ';
  out[nx + ny] = op;
  out[nx + ny + 1] = ' ';
  d.record_fill += nx + ny + 2;
}

namespace {

// A coordinate below 100000 with its blank, formatted once for a run of
// equal values: dense polylines repeat device coordinates many times.
struct ShortToken {
  unsigned value = ~0u;
  int length = 0;
  char text[8] = {};
  void set(unsigned v) {
    if (v == value) return;
    value = v;
    length = format_short(text, v);
    text[length++] = ' ';
  }
};

}  // namespace

void put_point_run(const int* xs, const int* ys, int n, char op) {
  DeviceState& d = g.device;
  const int length = d.record_length;
  // The fill lives in a register (a store through the record could
  // otherwise be d.record_fill). Near the end of a record the three
  // tokens are placed one by one, as put_token places them.
  char* out = record();
  int fill = d.record_fill;
  auto place = [&](const char* token, int n) {
    if (fill + n > length) {
      d.record_fill = fill;
      finish_text_record();
      out = record();
      fill = 0;
    }
    std::memcpy(out + fill, token, size_t(n));
    fill += n;
  };
  const char op_token[2] = {op, ' '};
  ShortToken x, y;
  int i = 0;
  for (; i < n; ++i) {
    if (unsigned(xs[i]) >= 100000u || unsigned(ys[i]) >= 100000u) break;
    x.set(unsigned(xs[i]));
    y.set(unsigned(ys[i]));
    if (fill + 14 <= length) {
      // Whole 8-byte copies: what lies beyond a token is overwritten or
      // beyond the record's end, and the record always has that room.
      std::memcpy(out + fill, x.text, 8);
      fill += x.length;
      std::memcpy(out + fill, y.text, 8);
      fill += y.length;
      std::memcpy(out + fill, op_token, 2);
      fill += 2;
      continue;
    }
    place(x.text, x.length);
    place(y.text, y.length);
    place(op_token, 2);
  }
  d.record_fill = fill;
  // Coordinates beyond five digits take the general way.
  for (; i < n; ++i) put_point_tokens(xs[i], ys[i], op);
}

void flush_record() {
  DeviceState& d = g.device;
  if (d.record_fill == 0) return;
  if (d.code == kBinaryRecords) {
    std::memset(record() + d.record_fill, ' ', size_t(d.record_length - d.record_fill));
    d.record_fill = d.record_length;
    finish_record(false);
    return;
  }
  finish_text_record();
}

bool close_output() {
  DeviceState& d = g.device;
  flush_record();
  write_lines();
  if (!d.out) return !d.out_failed;
  bool ok = !d.out_failed && std::ferror(d.out) == 0;
  if (std::fclose(d.out) != 0) ok = false;
  d.out = nullptr;
  if (!ok) d.out_failed = true;
  return ok;
}

}  // namespace veltra
