/* Example 12 of the demonstration program: a torus given as a
 * parametric function, drawn as coloured patches with mesh lines. */
#include <math.h>

#include "demo/examples.h"
#include "veltra.h"

static float parametric_function(float u, float v, int component) {
  if (component == 1) return (float)(cos(u) * (3 + cos(v)));
  if (component == 2) return (float)(sin(u) * (3 + cos(v)));
  return (float)sin(v);
}

void example_parametric_surface(void) {
  setpag("da4p");
  velini();
  pagera();
  hwfont();
  axspos(200, 2400);
  axslen(1800, 1800);
  intax();
  titlin("Surface Plot of the Parametric Function", 2);
  titlin("[COS(t)+(3+COS(u)), SIN(t)*(3+COS(u)), SIN(u)]", 4);
  name("X-axis", "x");
  name("Y-axis", "y");
  name("Z-axis", "z");
  vkytit(-300);
  zscale(-1.0f, 1.0f);

  graf3d(-4.0f, 4.0f, -4.0f, 1.0f, -4.0f, 4.0f, -4.0f, 1.0f, -3.0f, 3.0f, -3.0f, 1.0f);
  height(40);
  title();
  surmsh("on");

  /* both parameters from 0 to 2 pi in 30 steps */
  surfcp(parametric_function, 0.0f, 6.28318f, 0.20943934f, 0.0f, 6.28318f, 0.20943934f);
  velfin();
}
