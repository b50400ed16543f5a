/* A gallery page of contours on a map: a field of five smooth peaks over
 * the globe as shaded contours on a Mollweide map, with the coastlines
 * and the grid on top. */
#include <math.h>

#include "demo/examples.h"
#include "veltra.h"

/* The angle in degrees between two geographic points. */
static double arc(double lon1, double lat1, double lon2, double lat2) {
  const double f = 3.14159265358979 / 180.0;
  double c = sin(lat1 * f) * sin(lat2 * f) + cos(lat1 * f) * cos(lat2 * f) * cos((lon1 - lon2) * f);
  if (c > 1) c = 1;
  if (c < -1) c = -1;
  return acos(c) / f;
}

void example_map_contours(void) {
  enum { nx = 121, ny = 61, nlev = 8 };
  static const double peaks[][4] = {
      {-100, 40, 3.0, 28}, {20, -15, 2.6, 22}, {115, 15, 2.2, 30}, {60, 55, 1.6, 18}, {-55, -35, 2.0, 20},
  };
  static float x[nx], y[ny], z[nx * ny], levels[nlev];
  int colours[nlev];
  for (int i = 0; i < nx; ++i) x[i] = -180.0f + 3.0f * (float)i;
  for (int j = 0; j < ny; ++j) y[j] = -90.0f + 3.0f * (float)j;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      double v = 0;
      for (int k = 0; k < 5; ++k) {
        const double d = arc(x[i], y[j], peaks[k][0], peaks[k][1]) / peaks[k][3];
        v += peaks[k][2] * exp(-d * d);
      }
      z[i * ny + j] = (float)v;
    }
  /* Colours from blue to red, none of them near the page's black or white. */
  for (int k = 0; k < nlev; ++k) levels[k] = 0.25f + 0.35f * (float)k, colours[k] = 40 + 30 * k;
  velini();
  pagera();
  hwfont();
  titlin("Contours on a Map", 2);
  titlin("Mollweide Projection", 4);
  axspos(385, 1800);
  axslen(2200, 1100);
  projct("moll");
  grafmp(-180, 180, -180, 60, -90, 90, -90, 30);
  shdmod("poly", "contur");
  conclr(colours, nlev);
  conshd(x, nx, y, ny, z, levels, nlev);
  color("fore");
  world();
  gridmp(1, 1);
  height(50);
  title();
  velfin();
}
