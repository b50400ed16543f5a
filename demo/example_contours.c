/* Example 20 of the demonstration program: contour lines of
 * 2 sin(x) sin(y), labelled with their levels except the zero level. */
#include <math.h>

#include "demo/examples.h"
#include "veltra.h"

void example_contours(void) {
  enum { n = 50 };
  static float x[n], y[n], z[n * n];
  const double f = 3.14159 / 180.0;
  for (int i = 0; i < n; ++i) {
    x[i] = (float)(i * 360.0 / (n - 1));
    y[i] = x[i];
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) z[i * n + j] = (float)(2.0 * sin(x[i] * f) * sin(y[j] * f));
  setpag("da4p");
  velini();
  complx();
  pagera();
  titlin("Contour Plot", 1);
  titlin("F(X,Y) = 2 * SIN(X) * SIN(Y)", 3);
  name("X-axis", "x");
  name("Y-axis", "y");
  intax();
  axspos(450, 2670);
  graf(0, 360, 0, 90, 0, 360, 0, 90);
  height(30);
  for (int i = 0; i <= 8; ++i) {
    setclr(25 * i + 25);
    labels(i == 4 ? "none" : "float", "contur");
    contur(x, n, y, n, z, 0.5f * (float)i - 2.0f);
  }
  height(50);
  color("fore");
  title();
  velfin();
}
