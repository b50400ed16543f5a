/* The catalogue of the demonstration program's examples, shared by the
 * example browser, the batch gallery and the tests. */
#ifndef VELTRA_CATALOGUE_H
#define VELTRA_CATALOGUE_H

#ifdef __cplusplus
extern "C" {
#endif

struct CatalogueEntry {
  const char* title; /* the text of the browser's example list */
  const char* name;  /* the routine's name, also the gallery's file name */
  void (*run)(void);
};

/* The 25 examples in the order of the browser's list: entry n - 1 is
 * example n. */
extern const struct CatalogueEntry example_catalogue[];
extern const int example_count;

/* Further gallery pages, each a whole plot run of its own like an
 * example, shown in the gallery but not in the browser's list. */
extern const struct CatalogueEntry extra_pages[];
extern const int extra_page_count;

#ifdef __cplusplus
}
#endif

#endif
