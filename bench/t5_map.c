/* T5: the world's coastlines on a Hammer map (central meridian 0) fitted
 * to the peers' axis rectangle with equal scales, a grey graticule every
 * 30 degrees (the meridians of +-180 form the outline) and a title.
 * usage: t5_map OUTPUT [RES]   (device from OUTPUT's extension; RES 0 the
 * library's coastlines, 1..5 the GSHHS files: low, intermediate, high,
 * full, crude) */
#include <stdio.h>
#include <stdlib.h>

#include "bench_common.h"

int main(int argc, char** argv) {
  const char* device = argc > 1 ? device_of(argv[1]) : NULL;
  const int resolution = argc > 2 ? atoi(argv[2]) : 0;
  if (!device || resolution < 0 || resolution > 5) {
    fprintf(stderr, "usage: t5_map OUTPUT.{ps,pdf,png} [RES 0..5]\n");
    return 2;
  }
  mapres(resolution);
  start_page(device, argv[1], 0, 0);
  /* The Hammer map is twice as wide as high: the rectangle's width and
   * half of it, centred where the rectangle was. */
  axspos(386, 1847 - (1553 - 1144) / 2);
  axslen(2287, 1144);
  hwfont();
  setvlt("grey");
  titlin("T5 world coastlines, Hammer", 1);
  projct("hammer");
  grafmp(-180, 180, -180, 30, -90, 90, -90, 30);
  title();
  color("fore");
  world();
  setclr(150);
  gridmp(1, 1);
  velfin();
  return 0;
}
