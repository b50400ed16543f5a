/* gallery [-v] [FOLDER]: the batch gallery of veltra-demo under its old
 * name, into an existing folder (default "gallery"). */
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "demo/gallery.h"

int main(int argc, char** argv) {
  const char* folder = "gallery";
  int verbose = 0;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "-v") == 0) {
      verbose = 1;
    } else if (argv[i][0] == '-') {
      fprintf(stderr, "usage: gallery [-v] [FOLDER]\n");
      return 2;
    } else {
      folder = argv[i];
    }
  }
  struct stat st;
  if (stat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) {
    fprintf(stderr, "gallery: no folder %s to write the pages into (create it first)\n", folder);
    return 1;
  }
  return gallery_render(folder, verbose);
}
