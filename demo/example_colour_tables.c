/* Example 25, "Colour Tables": the 256 entries of a colour table as
 * rectangles numbered by their index. The browser first asks for the
 * table in a dialog of its own; elsewhere (the batch gallery, the tests)
 * no dialog may wait, and the table is the one the dialog preselects. */
#include <stdio.h>
#include <string.h>

#include "demo/catalogue.h"
#include "demo/examples.h"
#include "veltra.h"

static const char table_names[] = "SMALL|RAINBOW|SPECTRUM|GREY|RRAIN|RGREY|VGA";
enum { preselected_table = 2 }; /* RAINBOW */

/* Item n (1-based) of a list of names joined by "|". */
static void list_item(const char* list, int n, char* name, size_t size) {
  for (; n > 1 && *list; --n) list += strcspn(list, "|") + (list[strcspn(list, "|")] == '|');
  snprintf(name, size, "%.*s", (int)strcspn(list, "|"), list);
}

static void choose_table(char* name, size_t size) {
  list_item(table_names, preselected_table, name, size);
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
