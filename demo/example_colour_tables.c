/* Example 25, "Colour Tables": the 256 entries of a colour table as
 * rectangles numbered by their index. The browser first asks for the
 * table in a dialog of its own; elsewhere (the batch gallery, the tests)
 * no dialog may wait, and the table is the one the dialog preselects. */
#include <stdio.h>

#include "demo/catalogue.h"
#include "demo/examples.h"
#include "veltra.h"

static const char table_names[] = "SMALL|RAINBOW|SPECTRUM|GREY|RRAIN|RGREY|VGA";
enum { preselected_table = 2 }; /* RAINBOW */

/* The table's name: the user's choice in a small dialog whose menu bar
 * has no entries (with the browser's "NOOK", and "NOQUIT" and "NOHELP",
 * which stay in force for later dialogs), else the preselected one. */
static void choose_table(char* name, size_t size) {
  int chosen = preselected_table;
  if (demo_dialogs_allowed()) {
    swgpop("NOQUIT");
    swgpop("NOHELP");
    const int main_widget = wgini("vert");
    wglab(main_widget, "Colour Table:");
    const int list = wglis(main_widget, table_names, preselected_table);
    wgok(main_widget);
    wgfin();
    if (list > 0 && gwglis(list) >= 1) chosen = gwglis(list);
  }
  snprintf(name, size, "%s", itmstr(table_names, chosen));
}

void example_colour_tables(void) {
  char table[32];
  choose_table(table, sizeof table);
  velini();
  setvlt(table);
  pagera();
  height(30);
  int c = 0;
  for (int j = 1; j <= 13; ++j) {
    int nx = -50;
    for (int column = 0; column < 20 && c < 256; ++column, ++c) {
      nx += 145;
      point(nx, 150 * j, 100, 80, c);
      setclr(255);
      number((float)c, -1, nx - nlnumb((float)c, -1) / 2, 150 * j + 50);
    }
  }
  velfin();
}
