// Internal services of the 3-D colour plots, reused by the shaded
// contours and the coloured surfaces: the mapping of z values to colour
// indices, coloured rectangles, the colour bar and the exchange of axis
// settings that lets one axis be drawn with another axis's routine.
#pragma once

#include "surfaces/colour_state.h"

namespace veltra {

// Stores the colour scaling for z values from zstart to zend (exponents
// on a logarithmic z axis); zstart > zend reverses the colours. An empty
// range maps every valid z to the first usable colour.
void set_z_colour_range(float zstart, float zend);

// The colour index of z under the current scaling and colour table:
// the usable colours first .. last inside the range, the table's below
// and above colours outside it. Always a valid index: z that is not a
// number gets the below colour (colour_rect does not draw it at all).
int z_to_colour(float z);

// Paints the w x h rectangle centred at the user point (x, y) in the
// colour of z. Returns nonzero, drawing nothing, when the point is outside
// the axis scaling (reported when the out-of-axis report is on) or z is
// not a number.
int colour_rect(float x, float y, float z, int w, int h);

// The rectangle size for a grid of nx x ny points over axis lengths lx, ly.
void rectangle_size_for_grid(int nx, int ny, int lx, int ly, int* w, int* h);

// The colour bar: bands of every usable colour stacked upwards from
// (bx, y0) over length plot units, bar_width wide, and the z axis along
// its right edge with scaling za, ze, first label zor, step zstp.
void draw_colour_bar(int bx, int y0, int length, float za, float ze, float zor, float zstp);

// Exchanges every per-axis setting of axes a and b (1 X, 2 Y, 3 Z);
// twice restores them.
void swap_axis_settings(int a, int b);

// Defaults of the colour plot group.
void colour_plot_defaults();

}  // namespace veltra
