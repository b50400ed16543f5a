// Stages of the 3-D subsystem in the pen pipeline: the plane projection
// and the hidden-line horizon. Surfaces start them while they draw and
// end them afterwards.
#pragma once

namespace veltra {

// The projection of a plot point onto the current 3-D plane.
void plane_project(float* x, float* y);
// Draws the visible pieces of a segment starting at the device pen, by
// the horizon of the lines drawn so far, and leaves the pen at (x2, y2).
void horizon_segment(float x1, float y1, float x2, float y2);

void start_plane_projection();
void end_plane_projection();
void start_hidden_lines();
void end_hidden_lines();

}  // namespace veltra
