/* Example 24 of the demonstration program: the continents and lakes
 * filled in colours on a Hammer map of the world. */
#include "demo/examples.h"
#include "veltra.h"

void example_shaded_world(void) {
  static const char* const colours[] = {"fore", "red", "yello", "cyan", "oran", "green", "blue"};
  static const char* const regions[] = {"anta", "afri", "sout", "aust", "nort", "eura", "lake"};
  velini();
  hwfont();
  setvlt("small");
  pagera();
  projct("hammer");
  noclip();
  grafmp(-180, 180, -180, 30, -90, 90, -90, 30);
  shdpat(16);
  for (int i = 0; i < 7; ++i) {
    color(colours[i]);
    shdmap(regions[i]);
    sendbf();
  }
  color("fore");
  gridmp(1, 1);
  velfin();
}
