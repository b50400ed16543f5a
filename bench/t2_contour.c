/* T2: the contour lines of 17 levels of z = 2 sin(x) sin(y) on a 400 x 400
 * grid over 0..360 degrees, in one axis system with a title.
 * usage: t2_contour OUTPUT [N] [WxH]   (device from OUTPUT's extension;
 * N is the grid size, 400 by default) */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "bench_common.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: t2_contour OUTPUT [N] [WxH]\n");
    return 2;
  }
  const char* output = argv[1];
  const char* device;
  int n, w, h;
  if (grid_arguments(argc, argv, &device, &n, &w, &h)) {
    fprintf(stderr, "t2_contour: need a .ps, .pdf or .png output, N >= 2 and WxH\n");
    return 2;
  }
  float* x = malloc(sizeof(float) * (size_t)n);
  float* z = malloc(sizeof(float) * (size_t)n * (size_t)n);
  if (!x || !z) return 1;
  for (int i = 0; i < n; ++i) x[i] = (float)(360.0 * i / (n - 1));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      z[(size_t)i * (size_t)n + (size_t)j] =
          (float)(2.0 * sin(x[i] * 3.14159265358979323846 / 180.0) * sin(x[j] * 3.14159265358979323846 / 180.0));
  start_page(device, output, w, h);
  labdig(-1, "xy");
  titlin("T2 contour lines: z = 2 sin(x) sin(y), 17 levels", 1);
  graf(0, 360, 0, 90, 0, 360, 0, 90);
  title();
  color("fore");
  for (int k = 0; k <= 16; ++k) contur(x, n, x, n, z, -2.0f + 0.25f * (float)k);
  velfin();
  free(x);
  free(z);
  return 0;
}
