/* A gallery page of contours on a map: a smooth field over the globe as
 * shaded contours and contour lines on a Mollweide map, with the
 * coastlines and the grid on top. */
#include <math.h>

#include "demo/examples.h"
#include "veltra.h"

void example_map_contours(void) {
  enum { nx = 73, ny = 37, nlev = 12 };
  static float x[nx], y[ny], z[nx * ny], levels[nlev];
  const double f = 3.14159265358979 / 180.0;
  for (int i = 0; i < nx; ++i) x[i] = -180.0f + 5.0f * (float)i;
  for (int j = 0; j < ny; ++j) y[j] = -90.0f + 5.0f * (float)j;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      const double c = cos(y[j] * f);
      z[i * ny + j] = (float)(40.0 * c * c - 10.0 + 8.0 * c * sin(2.0 * x[i] * f) * sin(y[j] * f * 3.0));
    }
  for (int k = 0; k < nlev; ++k) levels[k] = -10.0f + 4.5f * (float)k;
  velini();
  pagera();
  hwfont();
  titlin("Contours on a Map", 2);
  titlin("Mollweide Projection", 4);
  axspos(400, 1850);
  axslen(2200, 1400);
  projct("moll");
  grafmp(-180, 180, -180, 60, -90, 90, -90, 30);
  shdmod("poly", "contur");
  conshd(x, nx, y, ny, z, levels, nlev);
  color("fore");
  for (int k = 0; k < nlev; ++k) contur(x, nx, y, ny, z, levels[k]);
  color("white");
  world();
  color("fore");
  gridmp(1, 1);
  height(50);
  title();
  velfin();
}
