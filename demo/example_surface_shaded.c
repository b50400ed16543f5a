/* Example 11 of the demonstration program: the surface of example 10
 * kept as a shield for what follows, a dashed grid on the floor of the
 * box, a grid on its back wall and a hatched side wall. */
#include <math.h>

#include "demo/examples.h"
#include "veltra.h"

void example_surface_shaded(void) {
  enum { N = 50 };
  static float z[N * N];
  const double f = 3.1415927 / 180.0;
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j)
      z[i * N + j] = (float)(2.0 * sin(i * 360.0 / 49.0 * f) * sin(j * 360.0 / 49.0 * f));

  setpag("da4p");
  velini();
  pagera();
  hwfont();
  axspos(200, 2600);
  axslen(1800, 1800);
  name("X-axis", "x");
  name("Y-axis", "y");
  name("Z-axis", "z");
  titlin("Surface Plot (SURMAT)", 2);
  titlin("F(X,Y) = 2*SIN(X)*SIN(Y)", 4);
  view3d(-5.0f, -5.0f, 4.0f, "abs");
  graf3d(0.0f, 360.0f, 0.0f, 90.0f, 0.0f, 360.0f, 0.0f, 90.0f, -3.0f, 3.0f, -3.0f, 1.0f);
  height(50);
  title();

  shlsur();
  color("green");
  surmat(z, N, N, 1, 1);
  color("fore");

  /* the floor */
  grfini(-1.0f, -1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, -1.0f);
  nograf();
  graf(0.0f, 360.0f, 0.0f, 90.0f, 0.0f, 360.0f, 0.0f, 90.0f);
  dashl();
  grid(1, 1);
  grffin();

  /* the back wall */
  grfini(-1.0f, -1.0f, -1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f);
  graf(0.0f, 360.0f, 0.0f, 90.0f, -3.0f, 3.0f, -3.0f, 1.0f);
  grid(1, 1);
  grffin();

  /* the side wall */
  grfini(-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
  shdpat(7);
  solid();
  {
    static const int nx[] = {200, 1999, 1999, 200}, ny[] = {2600, 2600, 801, 801};
    areaf(nx, ny, 4);
  }
  grffin();
  velfin();
}
