/* A gallery page of smooth shading with lights: a wave surface
 * z = cos(r) exp(-r / 4) given as a parametric function, lit by a white
 * light from the front and a weaker one from the left, with specular
 * highlights, in a flatter box; the grey colour table shows the
 * brightness the lights give each point. */
#include <math.h>

#include "demo/examples.h"
#include "veltra.h"

static float wave(float u, float v, int component) {
  if (component == 1) return u;
  if (component == 2) return v;
  const double r = sqrt((double)u * u + (double)v * v);
  return (float)(cos(r) * exp(-r / 4.0));
}

void example_lit_surface(void) {
  setpag("da4l");
  velini();
  pagera();
  hwfont();
  setvlt("grey");
  axspos(650, 1950);
  axslen(1600, 1600);
  name("X-axis", "x");
  name("Y-axis", "y");
  name("Z-axis", "z");
  labdig(-1, "xy");
  titlin("Smooth Shading with Lights (SURFCP)", 2);
  titlin("F(X,Y) = COS(R) * EXP(-R/4)", 4);

  axis3d(2.0f, 2.0f, 1.2f);
  view3d(35.0f, 30.0f, 7.0f, "angl");
  shdmod("smooth", "surface");
  light("on");
  litpos(1, 30.0f, 40.0f, 10.0f, "angl");
  litmod(2, "on");
  litpos(2, -60.0f, 20.0f, 10.0f, "angl");
  litopt(2, 0.4f, "diff");
  litopt(2, 0.0f, "spec");
  matopt(0.3f, "spec");
  matopt(20.0f, "expo");
  graf3d(-10.0f, 10.0f, -10.0f, 5.0f, -10.0f, 10.0f, -10.0f, 5.0f, -1.0f, 1.0f, -1.0f, 0.5f);
  height(50);
  title();
  surfcp(wave, -10.0f, 10.0f, 0.5f, -10.0f, 10.0f, 0.5f);
  velfin();
}
