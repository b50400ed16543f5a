/* A module planted where the library must not look: its constructor, which
   runs as soon as the file is loaded, leaves a mark beside itself. */
#include <stdio.h>
#include <stdlib.h>

__attribute__((constructor)) static void leave_mark(void) {
  const char* mark = getenv("PLANTED_MARK");
  FILE* f = fopen(mark ? mark : "PLANTED", "w");
  if (f) fclose(f);
}
