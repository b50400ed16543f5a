/* The example and device tables of the demonstration program and the
 * gallery's further pages of the same kind. */
#include "demo/catalogue.h"

#include <string.h>

#include "demo/examples.h"
#include "veltra.h"

/* run_example picks a row by its position, so inserting one in the middle renumbers the examples
   after it. Titles may repeat, as the two Surface Plot rows do, so the second field is what tells
   examples apart. The browser joins the titles in a buffer of 25 * 40 characters, which has to
   grow with the table. */
const struct CatalogueEntry example_catalogue[] = {
    {"Demo of CURVE", "example_curve", example_curve},
    {"Symbols", "example_symbols", example_symbols},
    {"Logarithmic Axes", "example_log_axes", example_log_axes},
    {"Interpolation Methods", "example_interpolation", example_interpolation},
    {"Line Styles", "example_line_styles", example_line_styles},
    {"Legend", "example_legend", example_legend},
    {"Shading Patterns (AREAF)", "example_area_patterns", example_area_patterns},
    {"Vectors", "example_vectors", example_vectors},
    {"Shading Patterns (PIEGRF)", "example_pie_patterns", example_pie_patterns},
    {"Surface Plot", "example_surface", example_surface},
    {"Surface Plot", "example_surface_shaded", example_surface_shaded},
    {"Parametric Function Plot", "example_parametric_surface", example_parametric_surface},
    {"Map Plot", "example_map", example_map},
    {"World Coastlines", "example_world_coastlines", example_world_coastlines},
    {"Elliptical Proj.", "example_elliptical_projections", example_elliptical_projections},
    {"Azimuthal Proj.", "example_azimuthal_projections", example_azimuthal_projections},
    {"Conical Proj.", "example_conic_projection", example_conic_projection},
    {"Bar Graphs", "example_bar_graphs", example_bar_graphs},
    {"Pie Charts", "example_pie_charts", example_pie_charts},
    {"Contours", "example_contours", example_contours},
    {"Shaded Contours", "example_shaded_contours", example_shaded_contours},
    {"Instruction Alphabet", "example_instruction_alphabet", example_instruction_alphabet},
    {"3-D Colour Plot", "example_colour_plot_3d", example_colour_plot_3d},
    {"Shaded World", "example_shaded_world", example_shaded_world},
    {"Colour Tables", "example_colour_tables", example_colour_tables},
};
/* Computed here because the header declares the array without a size, so sizeof would not work on
   it in other files. */
const int example_count = sizeof example_catalogue / sizeof example_catalogue[0];

/* Each group of pages keeps its own block. */
const struct CatalogueEntry extra_pages[] = {
    /* surfaces: shaded surface with lights */
    {"Lit Surface", "example_lit_surface", example_lit_surface},
    /* surfaces: triangulated scattered data */
    {"Triangulation", "example_triangulation", example_triangulation},
    /* maps: contours on a map */
    {"Contours on a Map", "example_map_contours", example_map_contours},
    {0, 0, 0},
};
/* The closing row of zeros is not a page, so it is taken off: four rows give a count of 3. */
const int extra_page_count = sizeof extra_pages / sizeof extra_pages[0] - 1;

/* The file endings keep the two PostScript devices apart: PSCL, the
 * colour one, writes NAME.psc, POST writes NAME.post.psc. */
const struct DemoDevice demo_devices[] = {
    {"CONS   (X Window Screen)", 0},
    {"XWIN   (Small Window)", 0},
    {"GKSL   (GKSVEL Metafile)", "met"},
    {"CGM    (CGM Metafile)", "cgm"},
    {"HPGL   (HPGL Plotfile)", "hpg"},
    {"POST   (PostScript File)", "post.psc"},
    {"PSCL   (Coloured PostScript File)", "psc"},
    {"PDF    (PDF File)", "pdf"},
    {"KYOC   (Prescribe File)", "kyo"},
    {"WMF    (Windows Metafile)", "wmf"},
    {"JAVA   (Java Applet File)", "java"},
    {"TIFF   (TIFF File)", "tif"},
    {"PNG    (PNG File)", "png"},
    {"PPM    (PPM File)", "ppm"},
    {"IMAG   (Image File)", "img"},
};
/* The browser's device buffer is sized for 15 entries of 40 characters, so a new row needs more
   room there too. */
const int demo_device_count = sizeof demo_devices / sizeof demo_devices[0];

/* keyword must have room for five characters, four from the entry and the terminator. */
void device_keyword(const char* entry, char keyword[5]) {
  /* Stops at the end of an entry shorter than four characters, so the copy does not read past it;
     an empty entry gives an empty keyword. */
  const size_t n = strnlen(entry, 4);
  memcpy(keyword, entry, n);
  keyword[n] = '\0';
}

/* n = 1 runs row 0 and n = 25 runs row 24, while 0 or 26 runs nothing. */
void run_example(const char* keyword, int n) {
  /* Device and page are chosen before the example is called, so they are in place when its plot
     run begins. */
  metafl(keyword);
  setpag("da4l");
  if (n >= 1 && n <= example_count) example_catalogue[n - 1].run();
}

/* Private to this file and 0 at program start; demo_main sets it to 1 before it builds its dialog. */
static int dialogs_allowed = 0;

/* Stores 0 or 1 whatever nonzero value comes in, so 5 is read back as 1. */
void demo_allow_dialogs(int allowed) { dialogs_allowed = allowed != 0; }
int demo_dialogs_allowed(void) { return dialogs_allowed; }
