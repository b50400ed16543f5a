/* "Parametric Function Plot": a placeholder page until the example is built. */
#include "demo/examples.h"
#include "veltra.h"

void example_parametric_surface(void) {
  velini();
  pagera();
  /* a grey square in the middle: the example is not built yet */
  static const int nx[] = {1185, 1785, 1785, 1185}, ny[] = {750, 750, 1350, 1350};
  shdpat(16);
  areaf(nx, ny, 4);
  velfin();
}
