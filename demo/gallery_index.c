/* index.html of the batch gallery: a card per example with its PNG page
 * as thumbnail (scaled by the browser) and a link to its file on every
 * device, then cards of the further pages, grouped by name. Only files
 * that were written get a link; the others are marked missing. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "demo/catalogue.h"
#include "demo/gallery.h"

/* Turns the list of page files into one HTML document of cards. write_gallery_index writes the
   head and the counts, then a card per catalogue entry through put_example, then put_further_pages
   makes cards for the names left over. Both look files up by base name and hand each one to
   put_link, which chooses between a link and the mark. Links hold base names only, so they work
   relative to the folder index.html lies in. The arrays are only read, and nothing is kept between
   calls. */
static const char style[] =
    "body{font-family:sans-serif;margin:1.5em;background:#f2f2f2;color:#222}\n"
    ".grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(280px,1fr));gap:14px}\n"
    "figure{margin:0;background:#fff;border:1px solid #bbb;padding:8px}\n"
    "figure img{width:100%;aspect-ratio:853/603;object-fit:contain;background:#000;display:block}\n"
    "figcaption b{display:block;margin:6px 0 4px}\n"
    "figcaption a,figcaption span{font-size:12px;margin-right:7px;white-space:nowrap}\n"
    ".missing{color:#b00}\n";

/* Goes byte by byte, so multi-byte UTF-8 characters pass through unchanged. The single quote is
   not replaced, so attribute values written with this must stand in double quotes. */
static void put_escaped(FILE* out, const char* text) {
  for (; *text; ++text) {
    switch (*text) {
      case '&': fputs("&amp;", out); break;
      case '<': fputs("&lt;", out); break;
      case '>': fputs("&gt;", out); break;
      case '"': fputs("&quot;", out); break;
      default: fputc(*text, out);
    }
  }
}

static const char* base_name(const char* path) {
  const char* slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

/* The length of a file name's page name: up to its first dot. */
static size_t stem_length(const char* file) { return strcspn(file, "."); }

/* Compares the length first, so a name that merely starts with the stem does not match: with n =
   7, "symbols.png" belongs to "symbols" but "symbols_2.png" does not. The stem need not end at n. */
static int same_stem(const char* file, const char* stem, size_t n) {
  return stem_length(file) == n && strncmp(file, stem, n) == 0;
}

/* Linear search by base name in which the first match wins. NULL means the page was never
   recorded, and callers treat that like a file not written. */
static const struct GalleryFile* find_file(const struct GalleryFile* files, int count,
                                           const char* name) {
  for (int i = 0; i < count; ++i)
    if (strcmp(base_name(files[i].path), name) == 0) return &files[i];
  return NULL;
}

/* The stem comes with its length because it may point into a full file name, ending included.
   Without a written PNG nothing is put out and the card has only its caption. */
static void put_thumbnail(FILE* out, const struct GalleryFile* files, int count, const char* stem,
                          size_t n) {
  char png[300];
  snprintf(png, sizeof png, "%.*s.png", (int)n, stem);
  const struct GalleryFile* f = find_file(files, count, png);
  if (f && f->written) {
    fputs("<a href=\"", out);
    put_escaped(out, png);
    fputs("\"><img src=\"", out);
    put_escaped(out, png);
    fprintf(out, "\" alt=\"%.*s\"></a>\n", (int)n, stem);
  }
}

/* One link: its text, its title, and the file, or a "missing" mark. */
static void put_link(FILE* out, const struct GalleryFile* f, const char* text, const char* title) {
  if (f && f->written) {
    fputs("<a href=\"", out);
    put_escaped(out, base_name(f->path));
    fputs("\" title=\"", out);
    put_escaped(out, title);
    fputs("\">", out);
  } else {
    fputs("<span class=\"missing\" title=\"not written\">", out);
  }
  put_escaped(out, text);
  /* Repeats the condition from above so that the closing tag matches the opening one. */
  fputs(f && f->written ? "</a>\n" : "</span>\n", out);
}

static void put_example(FILE* out, int n, const struct GalleryDevice* devices, int device_count,
                        const struct GalleryFile* files, int count) {
  const struct CatalogueEntry* e = &example_catalogue[n - 1];
  fprintf(out, "<figure id=\"%s\">\n", e->name);
  put_thumbnail(out, files, count, e->name, strlen(e->name));
  fprintf(out, "<figcaption><b>%d. ", n);
  put_escaped(out, e->title);
  fprintf(out, "</b>\n");
  for (int d = 0; d < device_count; ++d) {
    char name[300], text[8], title[80];
    snprintf(name, sizeof name, "%s.%s", e->name, devices[d].file_ending);
    /* Keywords are padded with blanks, which are cut off here: "SVG " is shown as "SVG". */
    snprintf(text, sizeof text, "%.4s", devices[d].keyword);
    text[strcspn(text, " ")] = '\0';
    /* A description may run on past its closing parenthesis, so it is cut there: "SVG File)" gives
       8 characters, "SVG File". */
    snprintf(title, sizeof title, "%.*s", (int)strcspn(devices[d].description, ")"),
             devices[d].description);
    put_link(out, find_file(files, count, name), text, title);
  }
  fputs("</figcaption></figure>\n", out);
}

/* A card per page name that no example has, in the order of the files. */
static void put_further_pages(FILE* out, const struct GalleryFile* files, int count) {
  for (int i = 0; i < count; ++i) {
    const char* file = base_name(files[i].path);
    const size_t n = stem_length(file);
    int seen = 0;
    for (int e = 0; e < example_count && !seen; ++e)
      seen = strlen(example_catalogue[e].name) == n && strncmp(example_catalogue[e].name, file, n) == 0;
    /* An earlier file with the same stem has already made the card for this one. */
    for (int j = 0; j < i && !seen; ++j) seen = same_stem(base_name(files[j].path), file, n);
    if (seen) continue;
    fprintf(out, "<figure id=\"%.*s\">\n", (int)n, file);
    put_thumbnail(out, files, count, file, n);
    fprintf(out, "<figcaption><b>%.*s</b>\n", (int)n, file);
    /* Starting at i is enough, since the check above found no earlier file with this stem. */
    for (int j = i; j < count; ++j) {
      const char* other = base_name(files[j].path);
      /* The link text is what follows stem and dot: for "symbols.png" n is 7, and the text is
         "png". */
      if (same_stem(other, file, n)) put_link(out, &files[j], other + n + 1, other);
    }
    fputs("</figcaption></figure>\n", out);
  }
}

int write_gallery_index(const char* folder, const struct GalleryDevice* devices, int device_count,
                        const struct GalleryFile* files, int file_count) {
  char path[600];
  snprintf(path, sizeof path, "%s/index.html", folder);
  FILE* out = fopen(path, "w");
  if (!out) return -1;
  int written = 0;
  /* Each flag is 0 or 1, so the sum is the number of files written. */
  for (int i = 0; i < file_count; ++i) written += files[i].written;
  fprintf(out, "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<title>VELTRA Examples</title>\n<style>\n%s</style>\n</head>\n<body>\n"
               "<h1>VELTRA Examples</h1>\n"
               "<p>The %d examples of the demonstration program on %d file devices, and further "
               "sample pages: %d files written of %d. A picture is the page's PNG file; the "
               "links below it open the page's file on each device.</p>\n",
          style, example_count, device_count, written, file_count);
  fputs("<h2>Examples</h2>\n<div class=\"grid\">\n", out);
  for (int n = 1; n <= example_count; ++n) put_example(out, n, devices, device_count, files, file_count);
  fputs("</div>\n<h2>Further pages</h2>\n<div class=\"grid\">\n", out);
  put_further_pages(out, files, file_count);
  fputs("</div>\n</body>\n</html>\n", out);
  /* Has to be read before fclose, after which the stream may not be used. */
  const int failed = ferror(out);
  /* fclose stands first so that the stream is closed in either case. It also flushes the buffer,
     so a full disk may show only here. */
  if (fclose(out) != 0 || failed) {
    remove(path);
    return -1;
  }
  return 0;
}
