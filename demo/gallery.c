/* Renders the sample pages into the folder given as argument (default
 * "gallery"): every page on every output device that has a driver.
 *
 *   gallery [-v] [FOLDER]
 *
 * The plot runs' own output (warnings and end-of-run protocols) is kept
 * out of the way: a page gets one line when it had warnings or its file
 * was not written (with -v every page gets one), and the last line sums
 * up pages, files, warnings, failures and time. The exit status is 1 when
 * the folder is missing or any file was not written. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "demo/catalogue.h"
#include "demo/examples.h"
#include "veltra.h"

struct Device {
  const char* keyword; /* for metafl; the PostScript pages choose POST or PSCL */
  const char* extension;
  int enabled;
};

static const struct Device devices[] = {
    {"pscl", "psc", 1}, {"pdf", "pdf", 1},  {"png", "png", 1},   {"tiff", "tif", 1},
    {"ppm", "ppm", 1},  {"cgm", "cgm", 1},  {"gksl", "met", 1},  {"hpgl", "hpg", 1},
    {"kyoc", "kyo", 1}, {"java", "java", 1}, {"wmf", "wmf", 1},  {"svg", "svg", 1},
};

static char folder[512] = "gallery";

/* ---- the account of the pages ---------------------------------------- */

static int verbose = 0;
static int saved_stdout = -1;     /* the real standard output while a page runs */
static int saved_stderr = -1;     /* and the real standard error */
static FILE* captured = NULL;     /* what the page's plot run printed */
static char page_path[600] = "";  /* the file the page writes */
static int page_count = 0, files = 0, warnings = 0, failures = 0;

/* The warnings of a plot run's output: its protocol's count, else the
 * warning lines. The first warning line goes into *first. */
static int count_warnings(FILE* in, char* first, size_t size, char* metafile, size_t metafile_size) {
  char line[512];
  int lines = 0, protocol = -1;
  first[0] = '\0';
  metafile[0] = '\0';
  rewind(in);
  while (fgets(line, sizeof line, in)) {
    const char* w = strstr(line, "Warnings:");
    const char* m = strstr(line, "Metafile:");
    if (m) {
      /* " <<  Metafile: NAME   <<": the name the file was written as */
      m += 9;
      m += strspn(m, " ");
      snprintf(metafile, metafile_size, "%s", m);
      char* end = strstr(metafile, "<<");
      if (!end) end = metafile + strlen(metafile);
      while (end > metafile && (end[-1] == ' ' || end[-1] == '\n')) --end;
      *end = '\0';
    }
    if (w) {
      protocol = atoi(w + 9);
    } else if (strstr(line, "<<<< Warning")) {
      if (lines++ == 0) {
        snprintf(first, size, "%s", line + strspn(line, " <"));
        first[strcspn(first, "\n")] = '\0';
      }
    }
  }
  return protocol >= 0 ? protocol : lines;
}

/* Ends the account of the page begun last, if any. */
static void finish_page(void) {
  if (saved_stdout < 0) return;
  fflush(stdout);
  fflush(stderr);
  dup2(saved_stdout, STDOUT_FILENO);
  dup2(saved_stderr, STDERR_FILENO);
  close(saved_stdout);
  close(saved_stderr);
  saved_stdout = saved_stderr = -1;
  char first[400], metafile[400];
  const int n = count_warnings(captured, first, sizeof first, metafile, sizeof metafile);
  fclose(captured);
  captured = NULL;
  struct stat st;
  const int written = stat(page_path, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
  ++page_count;
  files += written;
  warnings += n;
  if (!written) {
    ++failures;
    if (metafile[0] && strcmp(metafile, page_path) != 0)
      printf("FAIL %s: written as %s instead\n", page_path, metafile);
    else
      printf("FAIL %s: not written%s%s\n", page_path, first[0] ? ": " : "", first);
  } else if (n > 0) {
    printf("warn %s: %d warning%s: %s\n", page_path, n, n == 1 ? "" : "s", first);
  } else if (verbose) {
    printf("ok   %s\n", page_path);
  }
  fflush(stdout);
}

void gallery_page(const char* path) {
  finish_page();
  snprintf(page_path, sizeof page_path, "%s", path);
  fflush(stdout);
  fflush(stderr);
  captured = tmpfile();
  if (!captured) return; /* the page's output then goes to the terminal */
  saved_stdout = dup(STDOUT_FILENO);
  saved_stderr = dup(STDERR_FILENO);
  dup2(fileno(captured), STDOUT_FILENO);
  dup2(fileno(captured), STDERR_FILENO);
}

static double seconds_since(const struct timespec* start) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)(now.tv_sec - start->tv_sec) + 1e-9 * (double)(now.tv_nsec - start->tv_nsec);
}
static const struct Device* device = &devices[0];

/* Starts a page on a fresh file: an earlier rendering is replaced rather
 * than versioned. A monochrome page uses POST on PostScript. */
static void begin(const char* page, const char* name, int monochrome) {
  char path[600];
  snprintf(path, sizeof path, "%s/%s.%s", folder, name, device->extension);
  remove(path);
  gallery_page(path);
  const int postscript = strcmp(device->extension, "psc") == 0;
  metafl(postscript ? (monochrome ? "post" : "pscl") : device->keyword);
  setpag(page);
  setfil(path);
  velini();
}

static void border_and_lines(void) {
  begin("da4l", "border_lines", 0);
  pagera();
  color("white");
  for (int i = 0; i <= 20; ++i) line(200, 200 + 80 * i, 2769, 1899 - 80 * i);
  color("yellow");
  for (int x = 200; x <= 2769; x += 120) line(x, 200, x, 1899);
  velfin();
}

static void clipped_lines(void) {
  begin("da4l", "clipped_lines", 0);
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
  begin("da4l", "filled_rectangles", 0);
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
  begin("da4p", "portrait_grey", 1);
  pagera();
  for (int i = 0; i <= 10; ++i) line(150, 150 + 260 * i, 1949, 2819 - 260 * i);
  for (int i = 0; i < 6; ++i) point(400 + 260 * i, 2600, 200, 200, 40 * i);
  velfin();
}

static void landscape_monochrome(void) {
  begin("da4l", "landscape_grey", 1);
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


static void line_styles(void) {
  begin("da4l", "line_styles", 0);
  pagera();
  for (int type = 0; type < 8; ++type) {
    lintyp(type);
    /* Each line is made of 7-unit pieces: the pattern runs on across them. */
    const float y = 250.0f + 180.0f * (float)type;
    strtpt(300.0f, y);
    for (int k = 1; k <= 343; ++k) connpt(300.0f + 7.0f * (float)k, y);
  }
  const int own[] = {40, 10, 5, 10};
  myline(own, 4);
  line(300, 1750, 2700, 1750);
  velfin();
}

static void colour_table(const char* table) {
  char name[32];
  snprintf(name, sizeof name, "colours_%s", table);
  begin("da4l", name, 0);
  setvlt(table);
  pagera();
  for (int i = 0; i < 256; ++i) point(250 + (i % 16) * 155, 250 + (i / 16) * 105, 140, 95, i);
  velfin();
}

static void colour_tables(void) {
  static const char* const tables[] = {"small", "rainbow", "spectrum", "grey", "rrainbow",
                                       "rspectrum", "rgrey", "vga", "temperature"};
  for (size_t i = 0; i < sizeof tables / sizeof tables[0]; ++i) colour_table(tables[i]);
}

static void shading_patterns(void) {
  begin("da4l", "shading_patterns", 0);
  setvlt("small");
  pagera();
  int k = 0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 6; ++j) {
      const int nx = 335 + 400 * j, ny = 350 + 600 * i;
      shdpat(6 * i + j);
      k = k % 8 + 1;
      setclr(k);
      const int xs[] = {nx, nx + 300, nx + 300, nx}, ys[] = {ny, ny, ny + 400, ny + 400};
      areaf(xs, ys, 4);
    }
  }
  velfin();
}

static void plot_symbols(void) {
  begin("da4l", "symbols", 0);
  pagera();
  hsymbl(80);
  for (int n = 0; n < 22; ++n) symbol(n, 300 + (n % 11) * 240, 400 + (n / 11) * 300);
  /* The same symbols, larger and in colour. */
  hsymbl(150);
  for (int n = 0; n < 22; ++n) {
    setclr(20 + 10 * n);
    symbol(n, 300 + (n % 11) * 240, 1150 + (n / 11) * 500);
  }
  velfin();
}

static void date_axis(void) {
  begin("da4l", "date_axis", 0);
  pagera();
  basdat(1, 1, 2026);
  hwfont();
  labels("date", "x");
  labdig(-1, "x");
  ticks(4, "x");
  name("Day", "x");
  name("Temperature", "y");
  titlin("A date axis: January to March 2026", 2);
  graf(0.0f, 84.0f, 0.0f, 28.0f, -10.0f, 20.0f, -10.0f, 5.0f);
  title();
  float x[85], y[85];
  for (int i = 0; i <= 84; ++i) {
    x[i] = (float)i;
    y[i] = 5.0f + 8.0f * sinf((float)i * 0.15f) - (float)(i % 5);
  }
  color("red");
  curve(x, y, 85);
  color("fore");
  end_axis_system();
  velfin();
}

static void own_labels(void) {
  begin("da4l", "own_labels", 0);
  pagera();
  hwfont();
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int i = 0; i < 12; ++i) labtxt(months[i], i + 1, "x");
  labels("myla", "x");
  labpos("cent", "x");
  ticks(1, "x");
  name("Month", "x");
  name("Rain (mm)", "y");
  titlin("Own label texts between the ticks", 2);
  graf(0.0f, 12.0f, 0.0f, 1.0f, 0.0f, 120.0f, 0.0f, 20.0f);
  title();
  float x[12], y[12];
  static const float rain[12] = {80, 65, 70, 52, 60, 75, 90, 95, 70, 85, 100, 92};
  for (int i = 0; i < 12; ++i) x[i] = (float)i + 0.5f, y[i] = rain[i];
  polcrv("bars");
  color("cyan");
  curve(x, y, 12);
  color("fore");
  end_axis_system();
  velfin();
}

static void (*const pages[])(void) = {border_and_lines, clipped_lines,    filled_rectangles,
                                      portrait_page,    landscape_monochrome, line_styles,
                                      colour_tables,    shading_patterns,     plot_symbols,
                                      date_axis,        own_labels};

static void run_example(const struct CatalogueEntry* e) {
  char path[600];
  snprintf(path, sizeof path, "%s/%s.%s", folder, e->name, device->extension);
  remove(path);
  gallery_page(path);
  const int postscript = strcmp(device->extension, "psc") == 0;
  metafl(postscript ? "pscl" : device->keyword);
  setpag("da4l");
  setfil(path);
  e->run();
}

int main(int argc, char** argv) {
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "-v") == 0) {
      verbose = 1;
    } else if (argv[i][0] == '-') {
      fprintf(stderr, "usage: gallery [-v] [FOLDER]\n");
      return 2;
    } else {
      snprintf(folder, sizeof folder, "%s", argv[i]);
    }
  }
  struct stat st;
  if (stat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) {
    fprintf(stderr, "gallery: no folder %s to write the pages into (create it first)\n", folder);
    return 1;
  }
  for (size_t d = 0; d < sizeof devices / sizeof devices[0]; ++d) {
    if (!devices[d].enabled) continue;
    device = &devices[d];
    for (size_t p = 0; p < sizeof pages / sizeof pages[0]; ++p) pages[p]();
    for (int e = 0; e < example_count; ++e) run_example(&example_catalogue[e]);
    for (int e = 0; e < extra_page_count; ++e) run_example(&extra_pages[e]);
  }
  /* Pages that show PostScript only: every glyph of the fonts, texts. */
  text_gallery(folder);
  shield_gallery(folder);
  finish_page();
  printf("gallery: %d pages, %d files written into %s, %d warnings, %d failures, %.2f s\n", page_count,
         files, folder, warnings, failures, seconds_since(&start));
  return failures ? 1 : 0;
}
