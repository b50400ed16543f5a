// Internal services of the 2-D axis systems, reused by curves, legends,
// bars, pies, the 3-D colour and box axis systems and map axis systems.
#pragma once

#include "charts/bar_state.h"
#include "charts/chart_state.h"
#include "charts/curve_state.h"
#include "charts/vector_state.h"

namespace veltra {

// Axis letters "X", "Y", "Z" in the first three characters of a text.
void axes_named(const char* axes, bool* x, bool* y, bool* z);

int check_axis_scaling(float start, float end, float first, float step, int length, int dx,
                       int dy);
void set_axis_scaling(float xa, float xe, float xor_, float xstep, float ya, float ye, float yor,
                      float ystep);
void set_axis_window();
// graf after its level check: scales, centres and draws a 2-D axis system
// and enters level 2; nonzero, at level 1, when a scaling is refused.
int define_axis_system(float xa, float xe, float xor_, float xstep, float ya, float ye, float yor,
                       float ystep);
void center_axis_system();
void select_axis_parts(int side, int restore);
void draw_axis(float start, float end, float first, float step, int length, const char* name,
               int side, int x, int y, int log, int axis);
void draw_axis_ticks(float start, float end, float first, float step, int length, int minor,
                     int major, int n, int x, int y, int log, int tickpos, int axis);
// The name of an axis beside its labels (block: their height or width).
void draw_axis_name(const char* name, int length, int side, int x, int y, int block, int axis);
int max_label_width(float end, float first, float step, int axis);
void label_index_range(int n, int mode, int* first, int* last, int* step);
void clip_to_axis_system(int release);

// User coordinates of the current axis system to plot coordinates.
int user_to_plot_x_internal(float x);
int user_to_plot_y_internal(float y);
void user_to_plot_points(float* x, float* y, int n);  // in place, unrounded
void user_to_plot_points(const float* x, const float* y, float* px, float* py, int n);
// 0, or 1 after warning 27 when the axis (0 X, 1 Y, 2 Z) is logarithmic
// and a value is not positive: the check of the routines that take user
// coordinates of the current axis system.
int check_log_positive(const float* values, int n, int axis);
// Both axes linear and no axis transform: what user_to_plot_linear serves.
bool axes_linear();
// user_to_plot_points on linear axes with (ox, oy) added to each point; true
// when a user point lies outside the axis scaling. One pass for the
// polylines of curves; px, py must not overlap x, y.
bool user_to_plot_linear(const float* x, const float* y, float* px, float* py, int n, float ox,
                         float oy);
void user_move(float x, float y);
void user_draw(float x, float y);

// Text of label number k (0 = first) of an axis (0 X, 1 Y, 2 Z).
void format_axis_label(float value, int k, int log, int axis, char* buffer, int size);

// Defaults of the axis, label, curve and legend groups.
// The page's axis lengths and position (page_axis_defaults), at the
// start of a run.
void compute_page_axis_defaults();
void axis_defaults();
void label_defaults();
void curve_defaults();
void legend_defaults();
// Restarts curve and legend counting for the next axis system.
void reset_curve_counters();

}  // namespace veltra
