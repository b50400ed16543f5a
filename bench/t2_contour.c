/* T2: the contour lines of 17 levels of z = 2 sin(x) sin(y) on a 400 x 400
 * grid over 0..360 degrees, in one axis system with a title.
 * usage: t2_contour OUTPUT [N] [WxH]   (device from OUTPUT's extension;
 * N is the grid size, 400 by default) */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "veltra.h"

static const char* device_of(const char* path) {
  const char* dot = strrchr(path, '.');
  if (!dot) return NULL;
  if (strcmp(dot, ".ps") == 0 || strcmp(dot, ".psc") == 0) return "pscl";
  if (strcmp(dot, ".pdf") == 0) return "pdf";
  if (strcmp(dot, ".png") == 0) return "png";
  return NULL;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: t2_contour OUTPUT [N] [WxH]\n");
    return 2;
  }
  const char* output = argv[1];
  const char* device = device_of(output);
  const int n = argc > 2 && strchr(argv[2], 'x') == NULL ? atoi(argv[2]) : 400;
  const char* size = argc > 2 && strchr(argv[argc - 1], 'x') ? argv[argc - 1] : NULL;
  int w = 0, h = 0;
  if (!device || n < 2 || (size && sscanf(size, "%dx%d", &w, &h) != 2)) {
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
  remove(output);
  metafl(device);
  setpag("da4l");
  setfil(output);
  if (w > 0 && h > 0) imgsiz(w, h);
  velini();
  axspos(386, 1847);
  axslen(2287, 1553);
  name("X-axis", "x");
  name("Y-axis", "y");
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
