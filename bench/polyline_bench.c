/* Draws one polyline of 1,000,000 points through the public API to a
 * PostScript file and reports points per second and output MB/s. */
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

int main(int argc, char** argv) {
  const int points = argc > 1 ? atoi(argv[1]) : 1000000;
  const char* name = argc > 2 ? argv[2] : "bench-polyline.psc";
  remove(name);
  metafl("post");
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
  printf("points: %d  seconds: %.3f  points/s: %.0f  output: %.1f MB  MB/s: %.1f\n", points,
         elapsed, points / elapsed, bytes / 1e6, bytes / 1e6 / elapsed);
  return 0;
}
