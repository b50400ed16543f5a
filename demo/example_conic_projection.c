/* Example 17 of the demonstration program: the European countries on a
 * conformal conic map with its grid. */
#include "demo/examples.h"
#include "veltra.h"

void example_conic_projection(void) {
  enum { n = 32 };
  int countries[n], patterns[n], colours[n];
  for (int i = 0; i < n; ++i) {
    countries[i] = i + 1;
    patterns[i] = 0;
    colours[i] = 1;
  }
  setpag("da4p");
  velini();
  setvlt("small");
  pagera();
  hwfont();
  intax();
  ticks(1, "xy");
  frame(3);
  axslen(1600, 2200);
  axspos(400, 2700);
  name("Longitude", "x");
  name("Latitude", "y");
  titlin("Conformal Conic Projection", 3);
  labels("map", "xy");
  projct("conf");
  grafmp(-10, 30, -10, 5, 35, 70, 35, 5);
  gridmp(1, 1);
  shdeur(countries, patterns, colours, n);
  height(50);
  title();
  velfin();
}
