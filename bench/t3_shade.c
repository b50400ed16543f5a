/* T3: the areas between 12 levels of z = (x^2 - 1)^2 + (y^2 - 1)^2 on a
 * 400 x 400 grid over 0..1.6 filled by the cell method, colours along a
 * ramp from blue to red, in one axis system with a title.
 * usage: t3_shade OUTPUT [N] [WxH]   (device from OUTPUT's extension;
 * N is the grid size, 400 by default) */#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "bench_common.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: t3_shade OUTPUT [N] [WxH]\n");
    return 2;
  }
  const char* output = argv[1];
  const char* device;
  int n, w, h;
  if (grid_arguments(argc, argv, &device, &n, &w, &h)) {
    fprintf(stderr, "t3_shade: need a .ps, .pdf or .png output, N >= 2 and WxH\n");
    return 2;
  }
  float* x = malloc(sizeof(float) * (size_t)n);
  float* z = malloc(sizeof(float) * (size_t)n * (size_t)n);
  if (!x || !z) return 1;
  for (int i = 0; i < n; ++i) x[i] = (float)(1.6 * i / (n - 1));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double a = (double)x[i] * x[i] - 1, b = (double)x[j] * x[j] - 1;
      z[(size_t)i * (size_t)n + (size_t)j] = (float)(a * a + b * b);
    }
  float levels[12];
  int colours[12];
  for (int k = 0; k < 12; ++k) {
    levels[k] = 0.1f * (float)(k + 1);
    colours[k] = 30 + (254 - 30) * k / 11;  /* blue to red in the rainbow table */
  }
  start_page(device, output, w, h);
  labdig(1, "xy");
  titlin("T3 filled contours: z = (x^2 - 1)^2 + (y^2 - 1)^2, 12 levels", 1);
  graf(0, 1.6f, 0, 0.2f, 0, 1.6f, 0, 0.2f);
  title();
  shdmod("cell", "cont");
  conclr(colours, 12);
  conshd(x, n, x, n, z, levels, 12);
  velfin();
  free(x);
  free(z);
  return 0;
}
