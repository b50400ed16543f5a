// Exact hand-written number formatting for the drivers' hot paths.
#pragma once

#include <cstring>

namespace veltra {

// Decimal digit pairs "00" to "99".
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The number of decimal digits of v.
inline int digit_count(unsigned v) {
  int n = 1;
  while (v >= 10000) v /= 10000, n += 4;
  if (v >= 1000) return n + 3;
  if (v >= 100) return n + 2;
  if (v >= 10) return n + 1;
  return n;
}

// Writes the decimal digits of value (with a leading '-') to out and
// returns their count; out needs room for 11 characters.
inline int format_int(char* out, int value) {
  unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
  int length = 0;
  if (value < 0) out[length++] = '-';
  length += digit_count(magnitude);
  char* at = out + length;
  while (magnitude >= 100) {
    const unsigned pair = (magnitude % 100) * 2;
    magnitude /= 100;
    *--at = kDigitPairs[pair + 1];
    *--at = kDigitPairs[pair];
  }
  if (magnitude >= 10) {
    *--at = kDigitPairs[magnitude * 2 + 1];
    *--at = kDigitPairs[magnitude * 2];
  } else {
    *--at = char('0' + magnitude);
  }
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

#include <cmath>
#include <cstdio>

#include "kernel/kernel.h"

namespace veltra {

// The integer nearest to 0 <= v < 9.0e15, ties to even: what nearbyint
// gives in the default rounding mode, without the library call. Adding
// 2^52 leaves no bits below the unit, so the sum is rounded by the FPU
// (the library is never built with value-unsafe float options).
inline double round_half_even(double v) {
  constexpr double kTwo52 = 4503599627370496.0;
  if (v >= kTwo52) return v;  // already a whole number
  return (v + kTwo52) - kTwo52;
}

// As "%*.*f" for a float and at most 7 decimals, written by hand: the
// float times 10^decimals is exact in double, and rounding it half to
// even is what printf does with the exact value. out needs room for
// max(width, 64) characters.
inline int format_fixed(char* out, float value, int width, int decimals) {
  static constexpr double kPowers[8] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
  const double magnitude = std::fabs(double(value));
  const double scaled = decimals >= 0 && decimals <= 7 ? magnitude * kPowers[decimals] : -1;
  if (!(scaled >= 0 && scaled < 9.0e15)) {  // NaN, infinities, huge values
    const int n = c_snprintf(out, 64, "%*.*f", width, decimals, double(value));
    return n < 64 ? n : 63;
  }
  unsigned long long units = static_cast<unsigned long long>(round_half_even(scaled));
  char digits[24];
  int n = 0;
  for (int i = 0; i < decimals; ++i, units /= 10) digits[n++] = char('0' + units % 10);
  if (decimals > 0) digits[n++] = '.';
  do {
    digits[n++] = char('0' + units % 10);
    units /= 10;
  } while (units);
  if (std::signbit(value)) digits[n++] = '-';
  int length = 0;
  for (int pad = width - n; pad > 0; --pad) out[length++] = ' ';
  while (n) out[length++] = digits[--n];
  return length;
}

// As "%.2f": the form of every PDF coordinate. Page coordinates take
// the short way, with at most three digits before the point written
// without a loop; anything else is left to format_fixed.
// A number that tells two values apart exactly when format_hundredths
// writes them differently; false for values it writes the long way.
inline bool hundredths_key(float value, unsigned* key) {
  const double scaled = std::fabs(double(value)) * 100.0;
  if (!(scaled < 99999.5)) return false;
  *key = unsigned(round_half_even(scaled)) | (std::signbit(value) ? 0x80000000u : 0u);
  return true;
}

inline int format_hundredths(char* out, float value) {
  const double scaled = std::fabs(double(value)) * 100.0;
  if (!(scaled < 99999.5)) return format_fixed(out, value, 0, 2);
  const unsigned units = unsigned(round_half_even(scaled));
  int n = 0;
  if (std::signbit(value)) out[n++] = '-';
  const unsigned whole = units / 100, hundredths = units % 100 * 2;
  if (whole >= 100) {
    out[n++] = char('0' + whole / 100);
    out[n++] = kDigitPairs[whole % 100 * 2];
    out[n++] = kDigitPairs[whole % 100 * 2 + 1];
  } else if (whole >= 10) {
    out[n++] = kDigitPairs[whole * 2];
    out[n++] = kDigitPairs[whole * 2 + 1];
  } else {
    out[n++] = char('0' + whole);
  }
  out[n++] = '.';
  out[n++] = kDigitPairs[hundredths];
  out[n++] = kDigitPairs[hundredths + 1];
  return n;
}

}  // namespace veltra
