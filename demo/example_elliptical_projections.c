/* Example 15 of the demonstration program: the world in the sinusoidal,
 * Winkel and Hammer projections, three map axis systems on one page. */
#include <stdio.h>

#include "demo/examples.h"
#include "veltra.h"

void example_elliptical_projections(void) {
  static const char* const projections[] = {"Sanson", "Winkel", "Hammer"};
  static const int ny[] = {2900, 1950, 1000};
  setpag("da4p");
  velini();
  hwfont();
  pagera();
  height(40);
  axslen(1600, 750);
  for (int i = 0; i < 3; ++i) {
    char text[80];
    axspos(250, ny[i]);
    projct(projections[i]);
    noclip();
    grafmp(-180, 180, -180, 30, -90, 90, -90, 15);
    snprintf(text, sizeof text, "%s%s", "Elliptical Projection of ", projections[i]);
    titlin(text, 4);
    title();
    color("green");
    world();
    color("fore");
    gridmp(1, 1);
    end_axis_system();
  }
  velfin();
}
