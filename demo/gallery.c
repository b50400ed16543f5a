/* Renders the sample pages into the folder given as argument (default
 * "gallery"), one PostScript file per page. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "veltra.h"

static char folder[512] = "gallery";

/* Starts a page on a fresh file: an earlier rendering is replaced rather
 * than versioned. */
static void begin(const char* device, const char* page, const char* name) {
  char path[600];
  snprintf(path, sizeof path, "%s/%s", folder, name);
  remove(path);
  metafl(device);
  setpag(page);
  setfil(path);
  velini();
}

static void border_and_lines(void) {
  begin("pscl", "da4l", "01-border-lines.psc");
  pagera();
  color("white");
  for (int i = 0; i <= 20; ++i) line(200, 200 + 80 * i, 2769, 1899 - 80 * i);
  color("yellow");
  for (int x = 200; x <= 2769; x += 120) line(x, 200, x, 1899);
  velfin();
}

static void clipped_lines(void) {
  begin("pscl", "da4l", "02-clipped-lines.psc");
  pagera();
  /* A fan of lines from the page centre, each reaching far past the page
   * edge: the pipeline clips every one at the border. */
  for (int i = 0; i < 72; ++i) {
    const float a = (float)i * 5.0f * 3.1415927f / 180.0f;
    setclr(1 + (i * 253) / 71);
    line(1484, 1049, 1484 + (int)(4000.0f * cosf(a)), 1049 + (int)(4000.0f * sinf(a)));
  }
  velfin();
}

static void filled_rectangles(void) {
  begin("pscl", "da4l", "03-filled-rectangles.psc");
  pagera();
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 16; ++col)
      point(250 + col * 165, 250 + row * 210, 150, 190, 1 + (row * 16 + col) * 2);
  /* Rectangles reaching past the page are cut at the page edge. */
  point(0, 2099, 400, 300, 254);
  point(2969, 0, 400, 300, 30);
  velfin();
}

static void portrait_page(void) {
  begin("post", "da4p", "04-portrait.psc");
  pagera();
  for (int i = 0; i <= 10; ++i) line(150, 150 + 260 * i, 1949, 2819 - 260 * i);
  for (int i = 0; i < 6; ++i) point(400 + 260 * i, 2600, 200, 200, 40 * i);
  velfin();
}

static void landscape_monochrome(void) {
  begin("post", "da4l", "05-landscape-grey.psc");
  pagera();
  for (int i = 0; i < 12; ++i) point(300 + 200 * i, 1049, 180, 1200, 20 * i);
  for (int r = 100; r <= 900; r += 100) {
    int x0 = 1484 + r, y0 = 1049;
    for (int k = 1; k <= 72; ++k) {
      const float a = (float)k * 5.0f * 3.1415927f / 180.0f;
      int x1 = 1484 + (int)((float)r * cosf(a)), y1 = 1049 - (int)((float)r * sinf(a));
      line(x0, y0, x1, y1);
      x0 = x1, y0 = y1;
    }
  }
  velfin();
}

int main(int argc, char** argv) {
  if (argc > 1) snprintf(folder, sizeof folder, "%s", argv[1]);
  border_and_lines();
  clipped_lines();
  filled_rectangles();
  portrait_page();
  landscape_monochrome();
  return 0;
}
