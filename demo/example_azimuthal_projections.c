/* Example 16 of the demonstration program: four hemispheres of the
 * azimuthal Lambert projection, centred on latitudes 0, 45, 90 and -45. */
#include "demo/examples.h"
#include "veltra.h"

void example_azimuthal_projections(void) {
  static const int nx[] = {200, 1150, 200, 1150}, ny[] = {1600, 1600, 2700, 2700};
  static const float centre_lat[] = {0, 45, 90, -45};
  const char* const heading = "Azimuthal Lambert Projections";
  setpag("da4p");
  velini();
  hwfont();
  pagera();
  height(50);
  messag(heading, (2250 - nlmess(heading)) / 2, 300);
  axslen(900, 900);
  projct("lambert");
  for (int i = 0; i < 4; ++i) {
    axspos(nx[i], ny[i]);
    mappol(0, centre_lat[i]);
    grafmp(-180, 180, -180, 30, -90, 90, -90, 30);
    color("green");
    world();
    color("fore");
    gridmp(1, 1);
    end_axis_system();
  }
  velfin();
}
