// Small string helpers for option keywords and texts, and formatting in
// the "C" locale.
#include <locale.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/kernel.h"

namespace veltra {

// Copies, upper-cases, trims, squeezes and searches C strings for keyword and text handling,
// changing case for the letters a to z alone, whatever the locale.
int copy_bounded(char* dest, const char* src, int n) {
  int i = 0;
  while (i < n && src[i]) {
    dest[i] = src[i];
    ++i;
  }
  // dest needs room for n + 1 bytes, as this lands on dest[n] when src is longer.
  dest[i] = '\0';
  return i;
}

void upcase(char* text) {
  for (; *text; ++text)
    if (*text >= 'a' && *text <= 'z') *text = char(*text - 'a' + 'A');
}

int trimmed_length(const char* text) {
  int n = int(std::strlen(text));
  while (n > 0 && text[n - 1] == ' ') --n;
  return n;
}

// Works in place; buffer[n] must be writable for the terminator.
int squeeze_blanks(char* buffer, int n) {
  int kept = 0;
  for (int i = 0; i < n && buffer[i]; ++i)
    if (buffer[i] != ' ') buffer[kept++] = buffer[i];
  buffer[kept] = '\0';
  return kept;
}

// The position counts from 1, so 0 can mean absent.
int find_text(const char* text, const char* pattern) {
  const char* at = std::strstr(text, pattern);
  return at ? int(at - text) + 1 : 0;
}

std::string upcased_key(const char* key, int n) {
  std::string out;
  for (int i = 0; i < n && key && key[i]; ++i) {
    char c = key[i];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    out += c;
  }
  return out;
}

}  // namespace veltra

namespace veltra {

namespace {

// The "C" locale, made once and never changed: numbers in files, on the
// page and in warnings never take the caller's decimal comma.
locale_t c_locale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return c;
}

// Formats in the "C" locale for this thread only, and puts the caller's back.
int vformat_c(char* out, std::size_t size, const char* format, va_list args) {
  const locale_t previous = uselocale(c_locale());
  const int n = std::vsnprintf(out, size, format, args);
  uselocale(previous);
  return n;
}

}  // namespace

int c_snprintf(char* out, std::size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = vformat_c(out, size, format, args);
  va_end(args);
  return n;
}

std::string c_format(const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = vformat_c(small, sizeof small, format, args);
  va_end(args);
  std::string out;
  if (n < 0) {
    va_end(again);
    return out;
  }
  if (std::size_t(n) < sizeof small) {
    out.assign(small, std::size_t(n));
  } else {
    out.resize(std::size_t(n) + 1);
    vformat_c(out.data(), out.size(), format, again);
    out.resize(std::size_t(n));
  }
  va_end(again);
  return out;
}

}  // namespace veltra
