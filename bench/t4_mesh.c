/* T4: the mesh of z = 2 sin(x) sin(y) on a 200 x 200 grid over 0..360
 * degrees with hidden lines removed, in a 3-D box seen from the corner of
 * the smallest x and y, with labelled axes and a title. With "shaded" the
 * same surface is drawn as lit patches, smoothly shaded through the
 * z-buffer (raster output) or as filled triangles back to front.
 * usage: t4_mesh OUTPUT [WxH] [shaded]   (device from OUTPUT's extension) */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "bench_common.h"

enum { N = 200 };

static float surface(float u, float v, int component) {
  if (component == 1) return u;
  if (component == 2) return v;
  const double f = 3.14159265358979323846 / 180.0;
  return (float)(2.0 * sin(u * f) * sin(v * f));
}

int main(int argc, char** argv) {
  const char* device = argc > 1 ? device_of(argv[1]) : NULL;
  int w = 0, h = 0, shaded = 0;
  for (int i = 2; i < argc; ++i) {
    if (strcmp(argv[i], "shaded") == 0)
      shaded = 1;
    else if (sscanf(argv[i], "%dx%d", &w, &h) != 2)
      device = NULL;
  }
  if (!device) {
    fprintf(stderr, "usage: t4_mesh OUTPUT.{ps,pdf,png} [WxH] [shaded]\n");
    return 2;
  }
  float* z = malloc(sizeof(float) * N * N);
  if (!z) return 1;
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) z[i * N + j] = surface(360.0f * i / (N - 1), 360.0f * j / (N - 1), 3);

  start_page(device, argv[1], w, h);
  axspos(700, 1950);
  axslen(1600, 1600);
  name("Z-axis", "z");
  labdig(-1, "xyz");
  titlin(shaded ? "T4 shaded surface: z = 2 sin(x) sin(y), 200 x 200, z-buffer"
                : "T4 mesh surface: z = 2 sin(x) sin(y), 200 x 200, hidden lines removed",
         1);
  view3d(-5.0f, -5.0f, 4.0f, "abs");
  if (shaded) {
    setvlt("grey");
    shdmod("smooth", "surface");
    light("on");
    litpos(1, -5.0f, -5.0f, 6.0f, "abs"); /* beside the viewer */
  }
  graf3d(0.0f, 360.0f, 0.0f, 90.0f, 0.0f, 360.0f, 0.0f, 90.0f, -2.0f, 2.0f, -2.0f, 1.0f);
  title();
  color("fore");
  if (shaded) {
    const float step = 360.0f / (N - 1);
    surfcp(surface, 0.0f, 360.0f, step, 0.0f, 360.0f, step);
  } else {
    surmat(z, N, N, 1, 1);
  }
  velfin();
  free(z);
  return 0;
}
