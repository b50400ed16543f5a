/* Example 13 of the demonstration program: Europe on an azimuthal
 * Lambert map with coastlines, nine cities marked and named, and the
 * grid of meridians and parallels. */
#include "demo/examples.h"
#include "veltra.h"

void example_map(void) {
  static const char* const cities[] = {"REYKJAVIK", "STOCKHOLM", "MOSKAU", "LONDON", "PARIS",
                                       "ROM",       "ATHEN",     "MADRID", "PRAG"};
  static const float lon[] = {-22, 18, 37.5f, 0, 2.5f, 12.5f, 23.5f, -3.75f, 14.25f};
  static const float lat[] = {64, 59.6f, 56, 51.5f, 48.5f, 42, 38, 40.3f, 50.1f};
  velini();
  pagera();
  hwfont();
  axspos(500, 1850);
  axslen(2200, 1400);
  labdig(-1, "xy");
  ticks(1, "xy");
  name("Longitude", "x");
  name("Latitude", "y");
  titlin("Map Plot", 3);
  incmrk(-1);
  labels("map", "xy");
  projct("lambert");
  frame(3);
  grafmp(-40, 60, -40, 20, 35, 70, 40, 10);
  color("green");
  world();
  color("fore");
  curvmp(lon, lat, 9);
  for (int i = 0; i < 9; ++i) {
    float x, y;
    user_to_plot(lon[i], lat[i], &x, &y);
    messag(cities[i], (int)(x + 0.5f) + 30, (int)(y + 0.5f));
  }
  gridmp(1, 1);
  height(50);
  title();
  velfin();
}
