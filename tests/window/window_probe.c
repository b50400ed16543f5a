/* One example page of the demonstration program on a device, for the
 * window tests' scripts: window_probe KEYWORD EXAMPLE [FILE]
 * (FILE names the output of a file device; imgsiz W H comes from the
 * environment variable PROBE_RASTER="WxH"). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "demo/catalogue.h"
#include "veltra.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: window_probe KEYWORD EXAMPLE [FILE]\n");
    return 2;
  }
  const char* size = getenv("PROBE_RASTER");
  int w = 0, h = 0;
  for (int i = 0; i < example_count; ++i) {
    if (strcmp(example_catalogue[i].name, argv[2]) != 0) continue;
    metafl(argv[1]);
    if (argc > 3) setfil(argv[3]);
    if (size && sscanf(size, "%dx%d", &w, &h) == 2) imgsiz(w, h);
    example_catalogue[i].run();
    return 0;
  }
  fprintf(stderr, "window_probe: no example %s\n", argv[2]);
  return 2;
}
