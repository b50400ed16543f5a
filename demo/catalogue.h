/* The catalogue of the demonstration program's examples and devices,
 * shared by the example browser, the batch gallery and the tests. */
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

struct DemoDevice {
  /* The browser's list text: the metafl keyword in its first four
   * characters (blank-padded), blanks, a description in parentheses. */
  const char* entry;
  /* What the batch gallery appends to an example's name for this
   * device's file; NULL for the screen devices. */
  const char* file_ending;
};

/* The 15 devices in the order of the browser's list. */
extern const struct DemoDevice demo_devices[];
extern const int demo_device_count;

/* The metafl keyword of a device list entry: its first four characters,
 * trailing blank included ("CGM "). */
void device_keyword(const char* entry, char keyword[5]);

/* Chooses the device and the landscape A4 page, then runs example n
 * (1-based); any other n only chooses the device and the page. */
void run_example(const char* keyword, int n);

/* Whether an example may open a dialog of its own (example 25 asks for
 * its colour table). Off unless the example browser turns it on: the
 * batch gallery, the tests and other programs that run the examples get
 * the choice the dialog would preselect. */
void demo_allow_dialogs(int allowed);
int demo_dialogs_allowed(void);

#ifdef __cplusplus
}
#endif

#endif
