/* Renders the text pages into the folder given as argument (default
 * "gallery") on PostScript: every glyph of every sub-alphabet of both
 * stroke fonts, texts at several angles and heights, the instruction
 * alphabet example, and a PostScript hardware-font page. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "demo/examples.h"
#include "veltra.h"

static char folder[512] = "gallery";

static void begin(const char* page, const char* name) {
  char path[600];
  snprintf(path, sizeof path, "%s/%s.psc", folder, name);
  remove(path);
  gallery_page(path);
  metafl("pscl");
  setpag(page);
  setfil(path);
  velini();
}


/* Characters 33..126 followed by the accented letters of codes 127..177. */
static void standard_codes(char* out, int last) {
  int n = 0;
  for (int c = 33; c <= last; ++c) out[n++] = (char)c;
  out[n] = '\0';
}

static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

/* One page: every character of codes in the chosen sub-alphabet, each in
 * a cell with its base line drawn faintly and its code below it. */
static void glyph_page(const char* file, const char* title, int complex_font, const char* alphabet,
                       const char* codes) {
  begin("da4l", file);
  if (complex_font) complx();
  pagera();
  color("white");
  height(40);
  messag(title, 150, 80);
  const int columns = 16, cell_w = 165, cell_h = 170, glyph_h = 70;
  const int count = (int)strlen(codes);
  if (strcmp(alphabet, "stan") != 0) smxalf(alphabet, "\001", "\002", 1);
  for (int i = 0; i < count; ++i) {
    const int col = i % columns, row = i / columns;
    const int x = 150 + col * cell_w, y = 230 + row * cell_h;
    const int base = y + glyph_h - 1;
    const int shifted = strcmp(alphabet, "stan") != 0;
    char text[4] = {'\001', codes[i], '\002', '\0'};
    if (!shifted) text[0] = codes[i], text[1] = '\0';
    char label[16];
    color("blue");
    line(x - 10, base, x + cell_w - 40, base);
    color("white");
    height(glyph_h);
    messag(text, x, y);
    height(22);
    color("yellow");
    const unsigned char code = (unsigned char)codes[i];
    if (code >= 33 && code <= 126 && code != '{' && code != '}')
      snprintf(label, sizeof label, "%c %d", code, code);
    else
      snprintf(label, sizeof label, "%d", code);
    if (shifted) {
      /* The label is drawn in the standard alphabet. */
      reset("smxa");
      messag(label, x, base + 25);
      smxalf(alphabet, "\001", "\002", 1);
    } else {
      messag(label, x, base + 25);
    }
    color("white");
  }
  velfin();
}

static void font_pages(int complex_font) {
  const char* font = complex_font ? "complex" : "default";
  char codes[200], file[64], title[128];
  standard_codes(codes, complex_font ? 177 : 133);
  snprintf(file, sizeof file, "text_%s_stan", font);
  snprintf(title, sizeof title, "%s font, STAN: codes 33 to %d", complex_font ? "Complex" : "Default",
           complex_font ? 177 : 133);
  glyph_page(file, title, complex_font, "stan", codes);

  static const struct {
    const char* keyword;
    const char* name;
  } sets[] = {{"gree", "GREE"}, {"math", "MATH"}, {"ital", "ITAL"}, {"scri", "SCRI"}, {"russ", "RUSS"}};
  for (int s = 0; s < 5; ++s) {
    const char* k = sets[s].keyword;
    if (strcmp(k, "russ") == 0) {
      snprintf(codes, sizeof codes, "$%%&<=>ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^abcdefghijklmnopqrstuvwxyz{|}~");
    } else if (strcmp(k, "scri") == 0) {
      snprintf(codes, sizeof codes, "%s\177\200\201\202\203\204\205", letters);
    } else if (strcmp(k, "ital") == 0) {
      if (complex_font)
        snprintf(codes, sizeof codes, "%s\202\203\204", letters);
      else
        standard_codes(codes, 133);
    } else {
      snprintf(codes, sizeof codes, "%s", letters);
    }
    snprintf(file, sizeof file, "text_%s_%s", font, k);
    snprintf(title, sizeof title, "%s font, %s", complex_font ? "Complex" : "Default", sets[s].name);
    glyph_page(file, title, complex_font, k, codes);
  }
}

static void angles_and_heights(void) {
  begin("da4l", "text_angles_heights");
  pagera();
  complx();
  height(40);
  messag("Texts at several angles and heights", 150, 100);
  /* Each text starts on a circle around the centre and points outwards;
   * (nx, ny) is the upper left corner of the first character. */
  for (int a = 0; a < 360; a += 30) {
    char text[32];
    const float r = (float)a * 3.1415927f / 180.0f;
    const float s = sinf(r), c = cosf(r);
    snprintf(text, sizeof text, "angle %d", a);
    setclr(30 + a / 2);
    angle(a);
    messag(text, (int)(800.0f + 120.0f * c - 39.0f * s), (int)(1100.0f - 120.0f * s - 39.0f * c));
  }
  angle(0);
  color("white");
  int y = 250;
  for (int h = 20; h <= 140; h += 30) {
    char text[32];
    snprintf(text, sizeof text, "Height %d", h);
    height(h);
    messag(text, 1500, y);
    y += h + 60;
  }
  velalf();
  height(50);
  messag("Default font: 0123 ABC xyz", 1500, 1350);
  messag("Continued", 1500, 1450);
  color("yellow");
  messag(" on one base line.", 999, 999);
  color("white");
  mixalf();
  complx();
  messag("Exponents: x[2$ + y[2$ = r[2$, a]ij$", 1500, 1600);
  number(3.14159f, 2, 1500, 1750);
  number(-2.5f, -1, 1800, 1750);
  number(7.0f, 0, 2000, 1750);
  velfin();
}

/* The instruction alphabet example of the demonstration program on
 * PostScript, beside the font pages. */
static void instruction_alphabet(void) {
  char path[600];
  snprintf(path, sizeof path, "%s/text_instructions.psc", folder);
  remove(path);
  gallery_page(path);
  metafl("pscl");
  setfil(path);
  example_instruction_alphabet();
}

void text_gallery(const char* out) {
  snprintf(folder, sizeof folder, "%s", out);
  font_pages(0);
  font_pages(1);
  angles_and_heights();
  instruction_alphabet();
}
