/* Renders the gallery page of shielded regions, arrows and the emblem as
 * PostScript into the folder given as argument (default "gallery"). */
#include <math.h>
#include <stdio.h>

#include "demo/examples.h"
#include "veltra.h"

static void label(const char* text, int nx, int ny) {
  color("white");
  messag(text, nx, ny);
}

/* Five regions, each around the label drawn before it, in a field of
 * lines drawn afterwards: the lines stop at every region's border. */
static void regions(void) {
  int star_x[10], star_y[10];
  for (int i = 0; i < 10; ++i) {
    const float a = (90.0f + 36.0f * (float)i) * 3.1415927f / 180.0f, r = i % 2 ? 110.0f : 250.0f;
    star_x[i] = 1300 + (int)lroundf(r * cosf(a));
    star_y[i] = 1170 - (int)lroundf(r * sinf(a));
  }
  height(40);
  frame(3);
  label("shlrec", 330, 430);
  shlrec(250, 350, 320, 200);
  angle(30);
  label("shlrct", 860, 760);
  angle(0);
  shlrct(817, 751, 300, 110, 30);
  label("shlcir", 1490, 480);
  shlcir(1550, 500, 200);
  label("shlpie", 270, 1060);
  shlpie(500, 1150, 260, 30, 330);
  height(30);
  label("shlpol", 1222, 1165);
  shlpol(star_x, star_y, 10);

  /* The field: diagonal lines in two colours, then a family of waves. */
  for (int i = 0; i < 64; ++i) {
    color(i % 2 ? "cyan" : "blue");
    const int x = 120 + 40 * i;
    line(x, 250, x - 1300, 1550);
  }
  color("yellow");
  for (int k = 0; k < 9; ++k) {
    const float y0 = 300.0f + 140.0f * (float)k;
    strtpt(100.0f, y0);
    for (int x = 110; x <= 1850; x += 10)
      connpt((float)x, y0 + 45.0f * sinf((float)x / 70.0f + (float)k));
  }
  /* A hatched polygon through the circle and the rectangle. */
  color("green");
  shdpat(5);
  const int px[4] = {450, 1700, 1800, 400}, py[4] = {300, 300, 640, 640};
  areaf(px, py, 4);
  shdpat(0);
  shlres(5);
  frame(1);
}

/* Every head form and count, with its code. */
static void arrows(void) {
  static const int codes[10] = {1421, 1321, 2301, 3701, 1411, 1311, 1312, 1333, 4502, 2703};
  height(30);
  label("vector", 2050, 250);
  for (int i = 0; i < 10; ++i) {
    const int y = 360 + 110 * i;
    char text[8];
    snprintf(text, sizeof text, "%04d", codes[i]);
    label(text, 2050, y - 15);
    color(i % 2 ? "orange" : "red");
    vector(2250, y, 2850, y, codes[i]);
  }
  /* A fan of arrows round a point. */
  color("green");
  for (int i = 0; i < 12; ++i) {
    const float a = (float)i * 30.0f * 3.1415927f / 180.0f;
    vector(2450, 1740, 2450 + (int)(260.0f * cosf(a)), 1740 - (int)(260.0f * sinf(a)), 1301);
  }
}

/* The emblem: default in the upper right corner, then at fixed points
 * turned, in chosen colours and outlined. */
static void emblems(void) {
  tevupl(3);
  tvlsiz(400);
  tvlpos(150, 1620);
  tevupl(1);
  tvlang(20.0f);
  tvlpos(650, 1620);
  tevupl(1);
  tvlang(0.0f);
  tvlclr(30, 254);
  tvlpos(1150, 1620);
  tevupl(1);
  nofill();
  tvlpos(1650, 1620);
  tevupl(1);
}

void shield_gallery(const char* folder) {
  char path[600];
  snprintf(path, sizeof path, "%s/shielding.psc", folder);
  remove(path);
  gallery_page(path);
  metafl("pscl");
  setpag("da4l");
  setfil(path);
  velini();
  pagera();
  height(50);
  label("Shielded regions, arrows and the emblem", 100, 100);
  regions();
  arrows();
  emblems();
  velfin();
}
