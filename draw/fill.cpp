// Area fill state and the rectangle routine.
#include "draw/pen.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

void fill_defaults() {
  g.fill.pattern = 0;
  g.fill.outline = true;
}

// The software fill of hatched and clipped polygons arrives with the
// shading patterns; until then such polygons are left unfilled.
void hatch_polygon(float*, float*, int) {}

}  // namespace veltra

using namespace veltra;

extern "C" void point(int nx, int ny, int nw, int nh, int ncol) {
  if (check_level(1, 3, "point")) return;
  const int remembered = g.colour.current;
  const int x = nx + nw / 2, y = ny - nh / 2;
  device_fill_rect(x - nw + 1, y, x, y + nh - 1, ncol);
  select_colour(remembered);
}
