/* The pictures of the reference manual: each function below is a short
 * sample of one group's routines, drawn as a small PNG page. The manual
 * shows each body as the sample's code, so a body is plain calls.
 *
 *   manual_pictures FOLDER    writes FOLDER/<name>.png for every sample
 *
 * The comment line before each function names the picture, its group (a
 * section title of veltra.h) and its caption. */
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "veltra.h"

/* picture page: Device, page and plot run | The page border of pagera */
static void picture_page(void) {
  pagera();
  height(70);
  messag("metafl(\"png\");", 200, 200);
  messag("setpag(\"da4l\");", 200, 350);
  messag("velini();", 200, 500);
  messag("pagera();", 200, 650);
  messag("velfin();", 200, 800);
}

/* picture drawing: Drawing | Lines, connected points and filled rectangles */
static void picture_drawing(void) {
  line(200, 300, 1300, 1800);
  line(200, 1800, 1300, 300);
  strtpt(1600, 1700);
  connpt(2000, 400);
  connpt(2400, 1700);
  connpt(1600, 1700);
  point(2000, 1300, 300, 200, 250);
  point(750, 1050, 200, 200, 50);
}

/* picture line_styles: Line styles | The eight line types and an own pattern */
static void picture_line_styles(void) {
  static const int pattern[4] = {60, 20, 10, 20};
  height(50);
  for (int type = 0; type < 8; ++type) {
    lintyp(type);
    line(700, 200 + 200 * type, 2700, 200 + 200 * type);
    solid();
    number((float)type, -1, 300, 175 + 200 * type);
  }
  myline(pattern, 4);
  line(700, 1800, 2700, 1800);
  solid();
  messag("myline", 250, 1775);
}

/* picture patterns: Area filling | Shading patterns 0 to 17 and mypat(45, 1, 5, 1) */
static void picture_patterns(void) {
  int x[4], y[4];
  height(50);
  for (int n = 0; n < 19; ++n) {
    const int left = 150 + (n % 7) * 400, top = 150 + (n / 7) * 650;
    x[0] = x[3] = left;
    x[1] = x[2] = left + 300;
    y[0] = y[1] = top;
    y[2] = y[3] = top + 450;
    if (n < 18) {
      shdpat(n);
      number((float)n, -1, left + 100, top + 480);
    } else {
      mypat(45, 1, 5, 1);
      messag("mypat", left + 20, top + 480);
    }
    areaf(x, y, 4);
  }
}

/* picture symbols: Plot symbols | Symbols 0 to 21 */
static void picture_symbols(void) {
  hsymbl(120);
  height(50);
  for (int n = 0; n < 22; ++n) {
    const int x = 300 + (n % 6) * 450, y = 300 + (n / 6) * 450;
    symbol(n, x, y);
    number((float)n, -1, x - 40, y + 100);
  }
}

/* picture colours: Colours | The colour table "rain", indices 1 to 254, and named colours */
static void picture_colours(void) {
  static const char* const names[7] = {"red", "green", "blue", "yellow", "cyan", "magenta", "orange"};
  setvlt("rain");
  for (int i = 1; i < 255; ++i) point(100 + 10 * i, 700, 10, 800, i);
  int x[4], y[4] = {1400, 1400, 1600, 1600};
  height(60);
  shdpat(16);
  for (int i = 0; i < 7; ++i) {
    x[0] = x[3] = 150 + 380 * i;
    x[1] = x[2] = 450 + 380 * i;
    color(names[i]);
    areaf(x, y, 4);
    messag(names[i], 150 + 380 * i, 1700);
  }
  color("fore");
}

/* picture text: Text | Texts in two stroke fonts, at an angle, and numbers */
static void picture_text(void) {
  height(90);
  messag("The default stroke font", 200, 200);
  complx();
  messag("The complex stroke font", 200, 450);
  height(60);
  number(3.14159f, 3, 200, 700);
  number(1234.0f, -1, 900, 700);
  mixalf();
  messag("Exponents: x[2] and indices: a]i$", 200, 950);
  angle(30);
  height(80);
  messag("angle(30)", 1500, 1900);
}

/* picture axes: Axis systems and labels | An axis system with names, title and grid */
static void picture_axes(void) {
  height(50);
  axspos(500, 1700);
  axslen(2100, 1300);
  name("x axis", "x");
  name("y axis", "y");
  titlin("graf(0, 10, 0, 2, 0, 100, 0, 20)", 1);
  ticks(4, "xy");
  graf(0.0f, 10.0f, 0.0f, 2.0f, 0.0f, 100.0f, 0.0f, 20.0f);
  grid(1, 1);
  title();
  end_axis_system();
}

/* picture curves: Curves and legends | Curves by interpolation mode, with symbols and a legend */
static void picture_curves(void) {
  static float x[10], y1[10], y2[10], y3[10];
  char cbuf[3 * 8];
  for (int i = 0; i < 10; ++i) {
    x[i] = (float)i;
    y1[i] = 1.0f + 0.5f * sinf(0.7f * (float)i);
    y2[i] = 2.5f + 0.5f * cosf(0.7f * (float)i);
    y3[i] = 4.0f + 0.4f * sinf(1.3f * (float)i);
  }
  height(50);
  axspos(400, 1850);
  axslen(2300, 1300);
  chncrv("both");
  graf(0.0f, 9.0f, 0.0f, 1.0f, 0.0f, 5.0f, 0.0f, 1.0f);
  polcrv("line");
  incmrk(1);
  curve(x, y1, 10);
  polcrv("step");
  incmrk(0);
  curve(x, y2, 10);
  polcrv("spli");
  curve(x, y3, 10);
  legini(cbuf, 3, 8);
  leglin(cbuf, "line", 1);
  leglin(cbuf, "step", 2);
  leglin(cbuf, "spline", 3);
  legend(cbuf, 3);
  end_axis_system();
}

/* picture vectors: Shielding, vectors and the emblem | Arrows, a shielded circle and the emblem */
static void picture_vectors(void) {
  vector(200, 300, 1200, 300, 1901);
  vector(200, 600, 1200, 600, 1902);
  vector(200, 900, 1200, 900, 2121);
  vector(200, 1200, 1200, 1200, 1311);
  shlcir(2100, 900, 300);
  for (int y = 450; y <= 1350; y += 60) line(1500, y, 2700, y);
  shlres(1);
  tvlsiz(400);
  tevupl(1);
}

/* picture bars: Bar graphs and pie charts | Bars of two groups side by side */
static void picture_bars(void) {
  static const float x[4] = {1.0f, 2.0f, 3.0f, 4.0f};
  static const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  static const float a[4] = {3.0f, 5.0f, 2.0f, 4.5f};
  static const float b[4] = {2.0f, 4.0f, 3.5f, 1.0f};
  height(50);
  axspos(400, 1750);
  axslen(2300, 1450);
  bargrp(2, 0.15f);
  graf(0.0f, 5.0f, 0.0f, 1.0f, 0.0f, 6.0f, 0.0f, 1.0f);
  shdpat(16);
  color("blue");
  bars(x, zero, a, 4);
  color("red");
  bars(x, zero, b, 4);
  color("fore");
  end_axis_system();
}

/* picture pie: Bar graphs and pie charts | A pie chart of four values */
static void picture_pie(void) {
  static const float values[4] = {1.0f, 2.0f, 3.0f, 4.0f};
  height(50);
  chnpie("both");
  axslen(1400, 1400);
  axspos(800, 1850);
  piegrf(NULL, 0, values, 4);
  end_axis_system();
}

/* picture contours: Contour lines | Contour lines of x * x - y * y */
static void picture_contours(void) {
  static float xs[41], ys[41], z[41 * 41];
  for (int i = 0; i < 41; ++i) xs[i] = ys[i] = -2.0f + 0.1f * (float)i;
  for (int i = 0; i < 41; ++i)
    for (int j = 0; j < 41; ++j) z[i * 41 + j] = xs[i] * xs[i] - ys[j] * ys[j];
  height(50);
  axspos(800, 1850);
  axslen(1600, 1600);
  graf(-2.0f, 2.0f, -2.0f, 1.0f, -2.0f, 2.0f, -2.0f, 1.0f);
  for (int k = -3; k <= 3; ++k) contur(xs, 41, ys, 41, z, (float)k);
  end_axis_system();
}

/* picture colour_plot: 3-D colour plots | A colour plot of sin(x) * cos(y) with its colour bar */
static void picture_colour_plot(void) {
  static float z[50 * 50];
  for (int i = 0; i < 50; ++i)
    for (int k = 0; k < 50; ++k) z[i * 50 + k] = sinf(0.13f * (float)i) * cosf(0.13f * (float)k);
  height(50);
  autres(50, 50);
  axspos(500, 1800);
  ax3len(1500, 1500, 1500);
  graf3(0.0f, 49.0f, 0.0f, 10.0f, 0.0f, 49.0f, 0.0f, 10.0f, -1.0f, 1.0f, -1.0f, 0.5f);
  crvmat(z, 50, 50, 1, 1);
  end_axis_system();
}

/* picture shaded_contours: Shaded contours | Areas between six levels of x * x + y * y */
static void picture_shaded_contours(void) {
  static float xs[41], ys[41], z[41 * 41];
  static const float levels[6] = {0.5f, 1.0f, 2.0f, 3.0f, 4.0f, 6.0f};
  for (int i = 0; i < 41; ++i) xs[i] = ys[i] = -2.0f + 0.1f * (float)i;
  for (int i = 0; i < 41; ++i)
    for (int j = 0; j < 41; ++j) z[i * 41 + j] = xs[i] * xs[i] + ys[j] * ys[j];
  height(50);
  axspos(800, 1850);
  axslen(1600, 1600);
  graf(-2.0f, 2.0f, -2.0f, 1.0f, -2.0f, 2.0f, -2.0f, 1.0f);
  conshd(xs, 41, ys, 41, z, levels, 6);
  end_axis_system();
}

/* picture pixels: Raster images, image files and pixels | Pixels written with wpixls and wpxrow */
static void picture_pixels(void) {
  static unsigned char block[200 * 100];
  static unsigned char row[300];
  for (int i = 0; i < 200 * 100; ++i) block[i] = (unsigned char)(1 + (i % 200) * 253 / 199);
  for (int i = 0; i < 300; ++i) row[i] = (unsigned char)(i % 2 ? 250 : 50);
  imgini();
  wpixls(block, 50, 50, 200, 100);
  for (int y = 200; y < 240; ++y) wpxrow(row, 50, y, 300);
  wpixel(400, 100, 250);
  imgfin();
}

/* picture surface: Surfaces with hidden lines | A mesh of sin(x) * cos(y) with hidden lines in the 3-D box */
static void picture_surface(void) {
  static float z[30 * 30];
  for (int i = 0; i < 30; ++i)
    for (int k = 0; k < 30; ++k) z[i * 30 + k] = sinf(0.2f * (float)i) * cosf(0.2f * (float)k);
  height(50);
  axspos(600, 1950);
  axslen(1800, 1800);
  graf3d(0.0f, 29.0f, 0.0f, 10.0f, 0.0f, 29.0f, 0.0f, 10.0f, -1.0f, 1.0f, -1.0f, 1.0f);
  surmat(z, 30, 30, 1, 1);
  end_axis_system();
}

/* picture map: Map projections and map axis systems | The continents filled on a Hammer map, with its grid */
static void picture_map(void) {
  height(50);
  axspos(280, 1700);
  axslen(2400, 1200);
  projct("hamm");
  grafmp(-180.0f, 180.0f, -180.0f, 90.0f, -90.0f, 90.0f, -90.0f, 30.0f);
  setclr(150);
  shdpat(16);
  shdmap("all");
  setclr(255);
  world();
  gridmp(1, 1);
  end_axis_system();
}

static float torus(float u, float v, int iopt) {
  const float r = 3.0f + cosf(v);
  return iopt == 1 ? r * cosf(u) : iopt == 2 ? r * sinf(u) : sinf(v);
}

/* picture lit_surface: Z-buffer, shading and lighting | A torus of surfcp, smoothly shaded by light 1 */
static void picture_lit_surface(void) {
  height(50);
  axspos(650, 1950);
  axslen(1700, 1700);
  axis3d(2.0f, 2.0f, 0.5f);
  view3d(150.0f, 40.0f, 6.0f, "angl");
  nograf();
  graf3d(-4.0f, 4.0f, -4.0f, 2.0f, -4.0f, 4.0f, -4.0f, 2.0f, -1.0f, 1.0f, -1.0f, 1.0f);
  light("on");
  shdmod("smooth", "surf");
  surfcp(torus, 0.0f, 6.2832f, 0.1f, 0.0f, 6.2832f, 0.1f);
  end_axis_system();
}

struct picture {
  const char* name;
  void (*draw)(void);
};

static const struct picture pictures[] = {
    {"page", picture_page},
    {"drawing", picture_drawing},
    {"line_styles", picture_line_styles},
    {"patterns", picture_patterns},
    {"symbols", picture_symbols},
    {"colours", picture_colours},
    {"text", picture_text},
    {"axes", picture_axes},
    {"curves", picture_curves},
    {"vectors", picture_vectors},
    {"bars", picture_bars},
    {"pie", picture_pie},
    {"contours", picture_contours},
    {"colour_plot", picture_colour_plot},
    {"shaded_contours", picture_shaded_contours},
    {"pixels", picture_pixels},
    {"surface", picture_surface},
    {"map", picture_map},
    {"lit_surface", picture_lit_surface},
};

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  for (size_t i = 0; i < sizeof pictures / sizeof pictures[0]; ++i) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s.png", argv[1], pictures[i].name);
    unlink(path); /* an existing file would give a versioned name */
    metafl("png");
    imgsiz(566, 400);
    setpag("da4l");
    setfil(path);
    velini();
    pictures[i].draw();
    velfin();
  }
  return 0;
}
