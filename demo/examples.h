/* The example plots of the demonstration program. Each routine performs
 * one complete plot run on the device and page chosen before. */
#ifndef VELTRA_EXAMPLES_H
#define VELTRA_EXAMPLES_H

#ifdef __cplusplus
extern "C" {
#endif

void example_curve(void);
void example_symbols(void);
void example_log_axes(void);
void example_interpolation(void);
void example_line_styles(void);
void example_legend(void);
void example_area_patterns(void);
void example_vectors(void);
void example_pie_patterns(void);
void example_bar_graphs(void);
void example_pie_charts(void);
void example_contours(void);
void example_colour_plot_3d(void);
void example_shaded_contours(void);
void example_surface(void);
void example_surface_shaded(void);
void example_parametric_surface(void);
void example_map(void);
void example_world_coastlines(void);
void example_elliptical_projections(void);
void example_azimuthal_projections(void);
void example_conic_projection(void);
void example_instruction_alphabet(void);
void example_shaded_world(void);
void example_colour_tables(void);

/* Further gallery pages (see demo/catalogue.c), one block per group. */
/* surfaces */
void example_lit_surface(void);
/* triangulation */
void example_triangulation(void);
/* maps */
void example_map_contours(void);

/* The gallery's account of its pages: each page announces its file
 * before velini; the plot run's output (warnings, protocol) is kept
 * apart and summed up in at most one line per page. */
void gallery_page(const char* path);

/* PostScript pages of the text subsystem, written into a folder. */
void text_gallery(const char* folder);
/* A PostScript page of shielded regions, arrows and the emblem. */
void shield_gallery(const char* folder);

#ifdef __cplusplus
}
#endif

#endif
