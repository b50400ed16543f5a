/* Example 21 of the demonstration program: the areas between twelve
 * levels of (x^2 - 1)^2 + (y^2 - 1)^2, filled by the polygon method. */
#include "demo/examples.h"
#include "veltra.h"

void example_shaded_contours(void) {
  enum { n = 50, nlev = 12 };
  static float x[n], y[n], z[n * n];
  float levels[nlev];
  const float step = 1.6f / (n - 1);
  for (int i = 0; i < n; ++i) {
    x[i] = (float)i * step;
    y[i] = x[i];
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const float a = x[i] * x[i] - 1.0f, b = y[j] * y[j] - 1.0f;
      z[i * n + j] = a * a + b * b;
    }
  setpag("da4p");
  velini();
  pagera();
  hwfont();
  mixalf();
  titlin("Shaded Contour Plot", 1);
  titlin("F(X,Y) = (X[2$ - 1)[2$ + (Y[2$ - 1)[2$", 3);
  name("X-axis", "x");
  name("Y-axis", "y");
  shdmod("poly", "contur");
  axspos(450, 2670);
  graf(0.0f, 1.6f, 0.0f, 0.2f, 0.0f, 1.6f, 0.0f, 0.2f);
  /* Descending, so that each smaller closed line is painted over the
   * larger one around it. */
  for (int k = 0; k < nlev; ++k) levels[k] = 0.1f * (float)(12 - k);
  conshd(x, n, y, n, z, levels, nlev);
  height(50);
  title();
  velfin();
}
