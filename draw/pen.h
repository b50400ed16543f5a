// The pen pipeline from plot coordinates to the device.
#pragma once

#include "draw/draw_state.h"

namespace veltra {

void plot_move(float x, float y);
void plot_draw(float x, float y);
// plot_draw for each of n points in turn.
void plot_draw_many(const float* x, const float* y, int n);
void pen_start(float x, float y);
void pen_append(float x, float y);
void pen_flush();
void reset_dash_phase();
int point_outside(float x, float y);
void clip_segment(float x1, float y1, float x2, float y2);

// Device primitives.
void device_vector(float x, float y, int opcode);
// A MOVE to the first point and DRAWs to the others, as device_vector
// would send them one by one.
void device_polyline(const float* x, const float* y, int n);
void device_set_colour(int index);
void device_fill_rect(int x1, int y1, int x2, int y2, int index);
void device_fill_polygon(const float* x, const float* y, int n);

// Device scale and coordinate mapping of the active device.
enum class Mapping { DownRounded, UpRounded, UpExact, TurnedRounded, TurnedExact, HpglTurned };
float compute_device_scale(int code);
Mapping mapping_for(int code);
void to_device(float x, float y, float* dx, float* dy);
// Applet area and raster bitmap size of the current page.
int applet_width();
int applet_height();

// Seams where later subsystems take over segments (inactive by default).
void horizon_segment(float x1, float y1, float x2, float y2);  // hidden lines
void shield_segment(float x1, float y1, float x2, float y2);   // shielding
void plane_project(float* x, float* y);                         // 3-D plane

// Line styles without level checks.
void select_line_pattern(const int* lengths, int count);
void select_line_type(int type);  // 0..7

// Colours.
void select_colour_table(int table_number);
void select_colour(int index);  // setclr without the level check

}  // namespace veltra
