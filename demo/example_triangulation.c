/* A gallery page of triangulated scattered data: 400 scattered points and
 * their Delaunay triangles on the left; on the right the same triangles
 * filled in the colour of a function's mean value at their corners,
 * with a colour bar for z. */
#include <math.h>

#include "demo/examples.h"
#include "veltra.h"

enum { kPoints = 400, kMaxTriangles = 2 * kPoints + 1 };

static float peaks(float x, float y) {
  return (float)(3.0 * (1 - x) * (1 - x) * exp(-x * x - (y + 1) * (y + 1)) -
                 10.0 * (x / 5 - x * x * x - pow(y, 5)) * exp(-x * x - y * y) -
                 exp(-(x + 1) * (x + 1) - y * y) / 3.0);
}

/* Points spread over the square -3..3: a jittered grid, thinned at random,
 * with the corners, so that the hull is the square. */
static int scattered_points(float* x, float* y) {
  unsigned s = 20261222u;
  int n = 0;
  x[n] = -3, y[n++] = -3;
  x[n] = 3, y[n++] = -3;
  x[n] = 3, y[n++] = 3;
  x[n] = -3, y[n++] = 3;
  while (n < kPoints) {
    s = s * 1664525u + 1013904223u;
    x[n] = -3.0f + 6.0f * (float)(s >> 8) / 16777216.0f;
    s = s * 1664525u + 1013904223u;
    y[n] = -3.0f + 6.0f * (float)(s >> 8) / 16777216.0f;
    ++n;
  }
  return n;
}

/* Draws every edge once: an inner edge appears in two triangles, in
 * opposite directions, and is drawn from its lower point number. */
static void draw_edges(const float* x, const float* y, const int* i1, const int* i2, const int* i3, int nt) {
  for (int t = 0; t < nt; ++t) {
    const int v[3] = {i1[t] - 1, i2[t] - 1, i3[t] - 1};
    for (int k = 0; k < 3; ++k) {
      const int a = v[k], b = v[(k + 1) % 3];
      int twin = 0;
      for (int u = 0; u < nt && a > b && !twin; ++u)
        twin = (i1[u] - 1 == b && i2[u] - 1 == a) || (i2[u] - 1 == b && i3[u] - 1 == a) ||
               (i3[u] - 1 == b && i1[u] - 1 == a);
      if (twin) continue;
      line(user_to_plot_x(x[a]), user_to_plot_y(y[a]), user_to_plot_x(x[b]), user_to_plot_y(y[b]));
    }
  }
}

void example_triangulation(void) {
  static float x[kPoints], y[kPoints], z[kPoints];
  static int i1[kMaxTriangles], i2[kMaxTriangles], i3[kMaxTriangles];
  const int n = scattered_points(x, y);
  for (int i = 0; i < n; ++i) z[i] = peaks(x[i], y[i]);
  const int nt = triang(x, y, n, i1, i2, i3, kMaxTriangles);

  velini();
  pagera();
  hwfont();
  name("X-axis", "x");
  name("Y-axis", "y");
  name("Z-axis", "z");
  labdig(-1, "xyz");

  axspos(180, 1800);
  axslen(1050, 1200);
  graf(-3.0f, 3.0f, -3.0f, 1.0f, -3.0f, 3.0f, -3.0f, 1.0f);
  titlin("Delaunay Triangulation", 2);
  titlin("of 400 Scattered Points", 4);
  color("blue");
  draw_edges(x, y, i1, i2, i3, nt);
  color("red");
  hsymbl(14);
  for (int i = 0; i < n; ++i) symbol(21, user_to_plot_x(x[i]), user_to_plot_y(y[i]));
  color("fore");
  height(50);
  title();
  height(36);
  end_axis_system();

  axspos(1530, 1800);
  ax3len(1050, 1200, 1200);
  graf3(-3.0f, 3.0f, -3.0f, 1.0f, -3.0f, 3.0f, -3.0f, 1.0f, -6.0f, 8.0f, -6.0f, 2.0f);
  shdpat(16);
  for (int t = 0; t < nt; ++t) {
    const int v[3] = {i1[t] - 1, i2[t] - 1, i3[t] - 1};
    int px[3], py[3];
    for (int k = 0; k < 3; ++k) px[k] = user_to_plot_x(x[v[k]]), py[k] = user_to_plot_y(y[v[k]]);
    const float mean = (z[v[0]] + z[v[1]] + z[v[2]]) / 3.0f;
    int colour = 1 + (int)((mean + 6.0f) / 14.0f * 253.0f + 0.5f);
    colour = colour < 1 ? 1 : colour > 254 ? 254 : colour;
    setclr(colour);
    areaf(px, py, 3);
  }
  color("fore");
  titlin("Coloured by the Mean of F(X,Y)", 2);
  titlin("at the Corners", 4);
  height(50);
  title();
  end_axis_system();
  velfin();
}
