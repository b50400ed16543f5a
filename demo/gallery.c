/* The batch gallery: every example on every file device into a folder,
 * then the further sample pages (lines, colour tables, patterns, symbols,
 * axes, the extra pages of the catalogue, the PostScript text and shield
 * pages), and index.html over them all.
 *
 * The plot runs' own output (warnings and end-of-run protocols) is kept
 * out of the way: a page gets one line when it had warnings or its file
 * was not written (with verbose every page gets one), every example gets
 * a progress line, and the last line sums up pages, files, warnings,
 * failures and time. */
#include "demo/gallery.h"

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

/* The browser's file devices and SVG; filled from the catalogue. */
static struct GalleryDevice devices[24];
static int device_count = 0;

static void collect_devices(void) {
  device_count = 0;
  for (int d = 0; d < demo_device_count; ++d) {
    const struct DemoDevice* row = &demo_devices[d];
    if (!row->file_ending) continue;
    struct GalleryDevice* g = &devices[device_count++];
    device_keyword(row->entry, g->keyword);
    g->file_ending = row->file_ending;
    const char* open = strchr(row->entry, '(');
    g->description = open ? open + 1 : row->entry; /* up to the closing parenthesis */
  }
  struct GalleryDevice* svg = &devices[device_count++];
  memcpy(svg->keyword, "SVG ", 5);
  svg->file_ending = "svg";
  svg->description = "SVG File)";
}

static char folder[512] = "gallery";

/* ---- the account of the pages ---------------------------------------- */

static int verbose = 0;
static int saved_stdout = -1;     /* the real standard output while a page runs */
static int saved_stderr = -1;     /* and the real standard error */
static FILE* captured = NULL;     /* what the page's plot run printed */
static char page_path[600] = "";  /* the file the page writes */
static int page_count = 0, files = 0, warnings = 0, failures = 0;
static struct GalleryFile* pages_done = NULL; /* every page's file, for the index */
static int pages_remembered = 0, pages_capacity = 0;

static void remember_page(const char* path, int written) {
  if (pages_remembered >= pages_capacity) {
    const int capacity = pages_capacity ? 2 * pages_capacity : 1024;
    struct GalleryFile* grown = realloc(pages_done, (size_t)capacity * sizeof *grown);
    if (!grown) return; /* the index then lacks the page; its file is there */
    pages_done = grown;
    pages_capacity = capacity;
  }
  char* copy = strdup(path);
  if (!copy) return;
  pages_done[pages_remembered].path = copy;
  pages_done[pages_remembered++].written = written;
}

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
  remember_page(page_path, written);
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

static const struct GalleryDevice* device = &devices[0];

/* Starts a page on a fresh file: an earlier rendering is replaced rather
 * than versioned. A monochrome page uses POST on PostScript. */
static void begin(const char* page, const char* name, int monochrome) {
  char path[600];
  snprintf(path, sizeof path, "%s/%s.%s", folder, name, device->file_ending);
  remove(path);
  gallery_page(path);
  const int postscript = strcmp(device->file_ending, "psc") == 0;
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

/* Names the page's file and starts its account: an earlier rendering is
 * replaced rather than versioned. */
static void prepare_file(const char* name) {
  char path[600];
  snprintf(path, sizeof path, "%s/%s.%s", folder, name, device->file_ending);
  remove(path);
  gallery_page(path);
  setfil(path);
}

/* Example n (1-based) on the current device, as the browser runs it. */
static void render_example(int n) {
  prepare_file(example_catalogue[n - 1].name);
  run_example(device->keyword, n);
}

static void render_extra_page(const struct CatalogueEntry* e) {
  prepare_file(e->name);
  metafl(device->keyword);
  setpag("da4l");
  e->run();
}

/* One progress line for a group of pages: the files it wrote of those
 * it was to write, its warnings and time. */
static void report_progress(const char* label, int pages_before, int files_before,
                            int warnings_before, const struct timespec* since) {
  finish_page();
  const int n = page_count - pages_before;
  printf("%s: %d of %d files, %d warnings, %.2f s\n", label, files - files_before, n,
         warnings - warnings_before, seconds_since(since));
  fflush(stdout);
}

static void render_examples(void) {
  for (int n = 1; n <= example_count; ++n) {
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const int p = page_count, f = files, w = warnings;
    for (int d = 0; d < device_count; ++d) {
      device = &devices[d];
      render_example(n);
    }
    char label[200];
    snprintf(label, sizeof label, "example %2d/%d %s (%s)", n, example_count,
             example_catalogue[n - 1].name, example_catalogue[n - 1].title);
    report_progress(label, p, f, w, &start);
  }
}

/* The further pages on every device (the PostScript row of PSCL serves
 * both PostScript devices there), then the PostScript-only pages. */
static void render_further_pages(void) {
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  const int p = page_count, f = files, w = warnings;
  for (int d = 0; d < device_count; ++d) {
    device = &devices[d];
    if (strcmp(device->keyword, "POST") == 0) continue;
    for (size_t k = 0; k < sizeof pages / sizeof pages[0]; ++k) pages[k]();
    for (int e = 0; e < extra_page_count; ++e) render_extra_page(&extra_pages[e]);
  }
  text_gallery(folder);
  shield_gallery(folder);
  report_progress("further pages", p, f, w, &start);
}

int gallery_render(const char* out, int be_verbose) {
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  snprintf(folder, sizeof folder, "%s", out);
  verbose = be_verbose;
  collect_devices();
  /* no example may wait for a dialog here */
  demo_allow_dialogs(0);
  render_examples();
  render_further_pages();
  finish_page();
  setfil("");
  const int indexed = write_gallery_index(folder, devices, device_count, pages_done, pages_remembered) == 0;
  if (!indexed) printf("FAIL %s/index.html: not written\n", folder);
  printf("gallery: %d pages, %d files written into %s, %d warnings, %d failures, %.2f s\n", page_count,
         files, folder, warnings, failures + !indexed, seconds_since(&start));
  const int status = failures || !indexed ? 1 : 0;
  for (int i = 0; i < pages_remembered; ++i) free(pages_done[i].path);
  free(pages_done);
  pages_done = NULL;
  pages_remembered = pages_capacity = page_count = files = warnings = failures = 0;
  return status;
}
