// The 80-column output record through which the text formats and CGM
// are written. Text records end in a line feed; CGM records are exactly
// 80 bytes with no line end.
#include <cstring>

#include "kernel/format.h"
#include "kernel/kernel.h"
#include "kernel/state.h"

namespace veltra {

namespace {

void write_bytes(const char* bytes, int n) {
  DeviceState& d = g.device;
  if (d.out && n > 0 && std::fwrite(bytes, 1, size_t(n), d.out) != size_t(n))
    d.out_failed = true;
}

// Writes the pending record as a text line and empties it.
void write_text_record() {
  DeviceState& d = g.device;
  d.record[d.record_fill] = '\n';
  write_bytes(d.record, d.record_fill + 1);
  d.record_fill = 0;
}

void append(const char* text, int n) {
  DeviceState& d = g.device;
  std::memcpy(d.record + d.record_fill, text, size_t(n));
  d.record_fill += n;
}

}  // namespace

void put_chars(const char* text, int n) {
  DeviceState& d = g.device;
  const int length = d.record_length;
  if (g.device.code == 211) {
    while (d.record_fill + n > length) {
      const int part = length - d.record_fill;
      append(text, part);
      write_bytes(d.record, length);
      d.record_fill = 0;
      text += part;
      n -= part;
    }
    append(text, n);
    return;
  }
  if (d.record_fill > 0 && d.record_fill + n > length) write_text_record();
  // A text longer than a whole record is split rather than overrunning it.
  while (n > length) {
    append(text, length);
    write_text_record();
    text += length;
    n -= length;
  }
  append(text, n);
}

void put_token(const char* word, int n) {
  DeviceState& d = g.device;
  if (d.record_fill + n > d.record_length && d.record_fill > 0) write_text_record();
  if (n > d.record_length) {
    put_chars(word, n);
    return;
  }
  append(word, n);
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
  // into the record when it fits there, else the record is written first.
  DeviceState& d = g.device;
  constexpr int kLongest = 12;  // "-2147483648 "
  if (d.record_fill + kLongest > d.record_length) {
    char buffer[16];
    int n = format_int(buffer, value);
    buffer[n++] = ' ';
    put_token(buffer, n);
    return;
  }
  char* out = d.record + d.record_fill;
  const int n = format_int(out, value);
  out[n] = ' ';
  d.record_fill += n + 1;
}

void put_point_tokens(int x, int y, char op) {
  // Where the three tokens surely fit the record together they are written
  // in one go; near the end of a line each is placed as put_token would.
  DeviceState& d = g.device;
  // Device coordinates have at most five digits; others take the long way.
  const bool short_numbers = unsigned(x) < 100000u && unsigned(y) < 100000u;
  const int longest = short_numbers ? 2 * 6 + 2 : 2 * 12 + 2;
  if (d.record_fill + longest > d.record_length) {
    put_int_token(x);
    put_int_token(y);
    const char token[2] = {op, ' '};
    put_token(token, 2);
    return;
  }
  char* out = d.record + d.record_fill;
  int n = format_int(out, x);
  out[n++] = ' ';
  n += format_int(out + n, y);
  out[n++] = ' ';
  out[n++] = op;
  out[n++] = ' ';
  d.record_fill += n;
}

void flush_record() {
  DeviceState& d = g.device;
  if (d.record_fill == 0) return;
  if (d.code == 211) {
    std::memset(d.record + d.record_fill, ' ', size_t(d.record_length - d.record_fill));
    write_bytes(d.record, d.record_length);
    d.record_fill = 0;
    return;
  }
  write_text_record();
}

bool close_output() {
  DeviceState& d = g.device;
  if (!d.out) return !d.out_failed;
  flush_record();
  bool ok = !d.out_failed && std::ferror(d.out) == 0;
  if (std::fclose(d.out) != 0) ok = false;
  d.out = nullptr;
  if (!ok) d.out_failed = true;
  return ok;
}

}  // namespace veltra
