// The 3-D axis system: a box seen from a viewpoint in central
// perspective (graf3d, axis3d, view3d), 3-D curves clipped at the box
// faces (curv3d), and 2-D drawing mapped onto a plane of the box
// (grfini, grffin).
#include "surfaces/box3d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "charts/axes.h"
#include "draw/pen.h"
#include "draw/symbols.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "surfaces/colour_plots.h"
#include "surfaces/contours.h"
#include "surfaces/hidden.h"
#include "surfaces/lighting.h"
#include "text/text_state.h"
#include "veltra.h"

namespace veltra {

// Holds the state behind 3-D plots and turns user values into page positions in two steps:
// user_to_box scales them, or their logarithms, to a box centred on the origin, and box_to_plot
// projects that onto the page through a 4x4 matrix. graf3d must run first, since it fills in the
// scales, the eye, the matrix and the page centre that the other steps read from BoxState. curv3d
// then sends its points through box_move and draw_box_segment, which clip in box coordinates
// before projecting. The box axes and the grfini/grffin pair share one plane mechanism that lays
// flat drawing on a parallelogram in the box.
const ContextSlot<BoxState> box_state_slot;

namespace {

constexpr float kDegree = 0.017453292f;
constexpr float kTanViewAngle = 0.25f;  // tan of the half opening angle
constexpr float kTwist = 0.0f;
constexpr float kNear = 1.0f;
constexpr float kFar = -1.0f;  // negative: no far limit

// Axes are numbered 0 x, 1 y, 2 z. The second overload returns a reference, which lets clip_to_box
// overwrite a single coordinate in place.
float component(const Vec3& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }
float& component(Vec3& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }

bool finite(const Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The rows of the viewing matrix for the eye e looking at the box centre.
void make_view_matrix(const Vec3& e) {
  float(&m)[4][4] = box_state().matrix;
  const float t = std::cos(kTwist), s = std::sin(kTwist);
  const float r = std::sqrt(e.x * e.x + e.y * e.y);
  // The general branch divides by r, the eye's horizontal distance from the z axis, so an eye on
  // that axis needs rows of its own.
  if (r < 0.000001f) {
    // Straight down; from below the picture is seen from underneath, so
    // depth and the screen's y direction turn round.
    const float up = e.z >= 0 ? 1.0f : -1.0f;
    const float rows[3][4] = {{t, -s, 0, -t * e.x + s * e.y},
                              {up * s, up * t, 0, up * (-s * e.x - t * e.y)},
                              {0, 0, -up, up * e.z}};
    for (int i = 0; i < 3; ++i) std::copy(rows[i], rows[i] + 4, m[i]);
  } else {
    // Row 0 gives the sideways offset, row 1 the upward one and row 2 the distance from the eye
    // along the line of sight. For the eye (0, -5, 0), row 0 becomes (1, 0, 0, 0), so box x runs
    // to the right, and the box centre gets distance 5 from row 2.
    const float d = e.z, R = std::sqrt(r * r + d * d);
    const float ox = e.y / r, mxr = e.x / r, B = d / R, D = mxr * B, Ed = ox * B, rr = r / R;
    const float F = ox * e.x - mxr * e.y, V = -mxr * e.x - ox * e.y, G = -rr * e.z - B * V;
    const float rows[3][4] = {{-t * ox + s * D, t * mxr + s * Ed, -s * rr, t * F - s * G},
                              {-ox * s - t * D, s * mxr - t * Ed, t * rr, s * F + t * G},
                              {-mxr * rr, -ox * rr, -B, B * e.z - rr * V}};
    for (int i = 0; i < 3; ++i) std::copy(rows[i], rows[i] + 4, m[i]);
  }
  const float k = kTanViewAngle;
  // Row 3 is the perspective divisor and must be taken from row 2 before the next lines rescale
  // that row for depth. With no far limit the depth works out as 1 - 1/distance: at distance 4 the
  // divisor is 1 and the depth 0.75.
  for (int j = 0; j < 4; ++j) m[3][j] = k * m[2][j];
  const float scale = kFar < 0 ? k : k / (1 - kNear / kFar);
  for (int j = 0; j < 4; ++j) m[2][j] *= scale;
  m[2][3] -= scale * kNear;
}

bool inside_lengths(const Vec3& p) {
  const float* L = box_state().length;
  return std::fabs(p.x) <= L[0] / 2 && std::fabs(p.y) <= L[1] / 2 && std::fabs(p.z) <= L[2] / 2;
}

// The viewpoint of the next picture in box coordinates: user and angle
// forms are converted once and kept as box coordinates.
void resolve_viewpoint() {
  BoxState& b = box_state();
  // Converting the user form goes through user_to_box, so the scales of the new axes must already
  // be set. Once the mode is 1, later pictures reuse the same box position even if their axis
  // scaling differs.
  if (b.view_mode == 2 || b.view_mode == 3) {
    const Vec3 p = b.view_mode == 2 ? user_to_box(b.view[0], b.view[1], b.view[2])
                                    : angles_to_box(b.view[0], b.view[1], b.view[2]);
    b.view[0] = p.x, b.view[1] = p.y, b.view[2] = p.z;
    b.view_mode = 1;
  }
  const float* L = b.length;
  // The default eye, right of, in front of and above the box. It also stands when the requested
  // point is not finite or lies in the box or on a face.
  b.eye = {2.0f * L[0], -2.5f * L[1], 2.0f * L[2]};
  if (b.view_mode != 1) return;
  const Vec3 p{b.view[0], b.view[1], b.view[2]};
  if (!finite(p) || inside_lengths(p)) {
    warning(33);
    return;
  }
  b.eye = p;
}

// Where each axis goes for the viewpoint's region: the three corners of
// the plane (lower left, lower right, upper right of the axis
// rectangle), whether the axis runs backwards, and the label skip mode.
struct AxisPlacement {
  short corners;
  char reverse, skip;
};
// Indexed by viewpoint region, then by axis X, Y, Z. In a box of lengths 2, 2, 2 the default eye
// (4, -5, 4) has codes 3, 1, 3, hence region 18 + 0 + 2 = 20. Its X entry 123 puts the axis on the
// floor, running from corner 1 to corner 2, with corner 3 closing the plane.
constexpr AxisPlacement kPlacement[27][3] = {
    {{432, 0, 1}, {321, 1, 0}, {437, 0, 1}}, {{126, 0, 1}, {415, 1, 0}, {437, 0, 1}},
    {{123, 0, 1}, {412, 1, 0}, {437, 0, 1}}, {{432, 0, 1}, {321, 1, 0}, {415, 0, 1}},
    {{123, 0, 1}, {415, 1, 0}, {415, 0, 1}}, {{123, 0, 1}, {412, 1, 0}, {415, 0, 1}},
    {{214, 1, 0}, {321, 1, 1}, {326, 0, 1}}, {{348, 1, 0}, {415, 1, 1}, {326, 0, 1}},
    {{341, 1, 0}, {412, 1, 1}, {326, 0, 1}}, {{432, 0, 0}, {143, 0, 1}, {126, 0, 1}},
    {{126, 0, 0}, {234, 0, 1}, {126, 0, 1}}, {{123, 0, 0}, {234, 0, 1}, {126, 0, 1}},
    {{432, 0, 0}, {143, 0, 1}, {126, 0, 1}}, {{123, 0, 0}, {234, 0, 1}, {126, 0, 1}},
    {{123, 0, 0}, {234, 0, 1}, {126, 0, 1}}, {{214, 1, 0}, {321, 1, 1}, {348, 0, 1}},
    {{348, 1, 0}, {412, 1, 1}, {348, 0, 1}}, {{341, 1, 0}, {412, 1, 1}, {348, 0, 1}},
    {{432, 0, 0}, {143, 0, 1}, {148, 0, 1}}, {{126, 0, 0}, {237, 0, 1}, {148, 0, 1}},
    {{123, 0, 0}, {234, 0, 1}, {148, 0, 1}}, {{214, 1, 1}, {143, 0, 0}, {237, 0, 1}},
    {{341, 1, 1}, {237, 0, 0}, {237, 0, 1}}, {{341, 1, 1}, {234, 0, 0}, {237, 0, 1}},
    {{214, 1, 1}, {143, 0, 0}, {215, 0, 1}}, {{348, 1, 1}, {237, 0, 0}, {215, 0, 1}},
    {{341, 1, 1}, {234, 0, 0}, {215, 0, 1}},
};

// Cube corner 1..8: 1 (-,-,-), 2 (+,-,-), 3 (+,+,-), 4 (-,+,-), 5..8 the
// same at +z.
Vec3 corner(int n) {
  static constexpr int kSigns[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                       {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  const int* sg = kSigns[std::clamp(n, 1, 8) - 1];
  const float* L = box_state().length;
  return {float(sg[0]) * L[0] / 2, float(sg[1]) * L[1] / 2, float(sg[2]) * L[2] / 2};
}

// Stores the plane as its lower left corner plus two edge vectors, so the fourth corner is
// implied. The flush comes before the plane is changed, so that strokes still pending are not
// drawn on the new plane.
void start_plane(const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  BoxState& b = box_state();
  const AxisState& s = axes_state();
  pen_flush();
  b.p1 = p1;
  b.edge_u = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
  b.edge_v = {p3.x - p2.x, p3.y - p2.y, p3.z - p2.z};
  b.plane_x0 = s.x0, b.plane_y0 = s.y0;
  b.plane_lx = std::max(s.nx, 2), b.plane_ly = std::max(s.ny, 2);
  b.plane = true;
  start_plane_projection();
}

// Flushes while the projection is still in place, so that the last strokes drawn on the plane are
// projected too.
void end_plane() {
  pen_flush();
  end_plane_projection();
  box_state().plane = false;
}

// Axis 0 X, 1 Y, 2 Z drawn on its plane of the box by the 2-D axis
// routine of the x kind (X, Y) or the y kind (Z).
void draw_box_axis(int axis, const AxisPlacement& place, int z_code) {
  BoxState& b = box_state();
  AxisState& s = axes_state();
  const int c = place.corners;
  start_plane(corner(c / 100), corner(c / 10 % 10), corner(c % 10));
  // The 2-D routine reads the settings of its own kind, so those of Y are moved into the X slot
  // and those of Z into the Y slot. The same swap at the end puts them back, and everything
  // changed through the reference must be restored before that.
  if (axis == 1) swap_axis_settings(1, 2);
  if (axis == 2) swap_axis_settings(2, 3);
  const int used = axis == 2 ? 1 : 0;  // the settings slot of the kind drawn
  AxisSettings& a = s.axis[used];
  const int saved_skip = a.skip_mode;
  a.skip_mode = place.skip;
  float start = b.start[axis], end = b.end[axis], first = b.first[axis], step = b.step[axis];
  int reversed_labels = 0;
  if (place.reverse) {
    // Tick labels are walked from the last one backwards. For 0 to 9 with first 0 and step 2, k is
    // 4, so labelling starts at 8 with step -2 and five user labels are reversed. The small addend
    // keeps a quotient such as 4.99999 from losing a tick.
    const float k = std::trunc((end - first) / step + 0.0001f);
    first += k * step;
    step = -step;
    std::swap(start, end);
    reversed_labels = std::clamp(int(k) + 1, 0, std::min(a.user_label_count, AxisSettings::kMaxUserLabels));
    std::reverse(a.user_labels, a.user_labels + reversed_labels);
  }
  const std::string name = a.name;
  if (axis == 2)
    draw_axis(start, end, first, step, s.ny, name.c_str(), 1, s.x0, s.y0, b.log[axis], 2);
  else if (z_code == 1)
    draw_axis(start, end, first, step, s.nx, name.c_str(), 1, s.x0, s.y0 - s.ny + 1, b.log[axis], 1);
  else
    draw_axis(start, end, first, step, s.nx, name.c_str(), 0, s.x0, s.y0, b.log[axis], 1);
  // Reversing the same number of labels again restores their order; with a count of 0 this does
  // nothing.
  std::reverse(a.user_labels, a.user_labels + reversed_labels);
  a.skip_mode = saved_skip;
  if (axis == 1) swap_axis_settings(1, 2);
  if (axis == 2) swap_axis_settings(2, 3);
  end_plane();
}

// Gives 1 below the range, 2 within it or on its limits, 3 above it.
int viewpoint_code(float v, float half) { return v < -half ? 1 : (v > half ? 3 : 2); }

void draw_box_axes() {
  const BoxState& b = box_state();
  const float* L = b.length;
  const int cx = viewpoint_code(b.eye.x, L[0] / 2), cy = viewpoint_code(b.eye.y, L[1] / 2);
  const int cz = viewpoint_code(b.eye.z, L[2]);  // the full height, not half of it
  const int region = (cx - 1) * 9 + (cy - 1) * 3 + (cz - 1);
  for (int axis = 0; axis < 3; ++axis) draw_box_axis(axis, kPlacement[region][axis], cz);
}

// Prints the out-of-scaling line of each point outside the box's user
// ranges; true when one was printed.
bool report_outside_box(const float* x, const float* y, const float* z, int n) {
  const BoxState& b = box_state();
  bool any = false;
  for (int i = 0; i < n; ++i) {
    const float v[3] = {x[i], y[i], z[i]};
    bool outside = false;
    // Written as a negated test so that a NaN value, which fails both comparisons, counts as
    // outside.
    for (int a = 0; a < 3; ++a) outside |= !(v[a] >= b.user_min[a] && v[a] <= b.user_max[a]);
    if (!outside) continue;
    report_out_of_axis(
        c_format("(%12.4e /%12.4e /%12.4e)", double(x[i]), double(y[i]), double(z[i])));
    any = true;
  }
  return any;
}

void draw_curve_symbols(const float* x, const float* y, const float* z, int n) {
  const LineState saved = line_state();
  select_line_type(0);
  // The increment must not be 0, or the loop would never advance; curv3d calls this only when it
  // is not. A negative value gives the same spacing as the positive one.
  const int step = std::abs(curve_state().symbol_increment);
  for (int i = 0; i < n; i += step) {
    const Vec3 p = user_to_box(x[i], y[i], z[i]);
    if (!finite(p) || !inside_box(p)) continue;
    float px, py;
    box_to_plot(p, &px, &py);
    if (std::isfinite(px) && std::isfinite(py))
      draw_symbol(symbol_state().marker, nint(bounded_plot_value(px)), nint(bounded_plot_value(py)));
  }
  line_state() = saved;
}

}  // namespace

bool box_axes_active() { return axes_state().kind == AxisState::kBoxAxes; }

Vec3 user_to_box(float x, float y, float z) {
  const BoxState& b = box_state();
  const float v[3] = {x, y, z};
  float out[3];
  for (int a = 0; a < 3; ++a) {
    // On a logarithmic axis start and end are exponents, so the value's logarithm is scaled. A
    // value of 0 or less becomes NAN, which callers detect with finite. On a linear axis from 0 to
    // 10 with length 2, the value 5 maps to 0 and 10 maps to 1, the upper face.
    const float u = b.log[a] ? (v[a] > 0 ? std::log10(v[a]) : NAN) : v[a];
    out[a] = (u - b.start[a]) * b.scale[a] - b.length[a] / 2;
  }
  return {out[0], out[1], out[2]};
}

void box_to_plot_depth(const Vec3& p, float* px, float* py, float* depth) {
  const BoxState& b = box_state();
  const float a3 = view_row(b, 3, p);
  // A point level with the eye or behind it has no picture, so all three results become NAN. The
  // negated comparison also catches a NaN divisor.
  if (!(a3 > 1.0e-6f)) {
    *px = *py = *depth = NAN;
    return;
  }
  *px = view_row(b, 0, p) * b.w / a3 + b.cx;
  *py = -view_row(b, 1, p) * b.w / a3 + b.cy;
  *depth = view_row(b, 2, p) / a3;
}

void box_to_plot(const Vec3& p, float* px, float* py) {
  float depth;
  box_to_plot_depth(p, px, py, &depth);
}

// A point on a face gets code 2 and so counts as inside. NaN gets 2 as well, so points must be
// checked with finite before they are clipped by these codes.
void box_region(const Vec3& p, int code[3]) {
  for (int a = 0; a < 3; ++a) {
    const float v = component(p, a), half = box_state().length[a] / 2;
    code[a] = v < -half ? 1 : (v > half ? 3 : 2);
  }
}

bool inside_box(const Vec3& p) { return inside_lengths(p); }

Vec3 angles_to_box(float theta, float phi, float r) {
  // Theta turns from the +y axis towards +x and phi lifts the point above the floor plane: angles
  // 90 and 0 with radius 5 give about (5, 0, 0).
  const float t = theta * kDegree, f = phi * kDegree;
  return {r * std::cos(f) * std::sin(t), r * std::cos(f) * std::cos(t), r * std::sin(f)};
}

void box_move(const Vec3& p) {
  BoxState& b = box_state();
  // Kept even when the point is outside, because the next segment may enter the box from there.
  b.previous = p;
  b.pen_down = finite(p) && inside_box(p);
  if (!finite(p)) report_bad_coordinate();
  if (!b.pen_down) return;
  float px, py;
  box_to_plot(p, &px, &py);
  plot_move(px, py);
}

bool clip_to_box(Vec3* a, Vec3* b, bool* moved_a, bool* moved_b) {
  Vec3 &from = *a, &to = *b;
  *moved_a = *moved_b = false;
  // Each pass moves one end onto one face, the start first and then the end. An end needs at most
  // one move per axis, so six moves and a final check fit within the limit.
  for (int guard = 0; guard < 8; ++guard) {
    int c1[3], c2[3];
    box_region(from, c1);
    box_region(to, c2);
    const bool in1 = c1[0] == 2 && c1[1] == 2 && c1[2] == 2;
    const bool in2 = c2[0] == 2 && c2[1] == 2 && c2[2] == 2;
    if (in1 && in2) return true;
    for (int k = 0; k < 3; ++k)
      if (c1[k] != 2 && c1[k] == c2[k]) return false;  // both beyond one face
    const bool first = !in1;
    Vec3& moved = first ? from : to;
    const int* code = first ? c1 : c2;
    // The chosen end is outside, so some code differs from 2 and the search stops within the three
    // axes.
    int k = 0;
    while (code[k] == 2) ++k;
    const float face = (code[k] == 1 ? -0.5f : 0.5f) * box_state().length[k];
    const float d = component(to, k) - component(from, k);
    if (std::fabs(d) < 1.0e-35f) return false;
    // The fraction of the way from start to end at which the face is met. With faces at x = -1 and
    // 1, a segment from x = -3 to x = 1 gives d = 4 and t = 0.5, which moves the start to x = -1.
    const float t = (face - component(from, k)) / d;
    const Vec3 hit{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y),
                   from.z + t * (to.z - from.z)};
    moved = hit;
    component(moved, k) = face;  // exactly on the face, so that it counts as inside
    (first ? *moved_a : *moved_b) = true;
  }
  return false;
}

// The part of the segment from the previous box point inside the box is
// drawn.
void draw_box_segment(const Vec3& p) {
  BoxState& b = box_state();
  Vec3 from = b.previous, to = p;
  // Updated before any early return, so a bad point breaks the curve on both sides: the segment to
  // it and the one after it are skipped, and it is reported once.
  b.previous = p;
  const bool was_down = b.pen_down;
  b.pen_down = false;
  if (!finite(from) || !finite(to)) {
    if (!finite(to)) report_bad_coordinate();
    return;
  }
  bool start_clipped, end_clipped;
  if (!clip_to_box(&from, &to, &start_clipped, &end_clipped)) return;
  float x1, y1, x2, y2;
  // If the pen is down and the start was not clipped, it already stands at the start, and the
  // stroke simply continues.
  if (start_clipped || !was_down) {
    box_to_plot(from, &x1, &y1);
    plot_move(x1, y1);
  }
  box_to_plot(to, &x2, &y2);
  plot_draw(x2, y2);
  b.pen_down = !end_clipped;
}

void box_defaults() {
  box_state() = BoxState{};
  if (pen_stage_active(kProjectionStage)) end_plane_projection();
}

void restore_viewpoint() {
  // Mode 0 selects the default eye, but only when the next graf3d resolves the viewpoint; the
  // current matrix stays as it is.
  box_state().view_mode = 0;
}

}  // namespace veltra

using namespace veltra;

extern "C" {

void axis3d(float x3axis, float y3axis, float z3axis) {
  if (check_level(1, 3, "axis3d")) return;
  // The comparisons are negated so that NaN is refused along with zero and negative lengths.
  if (!(x3axis > 0) || !(y3axis > 0) || !(z3axis > 0) || !std::isfinite(x3axis) ||
      !std::isfinite(y3axis) || !std::isfinite(z3axis)) {
    warning(2);
    return;
  }
  box_state().length[0] = x3axis, box_state().length[1] = y3axis, box_state().length[2] = z3axis;
}

void view3d(float xvu, float yvu, float zvu, const char* copt) {
  if (check_level(1, 3, "view3d")) return;
  // The keyword's position is the mode itself: 1 box coordinates, 2 user coordinates, 3 angles and
  // radius. The values are only stored here; graf3d converts and checks them.
  const int mode = keyword_index("ABS +USER+ANGL", 3, copt ? copt : "");
  if (!mode) return;
  BoxState& b = box_state();
  b.view_mode = mode;
  b.view[0] = xvu, b.view[1] = yvu, b.view[2] = zvu;
}

void graf3d(float xa, float xe, float xor_, float xstp, float ya, float ye, float yor, float ystp,
            float za, float ze, float zor, float zstp) {
  if (check_level(1, 1, "graf3d")) return;
  AxisState& s = axes_state();
  BoxState& b = box_state();
  // All three axes are checked before any state changes, so a refused call leaves the former axes
  // intact. Y is checked against the width because its axis, like X, is drawn along the horizontal
  // side of its plane.
  if (check_axis_scaling(xa, xe, xor_, xstp, s.nx, 0, 0) ||
      check_axis_scaling(ya, ye, yor, ystp, s.nx, 0, 0) ||
      check_axis_scaling(za, ze, zor, zstp, s.ny, 0, 0))
    return;
  const float starts[3] = {xa, ya, za}, ends[3] = {xe, ye, ze};
  const float firsts[3] = {xor_, yor, zor}, steps[3] = {xstp, ystp, zstp};
  for (int a = 0; a < 3; ++a) {
    b.start[a] = starts[a], b.end[a] = ends[a], b.first[a] = firsts[a], b.step[a] = steps[a];
    b.log[a] = s.axis[a].log;
    float lo = b.log[a] ? std::pow(10.0f, starts[a]) : starts[a];
    float hi = b.log[a] ? std::pow(10.0f, ends[a]) : ends[a];
    if (lo > hi) std::swap(lo, hi);
    b.user_min[a] = lo, b.user_max[a] = hi;
    // The sign is kept, so an axis whose end is below its start runs backwards through the box,
    // while user_min and user_max stay in ascending order.
    b.scale[a] = b.length[a] / (ends[a] - starts[a]);
  }
  g().kernel.level = 3;
  s.kind = AxisState::kBoxAxes;
  set_axis_scaling(xa, xe, xor_, xstp, ya, ye, yor, ystp);
  // Centring may move the origin, so it has to come before the page centre is computed from x0 and
  // y0.
  if (s.centring == 1) {
    center_axis_system();
    s.centring = 2;
  }
  b.cx = float(s.x0) + float(s.nx) / 2;
  b.cy = float(s.y0) - float(s.ny) / 2;
  b.w = float(std::min(s.nx, s.ny)) / 2;
  resolve_viewpoint();
  resolve_light_positions();
  make_view_matrix(b.eye);
  set_axis_window();
  // The projection is complete at this point, so curves can still be drawn when the axes
  // themselves are suppressed.
  if (s.no_drawing) return;
  TextState& t = text_state();
  const int saved_height = t.height, saved_name_height = s.name_height;
  // The larger text applies to the axes only; both heights are put back after they are drawn.
  t.height = int(float(t.height) * 1.5f);
  s.name_height = int(float(s.name_height) * 1.5f);
  clip_to_axis_system(0);
  draw_box_axes();
  clip_to_axis_system(1);
  t.height = saved_height, s.name_height = saved_name_height;
}

void curv3d(const float* xray, const float* yray, const float* zray, int n) {
  if (check_level(3, 3, "curv3d")) return;
  if (!box_axes_active()) {
    warning(35);
    return;
  }
  if (n <= 0 || !xray || !yray || !zray) {
    warning_int(2, n);
    return;
  }
  if (check_log_positive(xray, n, 0) || check_log_positive(yray, n, 1) ||
      check_log_positive(zray, n, 2))
    return;
  CurveState& c = curve_state();
  CurveRun run;
  // Points outside are listed for one curve only: the flag is cleared once a line has been
  // printed.
  if (c.report_outside && g().kernel.error_output_mode != kWarningsOff &&
      report_outside_box(xray, yray, zray, n))
    c.report_outside = false;
  run.start_lines();
  // The sign of the increment selects what is drawn: 0 gives lines only, a positive value lines
  // and symbols, a negative one symbols only.
  if (c.symbol_increment != 0) draw_curve_symbols(xray, yray, zray, n);
  if (c.symbol_increment >= 0) {
    if (c.mode != kLine) warning(14);
    box_move(user_to_box(xray[0], yray[0], zray[0]));
    for (int i = 1; i < n; ++i) draw_box_segment(user_to_box(xray[i], yray[i], zray[i]));
  }
  run.finish();
}

void grfini(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3,
            float z3) {
  if (check_level(3, 3, "grfini")) return;
  if (!box_axes_active()) {
    warning(35);
    return;
  }
  AxisState& s = axes_state();
  BoxState& b = box_state();
  // A 2-D axis system drawn on the plane replaces this scaling, so it is saved here for grffin to
  // put back.
  const AxisScaling* scalings[2] = {&s.sx, &s.sy};
  for (int i = 0; i < 2; ++i) {
    const AxisScaling& sc = *scalings[i];
    const float values[6] = {sc.start, sc.end, sc.first, sc.step, sc.user_min, sc.user_max};
    std::copy(values, values + 6, b.saved_scaling[i]);
  }
  // The corners are taken directly as box coordinates, in the order lower left, lower right, upper
  // right.
  start_plane({x1, y1, z1}, {x2, y2, z2}, {x3, y3, z3});
  // Level 1 lets a new axis system be started on the plane.
  g().kernel.level = 1;
}

void grffin(void) {
  if (check_level(1, 3, "grffin")) return;
  BoxState& b = box_state();
  // The level alone cannot show that grfini was called, since level 1 also holds before any axes
  // exist; the plane flag decides.
  if (!b.plane) {
    warning(34);
    return;
  }
  end_plane();
  const float* x = b.saved_scaling[0];
  const float* y = b.saved_scaling[1];
  set_axis_scaling(x[0], x[1], x[2], x[3], y[0], y[1], y[2], y[3]);
  set_axis_window();
  // An end_axis_system on the plane ended the box axis system too.
  g().kernel.level = box_axes_active() ? 3 : 1;
}

}  // extern "C"
