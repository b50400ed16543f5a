/* What the benchmark programs share: the device of an output file's
 * extension, the grid arguments of the contour tasks, and the page with
 * the peers' axis rectangle. */
#ifndef VELTRA_BENCH_COMMON_H
#define VELTRA_BENCH_COMMON_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "veltra.h"

/* The small plot of T6 and T8: an axis system with a title and one curve
 * of 10 points, one PDF page written to path. */
static inline void small_page(const char* path, const char* caption) {
  float x[10], y[10];
  for (int i = 1; i <= 10; ++i) x[i - 1] = (float)i, y[i - 1] = (float)(i * i) / 10.0f;
  remove(path);
  metafl("pdf");
  setpag("da4l");
  setfil(path);
  velini();
  axspos(386, 1847);
  axslen(2287, 1553);
  name("X-axis", "x");
  name("Y-axis", "y");
  labdig(-1, "xy");
  titlin(caption, 1);
  graf(0, 10, 0, 2, 0, 10, 0, 2);
  title();
  curve(x, y, 10);
  velfin();
}

static inline const char* device_of(const char* path) {
  /* CONS: the page in a window on the display instead of a file */
  if (strcmp(path, "CONS") == 0 || strcmp(path, "cons") == 0) return "cons";
  const char* dot = strrchr(path, '.');
  if (!dot) return NULL;
  if (strcmp(dot, ".ps") == 0 || strcmp(dot, ".psc") == 0) return "pscl";
  if (strcmp(dot, ".pdf") == 0) return "pdf";
  if (strcmp(dot, ".png") == 0) return "png";
  return NULL;
}

/* OUTPUT [N] [WxH] of the contour tasks: 0 when they are usable, with the
 * device, the grid side n (400 by default) and the raster size (0 x 0 for
 * the default). */
static inline int grid_arguments(int argc, char** argv, const char** device, int* n, int* w, int* h) {
  *device = argc > 1 ? device_of(argv[1]) : NULL;
  *n = argc > 2 && strchr(argv[2], 'x') == NULL ? atoi(argv[2]) : 400;
  const char* size = argc > 2 && strchr(argv[argc - 1], 'x') ? argv[argc - 1] : NULL;
  *w = *h = 0;
  return *device && *n >= 2 && (!size || sscanf(size, "%dx%d", w, h) == 2) ? 0 : 2;
}

/* A landscape A4 page on the device, the plot run started, the axis
 * rectangle of the peers' tasks (13 % to 90 % of the width, 12 % to 86 %
 * of the height) and the axis names. */
static inline void start_page(const char* device, const char* output, int w, int h) {
  const int window = strcmp(device, "cons") == 0;
  if (!window) remove(output);
  metafl(device);
  setpag("da4l");
  if (!window) setfil(output);
  if (w > 0 && h > 0) imgsiz(w, h);
  velini();
  axspos(386, 1847);
  axslen(2287, 1553);
  name("X-axis", "x");
  name("Y-axis", "y");
}

#endif
