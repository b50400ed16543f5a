/* Fills 10,000 random 50-vertex polygons on PostScript, once solid
 * (pattern 16, filled natively) and once hatched (pattern 5, filled by
 * the scan-line fill), and reports polygons per second. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "veltra.h"

static double seconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

/* One generator feeds both runs. Its low eight bits are shifted away because the low bits of such
   a generator modulo a power of two repeat quickly. */
static unsigned state = 12345;
static int next_random(int range) {
  state = state * 1103515245u + 12345u;
  return (int)((state >> 8) % (unsigned)range);
}

static double run(int pattern, int polygons, const char* file) {
  int xs[50], ys[50];
  remove(file);
  metafl("pscl");
  setfil(file);
  /* Restarting the generator gives the solid and the hatched run the same polygons, so the two
     rates compare like with like. */
  state = 12345;
  const double start = seconds();
  velini();
  shdpat(pattern);
  for (int p = 0; p < polygons; ++p) {
    const int cx = 300 + next_random(2300), cy = 300 + next_random(1500);
    /* Each vertex lies -200 to 199 from the centre, so x stays within 100..2798 and y within
       100..1998. */
    for (int i = 0; i < 50; ++i) xs[i] = cx + next_random(400) - 200, ys[i] = cy + next_random(400) - 200;
    areaf(xs, ys, 50);
  }
  velfin();
  return seconds() - start;
}

int main(int argc, char** argv) {
  const int polygons = argc > 1 ? atoi(argv[1]) : 10000;
  const double solid = run(16, polygons, "bench-fill-solid.psc");
  const double hatched = run(5, polygons, "bench-fill-hatched.psc");
  printf("polygons: %d  solid (pattern 16): %.0f polygons/s  hatched (pattern 5): %.0f polygons/s\n",
         polygons, polygons / solid, polygons / hatched);
  return 0;
}
