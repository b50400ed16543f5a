/* Draws pages of 10,000 mixed characters (letters, digits, signs, accented
 * letters, Greek and exponents) in the complex stroke font to PostScript
 * and reports characters per second and output MB/s. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include "veltra.h"

static double seconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

/* 100 lines of 100 characters each; the shift and exponent characters
 * count as characters too. */
static void text_page(void) {
  static const char pool[] =
      "The quick brown fox jumps over the lazy dog 0123456789 +-*/=()[]<>?! "
      "PACK MY BOX WITH FIVE DOZEN LIQUOR JUGS {abgd} x[2$ a]i$ \x7f\x80\x81 ";
  const int n = (int)sizeof pool - 1;
  char line[101];
  for (int row = 0; row < 100; ++row) {
    for (int i = 0; i < 100; ++i) line[i] = pool[(row * 37 + i) % n];
    line[100] = '\0';
    messag(line, 50, 40 + row * 20);
  }
}

int main(int argc, char** argv) {
  const int pages = argc > 1 ? atoi(argv[1]) : 20;
  const char* name = argc > 2 ? argv[2] : "bench-text.psc";
  double elapsed = 0, bytes = 0;
  for (int p = 0; p < pages; ++p) {
    remove(name);
    metafl("pscl");
    setpag("da4l");
    setfil(name);
    const double start = seconds();
    velini();
    complx();
    mixalf();
    smxalf("gree", "{", "}", 1);
    height(18);
    text_page();
    velfin();
    elapsed += seconds() - start;
    struct stat st;
    bytes += stat(name, &st) == 0 ? (double)st.st_size : 0.0;
  }
  const double chars = 10000.0 * pages;
  printf("pages: %d  characters: %.0f  seconds: %.3f  characters/s: %.0f  output: %.1f MB  MB/s: %.1f\n",
          pages, chars, elapsed, chars / elapsed, bytes / 1e6, bytes / 1e6 / elapsed);
  return 0;
}
