/* A Windows metafile with a window font: the run needs the font module. */
#include "veltra.h"

int main(void) {
  metafl("wmf");
  setfil("planted.wmf");
  velini();
  winfnt("Times New Roman");
  messag("Module search", 200, 200);
  velfin();
  return 0;
}
