// Exact hand-written number formatting for the drivers' hot paths.
#pragma once

namespace veltra {

// Writes the decimal digits of value (with a leading '-') to out and
// returns their count; out needs room for 11 characters.
inline int format_int(char* out, int value) {
  char digits[12];
  int n = 0;
  unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
  do {
    digits[n++] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  int length = 0;
  if (value < 0) out[length++] = '-';
  while (n) out[length++] = digits[--n];
  return length;
}

// As "%*d": right-aligned in a field of at least width characters.
inline int format_int_width(char* out, int value, int width) {
  char digits[12];
  const int n = format_int(digits, value);
  int length = 0;
  for (int pad = width - n; pad > 0; --pad) out[length++] = ' ';
  for (int i = 0; i < n; ++i) out[length++] = digits[i];
  return length;
}

}  // namespace veltra
