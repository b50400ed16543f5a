/* T6: COUNT small PDF plots from one process: an axis system 0..10 by
 * 0..10 with names and a title, and one polyline through (i, i*i/10).
 * usage: t6_small OUTDIR COUNT   (writes OUTDIR/t6_001.pdf ...) */
#include <stdio.h>
#include <stdlib.h>

#include "bench_common.h"
#include "veltra.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: t6_small OUTDIR COUNT\n");
    return 2;
  }
  const int count = atoi(argv[2]);
  for (int k = 1; k <= count; ++k) {
    char path[4096], caption[64];
    snprintf(path, sizeof path, "%s/t6_%03d.pdf", argv[1], k);
    snprintf(caption, sizeof caption, "T6 small plot %03d", k);
    small_page(path, caption);
  }
  return 0;
}
