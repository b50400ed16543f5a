/* veltra-demo: the demonstration program. Without arguments it opens the
 * example browser; with --batch FOLDER it writes every example on every
 * file device into FOLDER with an index.html, no display needed. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "demo/browser.h"
#include "demo/gallery.h"

/* Reads the whole command line into a folder and a verbose flag before any work starts, so a wrong
   argument ends the run before a folder is made. A folder leads through batch to gallery_render,
   whose result becomes the exit status; without one, a display check comes before demo_main. */
static const char usage[] =
    "usage: veltra-demo                     open the example browser (needs a display)\n"
    "       veltra-demo --batch FOLDER [-v] write every example on every file device and\n"
    "                                       the further sample pages into FOLDER, with\n"
    "                                       FOLDER/index.html over them all\n"
    "       veltra-demo --help              this text\n"
    "\n"
    "--batch creates FOLDER when it is missing and replaces earlier renderings in it.\n"
    "It prints a line per example, a line per page that had warnings or was not\n"
    "written (-v: every page), and a summary of pages, files, warnings, failures and\n"
    "time. Example 25 takes its preselected colour table RAINBOW there: a batch run\n"
    "opens no dialog. The exit status is 1 when any file was not written, 2 for bad\n"
    "usage.\n";

static int batch(const char* folder, int verbose) {
  /* Makes only the last part of the path, so the parent must exist. EEXIST is accepted because a
     repeated run uses the same folder. */
  if (mkdir(folder, 0777) != 0 && errno != EEXIST) {
    fprintf(stderr, "veltra-demo: cannot create the folder %s: %s\n", folder, strerror(errno));
    return 1;
  }
  struct stat st;
  /* EEXIST is also the answer when a plain file has that name, so the type is tested too. */
  if (stat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) {
    fprintf(stderr, "veltra-demo: %s is not a folder\n", folder);
    return 1;
  }
  return gallery_render(folder, verbose);
}

int main(int argc, char** argv) {
  const char* folder = NULL;
  int verbose = 0;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
      fputs(usage, stdout);
      return 0;
    } else if (strcmp(argv[i], "--batch") == 0 && i + 1 < argc) {
      /* Takes the next argument whatever it looks like, and the last --batch wins. A --batch at
         the end of the line has no name to take and is reported as unknown. */
      folder = argv[++i];
    } else if (strcmp(argv[i], "-v") == 0) {
      verbose = 1;
    } else {
      fprintf(stderr, "veltra-demo: unknown argument %s\n%s", argv[i], usage);
      return 2;
    }
  }
  if (folder) return batch(folder, verbose);
  if (verbose) {
    fprintf(stderr, "veltra-demo: -v belongs to --batch\n%s", usage);
    return 2;
  }
  const char* display = getenv("DISPLAY");
  /* An empty DISPLAY counts as unset. */
  if (!display || !*display) {
    fprintf(stderr, "veltra-demo: no display for the example browser (DISPLAY is not set);\n"
                    "veltra-demo --batch FOLDER writes the examples into files\n");
    return 1;
  }
  demo_main();
  return 0;
}
