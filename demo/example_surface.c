/* Example 10 of the demonstration program: the function
 * 2 sin(x) sin(y) over 0..360 degrees as a mesh surface with hidden
 * lines in a 3-D axis box. */
#include <math.h>

#include "demo/examples.h"
#include "veltra.h"

void example_surface(void) {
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

  color("green");
  surmat(z, N, N, 1, 1);
  velfin();
}
