/* The batch gallery: every example on every file device, the further
 * sample pages, and an index page of them all. */
#ifndef VELTRA_GALLERY_H
#define VELTRA_GALLERY_H

#ifdef __cplusplus
extern "C" {
#endif

/* A file device of the gallery: the browser's file devices, then SVG,
 * which the library has beyond the browser's list. */
struct GalleryDevice {
  char keyword[5];         /* for metafl, blank-padded like the list's */
  const char* file_ending; /* NAME.<file_ending> */
  const char* description; /* "PDF File" */
};

/* One file a page was to write, and whether it was written. */
struct GalleryFile {
  char* path;
  int written;
};

/* Renders the gallery into an existing folder and writes its index.html.
 * Prints a line per example, a line per page with warnings or not
 * written (every page with verbose), and a summary. Returns the exit
 * status: 0, or 1 when any file or the index was not written. */
int gallery_render(const char* folder, int verbose);

/* Writes FOLDER/index.html: every example with its PNG page as
 * thumbnail and a link to its file on every device, then the further
 * pages. Returns 0, or -1 when the index could not be written. */
int write_gallery_index(const char* folder, const struct GalleryDevice* devices, int device_count,
                        const struct GalleryFile* files, int file_count);

#ifdef __cplusplus
}
#endif

#endif
