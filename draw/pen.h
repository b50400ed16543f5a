// The pen pipeline from plot coordinates to the device.
#pragma once

#include <cmath>

#include "draw/device.h"
#include "draw/draw_state.h"
#include "draw/pen_stages.h"

namespace veltra {

// The largest plot coordinate, in either direction, that reaches a device:
// 1e7 plot units (1 km) lie far outside any page, and every device scale
// maps them well inside the drivers' 32-bit integer conversions. A point
// beyond it, or one that is not a number, is dropped where it enters the
// pipeline: the line breaks there, the next good point starts a new one,
// and warning 101 "Coordinate not finite or out of range" is given once
// per run.
constexpr float kPlotBound = 1.0e7f;

inline bool plot_point_ok(float x, float y) {
  return std::fabs(x) <= kPlotBound && std::fabs(y) <= kPlotBound;  // false for NaN
}
// Warning 101 for a dropped coordinate, once per run.
void report_bad_coordinate();
// v limited to the plot bound, NaN as 0: for integer plot coordinates
// made from computed values.
inline float bounded_plot_value(float v) {
  return v >= -kPlotBound ? (v <= kPlotBound ? v : kPlotBound) : (v == v ? -kPlotBound : 0.0f);
}

void plot_move(float x, float y);
void plot_draw(float x, float y);
// plot_draw for each of n points in turn.
void plot_draw_many(const float* x, const float* y, int n);
// Points written straight into the pending polyline, for callers that
// convert many points: the room for the next points and where they go;
// 0 where plot_draw must take each point (a dash pattern, a line offset,
// a projection, a dropped point before). The caller writes up to room
// points in plot coordinates with the origin added, each of them passing
// plot_point_ok, and commits them; the line goes on from the last one.
// Points written but not committed change nothing.
int pen_open_run(float** x, float** y);
void pen_commit_run(int m);
void pen_start(float x, float y);
void pen_append(float x, float y);
void pen_flush();
void reset_dash_phase();
// The point test and the clipper of the clipping stage, or of the window
// rectangle when the clipping slot is empty.
int point_outside(float x, float y);
void clip_segment(float x1, float y1, float x2, float y2);

// Line styles without level checks.
void select_line_pattern(const int* lengths, int count);
void select_line_type(int type);  // 0..7

// Colours.
void select_colour_table(int table_number);
void select_colour(int index);  // setclr without the level check

}  // namespace veltra
