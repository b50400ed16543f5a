// The 3-D axis box: its state, the viewing transform from box to plot
// coordinates, and drawing in the box with clipping at its faces. Used
// by the surfaces, the z-buffer and the lighting.
#pragma once

#include "kernel/context.h"

namespace veltra {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

struct BoxState {
  float length[3] = {2.0f, 2.0f, 2.0f};  // axis3d: box size along X, Y, Z
  // view3d: 0 default, 1 box coordinates, 2 user coordinates, 3 angles.
  int view_mode = 0;
  float view[3] = {0, 0, 0};
  Vec3 eye;            // the resolved viewpoint in box coordinates
  float matrix[4][4] = {};
  float cx = 0, cy = 0, w = 1;  // screen centre and scale of the box axis system
  // Per axis as given to graf3d (exponents on logarithmic axes), and as
  // sorted user values for the out-of-scaling test.
  float start[3] = {0, 0, 0}, end[3] = {1, 1, 1}, first[3] = {0, 0, 0}, step[3] = {1, 1, 1};
  float user_min[3] = {0, 0, 0}, user_max[3] = {1, 1, 1};
  int log[3] = {0, 0, 0};
  float scale[3] = {2, 2, 2};  // box units per user unit (exponent on a logarithmic axis)
  // grfini: the plane P1 + u (P2 - P1) + v (P3 - P2) over the axis rectangle.
  bool plane = false;
  Vec3 p1, edge_u, edge_v;
  int plane_x0 = 0, plane_y0 = 0, plane_lx = 2, plane_ly = 2;
  // The 2-D scaling of the box axis system, put back by grffin.
  float saved_scaling[2][6] = {};
  // draw_box_segment's previous box point and whether the pen is down there.
  Vec3 previous;
  bool pen_down = false;
};

extern const ContextSlot<BoxState> box_state_slot;
inline BoxState& box_state() { return box_state_slot.get(); }

// Whether a 3-D axis system (graf3d) is current.
bool box_axes_active();

// User coordinates of the box axis system to box coordinates.
Vec3 user_to_box(float x, float y, float z);
// Rows of the viewing matrix applied to a box point.
inline float view_row(const BoxState& b, int row, const Vec3& p) {
  const float* m = b.matrix[row];
  return m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3];
}
inline float view_row(int row, const Vec3& p) { return view_row(box_state(), row, p); }
// Plot coordinates (without the origin offset) of a box point; NaN for a
// point at or behind the eye, so that the pen drops it.
void box_to_plot(const Vec3& p, float* px, float* py);
// Plot coordinates and depth (row 2 over row 3, smaller is nearer).
void box_to_plot_depth(const Vec3& p, float* px, float* py, float* depth);
// Per axis 1 below, 2 inside, 3 above the box; inside is (2, 2, 2).
void box_region(const Vec3& p, int code[3]);
bool inside_box(const Vec3& p);

// Cohen-Sutherland in three dimensions: cuts the segment a-b to the box
// (X faces first, then Y, then Z) and tells which ends moved; false when
// nothing of it lies inside.
bool clip_to_box(Vec3* a, Vec3* b, bool* moved_a, bool* moved_b);

// The box pen: a move to a box point, and a line from the previous box
// point clipped at the box faces.
void box_move(const Vec3& p);
void draw_box_segment(const Vec3& p);

// Viewpoint conversion of the angle form: theta, phi in degrees, radius.
Vec3 angles_to_box(float theta, float phi, float r);

// Defaults of the box group; reset("VIEW") restores the default viewpoint.
void box_defaults();
void restore_viewpoint();

}  // namespace veltra
