/* T1: one axis system with ticks, labels and a title, and one polyline of
 * N points y = sin(x), x over 0..360 degrees.
 * usage: t1_curve OUTPUT N [WxH]   (device from OUTPUT's extension) */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "bench_common.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: t1_curve OUTPUT N [WxH]\n");
    return 2;
  }
  const char* output = argv[1];
  const long n = atol(argv[2]);
  const char* device = device_of(output);
  if (!device || n < 2) {
    fprintf(stderr, "t1_curve: need a .ps, .pdf or .png output and N >= 2\n");
    return 2;
  }
  int w = 0, h = 0;
  if (argc > 3 && sscanf(argv[3], "%dx%d", &w, &h) != 2) {
    fprintf(stderr, "t1_curve: size must be WxH\n");
    return 2;
  }
  float* x = malloc(sizeof(float) * (size_t)n);
  float* y = malloc(sizeof(float) * (size_t)n);
  if (!x || !y) return 1;
  for (long i = 0; i < n; ++i) {
    const double xi = 360.0 * (double)i / (double)(n - 1);
    x[i] = (float)xi;
    y[i] = (float)sin(xi * 3.14159265358979323846 / 180.0);
  }
  start_page(device, output, w, h);
  labdig(-1, "x");
  char caption[80];
  snprintf(caption, sizeof caption, "T1 curve: y = sin(x), N = %ld", n);
  titlin(caption, 1);
  graf(0, 360, 0, 90, -1, 1, -1, 0.5f);
  title();
  curve(x, y, (int)n);
  velfin();
  free(x);
  free(y);
  return 0;
}
