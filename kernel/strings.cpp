// Small string helpers for option keywords and texts.
#include <cstring>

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
