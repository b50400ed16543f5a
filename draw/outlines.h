// Outlines drawn through the pen: arcs and sectors of circles and
// ellipses, and rectangle frames.
#pragma once

namespace veltra {

constexpr int kMaxArcSegments = 1000;

// Points of an arc about the origin, angles in radians counter-clockwise
// from the x axis (a2 > a1), y of the page downwards; one segment per 10
// plot units of arc, 5 to kMaxArcSegments. Writes at most
// kMaxArcSegments + 1 points and returns their count, 0 for an arc too
// short to draw.
int ellipse_arc_points(float rx, float ry, float a1, float a2, float* x, float* y);

// Draws the arc of the ellipse about (cx, cy) from a1 to a2 degrees,
// turned by rot degrees, as outline (area outline flag) and filled with
// the current shading pattern; sector closes it through the centre. With
// keep_style 0 the outline is drawn solid.
void draw_ellipse_arc(float cx, float cy, float rx, float ry, float a1, float a2, float rot,
                      int keep_style, int sector);

// n frames of the rectangle with upper left corner (nx, ny), the first on
// its border, the others outwards (n > 0) or inwards (n < 0), turned by
// angle degrees counter-clockwise about that corner. Returns |n|.
int draw_frame_rect(int nx, int ny, int width, int height, int n, float angle);

}  // namespace veltra
