/* Example 23 of the demonstration program: the function
 * 2 sin(x) sin(y) over 0..360 degrees as a 3-D colour plot, its values
 * shown as coloured rectangles with a colour bar for z. */
#include <math.h>
#include <string.h>

#include "demo/examples.h"
#include "veltra.h"

void example_colour_plot_3d(void) {
  enum { N = 50 };
  static float z[N * N];
  const double f = 3.1415927 / 180.0;
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j)
      z[i * N + j] = (float)(2.0 * sin(i * 360.0 / 49.0 * f) * sin(j * 360.0 / 49.0 * f));

  velini();
  pagera();
  char device[8];
  strncpy(device, getmfl(), sizeof device - 1);
  device[sizeof device - 1] = '\0';
  hwfont();
  titlin("3-D Colour Plot of the Function", 2);
  titlin("F(X,Y) = 2 * SIN(X) * SIN(Y)", 4);
  name("X-axis", "x");
  name("Y-axis", "y");
  name("Z-axis", "z");
  intax();
  autres(N, N);
  axspos(300, 1850);
  ax3len(2200, 1400, 1400);

  graf3(0.0f, 360.0f, 0.0f, 90.0f, 0.0f, 360.0f, 0.0f, 90.0f, -2.0f, 2.0f, -2.0f, 1.0f);
  crvmat(z, N, N, 1, 1);

  height(50);
  if (strcmp(device, "POST") == 0) psfont("palatino-bolditalic");
  title();
  tevupl(3);
  velfin();
}
