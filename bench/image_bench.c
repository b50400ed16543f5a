/* Draws one polyline of 1,000,000 points through the public API (strtpt
 * once, then connpt per point, all inside the page) and writes it as a
 * PNG of the default size, as a PNG of 7016 x 4961 pixels and as a PDF;
 * reports seconds, points per second and the file size of each. */
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include "veltra.h"

static double seconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

static void run(const char* device, int width, int height, const char* name, int points) {
  char size[32] = "default size";
  if (width > 0) snprintf(size, sizeof size, "%d x %d", width, height);
  remove(name);
  imgsiz(width, height);
  metafl(device);
  setpag("da4l");
  setfil(name);
  const double start = seconds();
  velini();
  strtpt(100.0f, 100.0f);
  for (int i = 1; i < points; ++i) {
    /* A zig-zag inside the page, so nothing is clipped away. */
    connpt(100.0f + (float)((i * 37L) % 2700), 100.0f + (float)((i * 53L) % 1900));
  }
  velfin();
  const double elapsed = seconds() - start;
  struct stat st;
  const double bytes = stat(name, &st) == 0 ? (double)st.st_size : 0.0;
  fprintf(stderr, "%-4s %-12s points: %d  seconds: %.3f  points/s: %.0f  file: %.1f kB\n", device,
          size, points, elapsed, points / elapsed, bytes / 1e3);
}

int main(int argc, char** argv) {
  const int points = argc > 1 ? atoi(argv[1]) : 1000000;
  /* The end-of-run protocols go to standard output, the figures to
   * standard error. */
  run("png", 0, 0, "bench-image.png", points);
  run("png", 7016, 4961, "bench-image-large.png", points);
  run("pdf", 0, 0, "bench-image.pdf", points);
  return 0;
}
