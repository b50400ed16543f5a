/* T7: Delaunay triangulation of N scattered points with triang; the
 * triangles are written as lines of three 0-based point numbers after a
 * line with their count (the form of a facet list of other programs).
 * usage: t7_triang OUTPUT N        N random points in the unit square
 *        t7_triang OUTPUT POINTS   the points of a file "2\nN\nx y\n..."
 *        t7_triang --points N FILE writes N random points to FILE */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "veltra.h"

/* Uniform points on a 2^24 grid of the unit square, the same every run. */
static void random_points(float* x, float* y, long n) {
  uint64_t s = 0x2545f4914f6cdd1dull;
  for (long i = 0; i < n; ++i) {
    s ^= s << 13, s ^= s >> 7, s ^= s << 17;
    x[i] = (float)(s >> 40) / 16777216.0f;
    y[i] = (float)((s >> 8) & 0xffffff) / 16777216.0f;
  }
}

/* A line at a time, the numbers with strtof (fscanf costs more than the
 * peer's reading). */
static long read_points(const char* path, float** x, float** y) {
  FILE* f = fopen(path, "r");
  char line[256];
  long dim = 0, n = 0;
  if (!f || fscanf(f, "%ld %ld ", &dim, &n) != 2 || dim != 2 || n < 1) {
    if (f) fclose(f);
    return -1;
  }
  *x = malloc(sizeof(float) * (size_t)n);
  *y = malloc(sizeof(float) * (size_t)n);
  for (long i = 0; i < n; ++i) {
    char *at, *end;
    if (!*x || !*y || !fgets(line, sizeof line, f)) {
      n = -1;
      break;
    }
    (*x)[i] = strtof(line, &at);
    (*y)[i] = strtof(at, &end);
    if (at == line || end == at) n = -1;
  }
  fclose(f);
  return n;
}

/* Decimal digits of v before end; returns the first. */
static char* put_decimal(char* end, unsigned v) {
  do *--end = (char)('0' + v % 10), v /= 10;
  while (v);
  return end;
}

static int write_triangles(const char* path, const int* i1, const int* i2, const int* i3, int nt) {
  FILE* f = fopen(path, "w");
  if (!f) return 1;
  char line[48];
  fprintf(f, "%d\n", nt);
  for (int t = 0; t < nt; ++t) {
    char* end = line + sizeof line;
    *--end = '\n';
    end = put_decimal(end, (unsigned)(i3[t] - 1));
    *--end = ' ';
    end = put_decimal(end, (unsigned)(i2[t] - 1));
    *--end = ' ';
    end = put_decimal(end, (unsigned)(i1[t] - 1));
    fwrite(end, 1, (size_t)(line + sizeof line - end), f);
  }
  return fclose(f) != 0;
}

int main(int argc, char** argv) {
  if (argc == 4 && strcmp(argv[1], "--points") == 0) {
    const long n = atol(argv[2]);
    float* x = malloc(sizeof(float) * (size_t)n);
    float* y = malloc(sizeof(float) * (size_t)n);
    FILE* f = fopen(argv[3], "w");
    if (!x || !y || !f || n < 1) return 1;
    random_points(x, y, n);
    fprintf(f, "2\n%ld\n", n);
    for (long i = 0; i < n; ++i) fprintf(f, "%.17g %.17g\n", (double)x[i], (double)y[i]);
    return fclose(f) != 0;
  }
  if (argc != 3) {
    fprintf(stderr, "usage: t7_triang OUTPUT N | t7_triang OUTPUT POINTS | t7_triang --points N FILE\n");
    return 2;
  }
  float *x = NULL, *y = NULL;
  char* rest;
  long n = strtol(argv[2], &rest, 10);
  if (*rest == '\0' && n >= 3) {
    x = malloc(sizeof(float) * (size_t)(n + 3));
    y = malloc(sizeof(float) * (size_t)(n + 3));
    if (!x || !y) return 1;
    random_points(x, y, n);
  } else if ((n = read_points(argv[2], &x, &y)) < 3) {
    fprintf(stderr, "t7_triang: need N >= 3 or a file of at least 3 points\n");
    return 2;
  }
  const int nmax = (int)(2 * n + 1);
  int* i1 = malloc(sizeof(int) * (size_t)nmax);
  int* i2 = malloc(sizeof(int) * (size_t)nmax);
  int* i3 = malloc(sizeof(int) * (size_t)nmax);
  if (!i1 || !i2 || !i3) return 1;
  const int nt = triang(x, y, (int)n, i1, i2, i3, nmax);
  if (nt <= 0 || write_triangles(argv[1], i1, i2, i3, nt)) return 1;
  free(x), free(y), free(i1), free(i2), free(i3);
  return 0;
}
