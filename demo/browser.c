/* The example browser, until the widget toolkit is part of the library. */
#include "demo/browser.h"

#include <stdio.h>

void demo_main(void) {
  fprintf(stderr, "veltra-demo: the example browser is not built yet; use --batch FOLDER\n");
}

void on_plot(int id) { (void)id; }
