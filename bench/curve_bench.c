/* Curves through the public API to a PostScript or PNG file: one LINE curve of
 * 1,000,000 points, then a SPLI curve of 140 points drawn 10,000 times.
 * Reports points per second (data points, and points sent to the pen).
 * usage: curve_bench [points] [repeats] [file.psc | file.png] */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "veltra.h"

static double seconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

int main(int argc, char** argv) {
  const int line_points = argc > 1 ? atoi(argv[1]) : 1000000;
  const int spline_repeats = argc > 2 ? atoi(argv[2]) : 10000;
  const char* name = argc > 3 ? argv[3] : "bench-curve.psc";
  const int spline_points = 140, spline_output = 200; /* the default splmod */
  if (line_points < 2 || spline_repeats < 1) {
    fprintf(stderr, "usage: curve_bench [line points >= 2] [spline repeats >= 1] [file]\n");
    return 2;
  }
  float* x = malloc(sizeof(float) * (size_t)line_points);
  float* y = malloc(sizeof(float) * (size_t)line_points);
  if (!x || !y) return 1;
  for (int i = 0; i < line_points; ++i) {
    x[i] = 360.0f * (float)i / (float)(line_points - 1);
    y[i] = sinf(x[i] * 0.017453292f * 7.0f);
  }
  float sx[140], sy[140];
  for (int i = 0; i < spline_points; ++i) {
    sx[i] = 360.0f * (float)i / (float)(spline_points - 1);
    sy[i] = 0.9f * cosf(sx[i] * 0.017453292f * 3.0f);
  }

  remove(name);
  const char* dot = strrchr(name, '.');
  metafl(dot && strcmp(dot, ".png") == 0 ? "png" : "post");
  setpag("da4l");
  setfil(name);
  velini();
  graf(0, 360, 0, 90, -1, 1, -1, 0.5);

  double start = seconds();
  curve(x, y, line_points);
  const double line_seconds = seconds() - start;

  polcrv("spli");
  start = seconds();
  for (int r = 0; r < spline_repeats; ++r) curve(sx, sy, spline_points);
  const double spline_seconds = seconds() - start;

  end_axis_system();
  velfin();
  printf("LINE: %d points  seconds: %.3f  points/s: %.0f\n", line_points, line_seconds,
         line_points / line_seconds);
  printf("SPLI: %d x %d points  seconds: %.3f  data points/s: %.0f  drawn points/s: %.0f\n",
         spline_repeats, spline_points, spline_seconds,
         (double)spline_repeats * spline_points / spline_seconds,
         (double)spline_repeats * (spline_output + 1) / spline_seconds);
  free(x);
  free(y);
  return 0;
}
