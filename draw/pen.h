// The pen pipeline from plot coordinates to the device.
#pragma once

#include "draw/device.h"
#include "draw/draw_state.h"
#include "draw/pen_stages.h"

namespace veltra {

void plot_move(float x, float y);
void plot_draw(float x, float y);
// plot_draw for each of n points in turn.
void plot_draw_many(const float* x, const float* y, int n);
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
