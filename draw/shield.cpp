// Shielded regions: the blanking buffer, the point test, the clipper that
// leaves shielded pieces of segments out, and the routines that define
// regions by hand or for the automatic shielding of other parts.
#include "draw/shield.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "draw/outlines.h"
#include "draw/pen.h"
#include "draw/sort.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kDegToRad = 0.01745329f;
// Room for the cuts of one segment by all active regions together, not by each region.
// SegmentCrossings hands every region what the earlier ones left free.
constexpr int kMaxCrossings = 300;
// A polygon of this size takes 2 * 2000 + 1 data words and 2 header words, 4003 words of the
// buffer.
constexpr int kMaxPolygonPoints = 2000;

// --- Region records ---------------------------------------------------------

int region_type(const std::int16_t* r) { return r[0] / 100; }
// The first word of a record packs three decimal fields as type * 100 + owner * 10 + hidden. For
// example 231 is type 2, owner 3, hidden. The owner must therefore stay a single digit, or it
// would spill into the type.
int region_owner(const std::int16_t* r) { return r[0] / 10 % 10; }
bool region_hidden(const std::int16_t* r) { return r[0] % 10 != 0; }

// Data words of a record behind its two header words. The buffer has no separate length field, so
// each walk steps by these counts. They must agree with the count given to add_shield_region for
// the same type, or the walk lands inside a record.
int data_words(int type, int polygon_points) {
  switch (type) {
    case kShieldRectangle: return 4;
    case kShieldRotated: return 5;
    case kShieldCircle: return 3;
    case kShieldSector: return 5;
    default: return 2 * polygon_points + 1;
  }
}

// The two extra words are the header and the region number. Only a polygon keeps its point count
// in r[2]; for the other types that word is a coordinate.
int region_words(const std::int16_t* r) {
  return 2 + data_words(region_type(r), region_type(r) == kShieldPolygon ? r[2] : 0);
}

// Saturates instead of wrapping, so that a coordinate far to the right, such as 40000, becomes
// 32767 and does not turn up on the negative side.
std::int16_t to_word(long v) { return std::int16_t(std::clamp(v, -32768L, 32767L)); }

// Adapter to the signature of a pen stage; the state is found through shield_state(), so the
// context is not used.
void shield_stage(void*, float x1, float y1, float x2, float y2) { shield_segment(x1, y1, x2, y2); }

// The occlusion stage of the shields is in the pen pipeline while at least
// one region is active, and only then.
void count_active_regions() {
  // Must run after each change to the buffer or to a hidden digit. One visible region is enough,
  // so the walk stops at the first.
  const ShieldState& s = shield_state();
  bool active = false;
  for (int at = 0; at < s.used && !active; at += region_words(s.words + at))
    active = !region_hidden(s.words + at);
  if (active) {
    PenStage stage;
    stage.segment = shield_stage;
    set_pen_stage(kShieldStage, stage);
  } else {
    // With the slot empty, pen_flush can again take its short way for polylines that lie wholly
    // inside the window.
    remove_pen_stage(kShieldStage);
  }
}

// Removes the regions for which drop(region, index among the caller's
// regions) holds and closes the gaps.
template <typename Drop>
void remove_regions(Drop drop) {
  // Compacts in place: kept records move towards the start, and the write position never gets
  // ahead of the read position.
  ShieldState& s = shield_state();
  int kept_words = 0, kept = 0, users = 0, user_index = 0;
  for (int at = 0; at < s.used;) {
    const std::int16_t* r = s.words + at;
    // Taken before the copy, which may overwrite the words of r when the record moves by less than
    // its own length.
    const int size = region_words(r);
    const bool user = region_owner(r) == kShieldCaller;
    // Regions of other owners get the index -1, so that a test on the index can tell them from the
    // caller's.
    if (!drop(r, user ? user_index : -1)) {
      std::copy(r, r + size, s.words + kept_words);
      kept_words += size;
      ++kept;
      users += user;
    }
    // Dropped regions count too: the index is the position among the caller's regions before the
    // removal, not among the kept ones.
    user_index += user;
    at += size;
  }
  s.used = kept_words, s.regions = kept, s.user_regions = users;
  count_active_regions();
}

// --- Geometry ---------------------------------------------------------------

struct Point {
  double x, y;
};

// A turned rectangle as its upper left corner, its extents along its own sides, and the sine and
// cosine of its angle.
struct Rotated {
  double x1, y1, width, height, s, c;
};

// The buffer holds the rectangle as if unturned, with its last unit included, so a width of 100
// gives 99 here. The angle is in thousandths of a radian.
Rotated rotated_of(const std::int16_t* d) {
  const double a = d[4] / 1000.0;
  return {double(d[0]), double(d[1]), double(d[2] - d[0]), double(d[3] - d[1]), std::sin(a),
          std::cos(a)};
}

// The rectangle's corner (u, v) of its own frame, on the page: turned
// counter-clockwise by the angle about the upper left corner.
Point rotated_corner(const Rotated& q, double u, double v) {
  // The y terms have the signs of a page whose y runs downwards. At 90 degrees the corner (u, 0)
  // comes out at (x1, y1 - u), straight above the pivot.
  return {q.x1 + u * q.c + v * q.s, q.y1 - u * q.s + v * q.c};
}

// Brings theta, from atan2, to the first equal direction at or after a1, so that a sector across
// the x axis needs one comparison only. For a sector of 350 to 370 degrees, a point at 5 degrees
// becomes 365 and lies inside.
double sector_angle_from(double a1, double theta) {
  while (theta < a1) theta += kTwoPi;
  return theta;
}

// Even-odd rule: each edge that the horizontal line through the point meets at or left of x
// toggles the result. In a square from 0 to 10 the point (5, 5) passes one edge and is inside;
// (15, 5) passes two and is outside.
bool inside_polygon(const std::int16_t* d, double x, double y) {
  const int n = d[0];
  const std::int16_t* p = d + 1;
  // Off the integer rows, so that the ray never meets a vertex.
  if (std::fabs(y - std::round(y)) < 0.01) y += 0.1;
  bool inside = false;
  // j trails i by one and starts at the last point, which brings in the closing edge.
  for (int i = 0, j = n - 1; i < n; j = i++) {
    const double xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
    // A level edge cannot be crossed by a level ray, and its height difference would be the
    // divisor below.
    if (std::fabs(yi - yj) <= 0.001) continue;
    if ((yi > y) == (yj > y)) continue;
    if (xi + (y - yi) * (xj - xi) / (yj - yi) <= x) inside = !inside;
  }
  return inside;
}

// Points on the border of a rectangle or circle count as inside. The hidden digit is not looked at
// here; callers skip hidden regions themselves.
bool inside_region(const std::int16_t* r, double x, double y) {
  const std::int16_t* d = r + 2;
  switch (region_type(r)) {
    case kShieldRectangle: return x >= d[0] && x <= d[2] && y >= d[1] && y <= d[3];
    case kShieldRotated: {
      // Turns the point back into the rectangle's own frame, the inverse of rotated_corner, where
      // the test is that of an upright rectangle.
      const Rotated q = rotated_of(d);
      const double dx = x - q.x1, dy = y - q.y1;
      const double u = dx * q.c - dy * q.s, v = dx * q.s + dy * q.c;
      return u >= 0 && u <= q.width && v >= 0 && v <= q.height;
    }
    case kShieldCircle:
    case kShieldSector: {
      const double dx = x - d[0], dy = y - d[1], r2 = double(d[2]) * d[2];
      if (dx * dx + dy * dy > r2) return false;
      // The centre has no direction of its own, so it belongs to the sector whatever the angles
      // are.
      if (region_type(r) == kShieldCircle || std::hypot(dx, dy) < 0.00001) return true;
      const double a1 = d[3] / 1000.0, a2 = d[4] / 1000.0;
      // dy is negated because angles run counter-clockwise while y runs downwards: a point
      // straight above the centre gets +90 degrees.
      return sector_angle_from(a1, std::atan2(-dy, dx)) <= a2;
    }
    case kShieldPolygon: return inside_polygon(d, x, y);
    default: return false;
  }
}

// Border points of one region on the segment a..b, appended to out.
class Crossings {
 public:
  // The points go into the caller's array, at most capacity of them; the object owns no storage.
  Crossings(Point a, Point b, Point* out, int capacity)
      : a_(a), b_(b), out_(out), capacity_(capacity) {}
  int count() const { return n_; }
  bool overflowed() const { return overflow_; }

  // Solves a + t * e = c + s * f by cross products; both parameters must lie in 0..1 for the
  // pieces themselves to meet. The segment (0,0)-(10,0) and the edge (4,-5)-(4,5) give denom 100,
  // t = 0.4 and s = 0.5, so the point (4, 0). A segment through a corner yields that point once
  // for each of the two edges.
  void with_edge(Point c, Point d) {
    const double ex = b_.x - a_.x, ey = b_.y - a_.y, fx = d.x - c.x, fy = d.y - c.y;
    const double denom = ex * fy - ey * fx;
    if (std::fabs(denom) < 1e-12) return;  // parallel: no single crossing
    const double gx = c.x - a_.x, gy = c.y - a_.y;
    const double t = (gx * fy - gy * fx) / denom, s = (gx * ey - gy * ex) / denom;
    if (t >= 0 && t <= 1 && s >= 0 && s <= 1) add(t);
  }

  // Crossings with the circle; only those at an angle in a1..a2 when
  // sector is set.
  void with_circle(const std::int16_t* d, bool sector) {
    const double ex = b_.x - a_.x, ey = b_.y - a_.y;
    const double fx = a_.x - d[0], fy = a_.y - d[1];
    const double qa = ex * ex + ey * ey, qb = 2 * (fx * ex + fy * ey);
    const double qc = fx * fx + fy * fy - double(d[2]) * d[2];
    // Quadratic in t for the distance from the centre being the radius. From (-10,0) to (10,0)
    // with radius 5 about the origin, qa = 400, qb = -400 and qc = 75, so the root is 200 and t is
    // 0.25 and 0.75: x = -5 and x = 5.
    const double disc = qb * qb - 4 * qa * qc;
    // qa is 0 for a segment without length and would be divided by; a negative disc means that the
    // whole line misses the circle.
    if (qa == 0 || disc < 0) return;
    const double root = std::sqrt(disc);
    for (const double t : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
      if (t < 0 || t > 1) continue;
      if (sector) {
        const double x = a_.x + t * ex, y = a_.y + t * ey;
        const double a1 = d[3] / 1000.0, a2 = d[4] / 1000.0;
        // The slack keeps crossings at the very ends of the arc. It also lowers the start, because
        // an angle a rounding error below a1 would otherwise gain a full turn and be rejected.
        if (sector_angle_from(a1 - 1e-9, std::atan2(d[1] - y, x - d[0])) > a2 + 1e-9) continue;
      }
      add(t);
    }
  }

  void with_region(const std::int16_t* r) {
    const std::int16_t* d = r + 2;
    switch (region_type(r)) {
      case kShieldRectangle: {
        const Point p[4] = {{double(d[0]), double(d[1])}, {double(d[2]), double(d[1])},
                            {double(d[2]), double(d[3])}, {double(d[0]), double(d[3])}};
        for (int i = 0; i < 4; ++i) with_edge(p[i], p[(i + 1) % 4]);
        break;
      }
      case kShieldRotated: {
        const Rotated q = rotated_of(d);
        const Point p[4] = {rotated_corner(q, 0, 0), rotated_corner(q, q.width, 0),
                            rotated_corner(q, q.width, q.height), rotated_corner(q, 0, q.height)};
        for (int i = 0; i < 4; ++i) with_edge(p[i], p[(i + 1) % 4]);
        break;
      }
      case kShieldCircle: with_circle(d, false); break;
      case kShieldSector: {
        with_circle(d, true);
        const Point centre{double(d[0]), double(d[1])};
        // Words 3 and 4 hold the start and end angle; the two radii close the border that the arc
        // leaves open.
        for (const int w : {3, 4}) {
          const double a = d[w] / 1000.0;
          with_edge(centre, {d[0] + d[2] * std::cos(a), d[1] - d[2] * std::sin(a)});
        }
        break;
      }
      case kShieldPolygon: {
        const int n = d[0];
        const std::int16_t* p = d + 1;
        for (int i = 0, j = n - 1; i < n; j = i++)
          with_edge({double(p[2 * j]), double(p[2 * j + 1])},
                    {double(p[2 * i]), double(p[2 * i + 1])});
        break;
      }
      default: break;
    }
  }

 private:
  void add(double t) {
    // When full, later points are dropped and the flag is raised; collect() gives the warning.
    if (n_ == capacity_) {
      overflow_ = true;
      return;
    }
    out_[n_++] = {a_.x + t * (b_.x - a_.x), a_.y + t * (b_.y - a_.y)};
  }

  Point a_, b_;
  Point* out_;
  int capacity_;
  int n_ = 0;
  bool overflow_ = false;
};

// --- Defining regions -------------------------------------------------------

// Whole plot units within the range of a buffer word.
int rounded_word(float v) {
  // Tested before the clamp, whose comparisons are all false for such a value and would let it
  // through to the rounding.
  if (!(v == v)) return 0;  // not a number
  return nint(std::clamp(v, -32768.0f, 32767.0f));
}

// Thousandths of a radian within one turn: 90 degrees gives 1571 and -90 gives 4712. The small
// tolerance keeps a rounding error just below zero at 0 instead of lifting it to a full turn.
// Infinite and NaN angles give 0.
int angle_word(float degrees) {
  if (!std::isfinite(degrees)) return 0;
  float a = std::fmod(degrees * kDegToRad, float(kTwoPi));
  if (a < -0.00001f) a += float(kTwoPi);
  return nint(a * 1000.0f);
}

// Frames are outlines only: no fill, the outline flag on, and drawn in
// the plane of the page even inside a 3-D plane projection.
class FrameScope {
 public:
  FrameScope() : unprojected_(kProjectionStage, PenStage{}) {
    // Both members are constructed before this body runs, and are undone in reverse order after
    // the destructor's flush. The frame thus leaves the pen with the settings it was drawn with.
    fill_settings().type = 0;
    fill_settings().outline = true;
  }
  ~FrameScope() {
    pen_flush();  // with the projection still off
  }

 private:
  PenStageScope unprojected_;
  FillSettingsScope fill_;  // back before the projection
};

// Only regions of the caller get frames. While as_owner has set another owner the result is 0,
// which also skips the frame branch of the define functions.
int frame_setting() { return shield_state().owner == kShieldCaller ? shield_state().frame : 0; }

// Frame k of each loop: k = 0, 1, ... outwards, 0, -1, ... inwards.
int frame_offset(int f, int i) { return f > 0 ? i : -i; }

// Goes to the pen below plot_move and plot_draw, so dash pattern and line offset do not apply and
// the current point stays. The origin, which those would add, is added here.
void polyline_at(const float* x, const float* y, int n, bool closed) {
  const float ox = float(pen_state().origin_x), oy = float(pen_state().origin_y);
  pen_start(x[0] + ox, y[0] + oy);
  for (int i = 1; i < n; ++i) pen_append(x[i] + ox, y[i] + oy);
  if (closed) pen_append(x[0] + ox, y[0] + oy);
}

int define_rect(int nx, int ny, int nw, int nh, float angle) {
  // Pending points meet the shields in force when they are flushed, so what was drawn before must
  // leave the pen before the new region exists.
  pen_flush();
  if (const int f = frame_setting()) {
    // The frame comes before the region is added, and the scope flushes it at its end. Otherwise
    // the region would hide its own border and the frames inside it.
    FrameScope scope;
    draw_frame_rect(nx, ny, nw, nh, f, angle);
  }
  const int x1 = nx + pen_state().origin_x, y1 = ny + pen_state().origin_y;
  // The far corner is the last unit covered: nx = 100 and nw = 50 give 100 to 149. The angle word
  // is passed on only for a turned rectangle; the upright type counts 4 words.
  const int data[5] = {x1, y1, x1 + nw - 1, y1 + nh - 1, angle_word(angle)};
  if (std::fabs(angle) < 0.001f) return add_shield_region(kShieldRectangle, data, 4);
  return add_shield_region(kShieldRotated, data, 5);
}

int define_circle(int nx, int ny, int nr) {
  pen_flush();
  if (const int f = frame_setting()) {
    FrameScope scope;
    for (int i = 0; i < std::abs(f); ++i)
      draw_ellipse_arc(float(nx), float(ny), float(nr + frame_offset(f, i)),
                       float(nr + frame_offset(f, i)), 0, 360, 0, 0, 0);
  }
  // The region keeps the radius nr, however many frames were drawn outside or inside it.
  const int data[3] = {nx + pen_state().origin_x, ny + pen_state().origin_y, nr};
  return add_shield_region(kShieldCircle, data, 3);
}

// Frame k of a sector: the arc of radius nr + k, longer by k at each end,
// closed through the point where the edges moved outwards by k meet.
void draw_sector_frame(int nx, int ny, int nr, float a1, float a2, int k, float* x, float* y) {
  // The angle whose arc on radius nr has length k. The angles here are already in radians.
  const float o = float(k) / float(nr);
  const int n = ellipse_arc_points(float(nr + k), float(nr + k), a1 - o, a2 + o, x, y);
  if (n == 0) return;
  const double d1x = std::cos(a1), d1y = -std::sin(a1), d2x = std::cos(a2), d2y = -std::sin(a2);
  // Outward normals: towards a1 - 90 and a2 + 90 degrees.
  const double wx = k * (-std::sin(a2) - std::sin(a1)), wy = k * (-std::cos(a2) - std::cos(a1));
  // The moved edges are p1 + s * d1 and p2 + t * d2, and w is p2 - p1. For a quarter from 0 to 90
  // degrees and k = 2, w = (-2, -2), cross = -1 and s = -2, so the apex is (-2, 2), left of and
  // below the centre. With k = 0 it is the centre itself.
  const double cross = d1x * d2y - d1y * d2x;
  double apex_x, apex_y;
  if (std::fabs(cross) > 1e-6) {
    const double s = (wx * d2y - wy * d2x) / cross;
    apex_x = k * std::sin(a1) + s * d1x, apex_y = k * std::cos(a1) + s * d1y;
  } else {
    // Edges in one line, as in a half circle, have no single meeting point; the middle between the
    // ends of the arc takes its place.
    apex_x = 0.5 * (x[0] + x[n - 1]), apex_y = 0.5 * (y[0] + y[n - 1]);
  }
  for (int i = 0; i < n; ++i) x[i] += float(nx), y[i] += float(ny);
  const float ax = float(nx + apex_x), ay = float(ny + apex_y);
  const float ox = float(pen_state().origin_x), oy = float(pen_state().origin_y);
  pen_start(ax + ox, ay + oy);
  for (int i = 0; i < n; ++i) pen_append(x[i] + ox, y[i] + oy);
  pen_append(ax + ox, ay + oy);
}

int define_sector(int nx, int ny, int nr, float a1, float a2) {
  // A full turn or more would lose its extent when angle_word reduces both ends to one turn, so it
  // becomes a circle.
  if (std::fabs(a1 - a2) >= 360.0f - 1e-35f) return define_circle(nx, ny, nr);
  pen_flush();
  if (const int f = frame_setting()) {
    float* xy = static_cast<float*>(std::malloc(sizeof(float) * 2 * (kMaxArcSegments + 1)));
    if (!xy) {
      // Without memory only the frame is lost; the region is still defined below.
      warning(53);
    } else {
      FrameScope scope;
      float b1 = a1 * kDegToRad, b2 = a2 * kDegToRad;
      if (b1 >= b2) b2 += float(kTwoPi);
      for (int i = 0; i < std::abs(f); ++i)
        draw_sector_frame(nx, ny, nr, b1, b2, frame_offset(f, i), xy, xy + kMaxArcSegments + 1);
      std::free(xy);
    }
  }
  int w1 = angle_word(a1), w2 = angle_word(a2);
  // The end must lie beyond the start for the test with sector_angle_from. From 350 to 10 degrees
  // the words are 6109 and 175, and the second becomes 6458. Equal angles become a full turn.
  if (w2 <= w1) w2 += nint(float(kTwoPi) * 1000.0f);
  const int data[5] = {nx + pen_state().origin_x, ny + pen_state().origin_y, nr, w1, w2};
  return add_shield_region(kShieldSector, data, 5);
}

// Outline k of a polygon: each edge moved sideways by k, to its left seen
// with y upwards.
void draw_polygon_frame(const float* x, const float* y, int n, int k, float* fx, float* fy) {
  for (int i = 0; i < n; ++i) {
    const int before = (i + n - 1) % n, after = (i + 1) % n;
    const double ax = x[i] - x[before], ay = y[i] - y[before];
    const double bx = x[after] - x[i], by = y[after] - y[i];
    // Neither length is 0, since distinct_points has removed repeated neighbours, the closing one
    // included.
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    // Left normals on the page: (dy, -dx) / length.
    const double nax = k * ay / la, nay = -k * ax / la, nbx = k * by / lb, nby = -k * bx / lb;
    // The turn between the two edges picks the case. Edges in line just shift the point, and an
    // edge running straight back leaves it in place, as the moved lines do not meet in either
    // case.
    const double turn = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
    if (std::fabs(turn) < 0.001) {
      fx[i] = float(x[i] + nax), fy[i] = float(y[i] + nay);
    } else if (std::fabs(turn) > kTwoPi / 2 - 0.001) {
      fx[i] = x[i], fy[i] = y[i];
    } else {
      // (x[i] + na) + s a = (x[i] + nb) + t b
      const double wx = nbx - nax, wy = nby - nay;
      // Where the two moved edges meet. With a = (10, 0), b = (0, 10) and k = 1, na = (0, -1) and
      // nb = (1, 0), so s = 0.1 and the point moves by (1, -1).
      const double s = (wx * by - wy * bx) / (ax * by - ay * bx);
      fx[i] = float(x[i] + nax + s * ax), fy[i] = float(y[i] + nay + s * ay);
    }
  }
  polyline_at(fx, fy, n, true);
}

// Consecutive repeats and a last point equal to the first are dropped.
int distinct_points(const int* nx, const int* ny, int n, float* x, float* y) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    // Exact comparison is enough: both sides are whole numbers converted in the same way.
    if (m > 0 && float(nx[i]) == x[m - 1] && float(ny[i]) == y[m - 1]) continue;
    x[m] = float(nx[i]), y[m] = float(ny[i]);
    ++m;
  }
  if (m > 1 && x[m - 1] == x[0] && y[m - 1] == y[0]) --m;
  return m;
}

void define_polygon(const int* nx, const int* ny, int n) {
  // Points, frame outline and data words in one block.
  const size_t floats = 4 * size_t(n), words = 2 * size_t(n) + 1;
  char* memory = static_cast<char*>(std::malloc(sizeof(float) * floats + sizeof(int) * words));
  if (!memory) {
    warning(53);
    return;
  }
  // Four runs of n floats, x, y, frame x and frame y, then the ints. The runs are spaced by n even
  // when fewer distinct points remain.
  float* x = reinterpret_cast<float*>(memory);
  float* y = x + n;
  int* data = reinterpret_cast<int*>(x + floats);
  const int m = distinct_points(nx, ny, n, x, y);
  if (m < 3) {
    warning_int(30, m);
    std::free(memory);
    return;
  }
  pen_flush();
  if (const int f = frame_setting()) {
    FrameScope scope;
    for (int i = 0; i < std::abs(f); ++i) draw_polygon_frame(x, y, m, frame_offset(f, i), y + n, y + 2 * n);
  }
  data[0] = m;
  for (int i = 0; i < m; ++i) {
    float px = x[i] + float(pen_state().origin_x), py = y[i] + float(pen_state().origin_y);
    // The shields see points that are already projected, so the corners need the same mapping. The
    // frame's scope has ended by now and the projection is back in place.
    pen_project(&px, &py);
    data[1 + 2 * i] = rounded_word(px), data[2 + 2 * i] = rounded_word(py);
  }
  add_shield_region(kShieldPolygon, data, 2 * m + 1);
  std::free(memory);
}

// Runs a definition with the owner code of an automatic region.
template <typename Define>
int as_owner(int owner, Define define) {
  // The owner is read by frame_setting and written into the header by add_shield_region, so it has
  // to be set around the whole definition and put back afterwards.
  const int remembered = shield_state().owner;
  shield_state().owner = owner;
  const int number = define();
  shield_state().owner = remembered;
  return number;
}

}  // namespace

// --- Buffer -------------------------------------------------------------------

int add_shield_region(int type, const int* data, int count) {
  ShieldState& s = shield_state();
  // Refused before anything is changed; the result 0 is never the number of a region.
  if (s.used + 2 + count > ShieldState::kWords) {
    warning(47);
    return 0;
  }
  // Numbers start again at 1 once the buffer has been emptied.
  if (s.regions == 0) s.used = 0, s.running = 0, s.user_regions = 0;
  std::int16_t* r = s.words + s.used;
  // Runs from 1 to 32767, the largest value of a buffer word, and then goes back to 1, leaving out
  // 0.
  s.running = s.running == 32767 ? 1 : s.running + 1;
  // The last digit is 0, so a new region is visible at once.
  r[0] = std::int16_t(type * 100 + s.owner * 10);
  r[1] = std::int16_t(s.running);
  for (int i = 0; i < count; ++i) r[2 + i] = to_word(data[i]);
  s.used += 2 + count;
  ++s.regions;
  s.user_regions += s.owner == kShieldCaller;
  count_active_regions();
  return s.running;
}

bool point_shielded(float x, float y) {
  const ShieldState& s = shield_state();
  for (int at = 0; at < s.used; at += region_words(s.words + at)) {
    const std::int16_t* r = s.words + at;
    if (!region_hidden(r) && inside_region(r, x, y)) return true;
  }
  return false;
}

namespace {

// The segment's points strictly between its ends along its longer
// coordinate, or whether one region holds the whole segment.
class SegmentCrossings {
 public:
  SegmentCrossings(float x1, float y1, float x2, float y2)
      : a_{x1, y1}, b_{x2, y2}, along_x_(std::fabs(x2 - x1) >= std::fabs(y2 - y1)) {
    // The longer coordinate orders the cuts: on an upright segment all x are equal and could not
    // tell which comes first.
    lo_ = along_x_ ? std::min(x1, x2) : std::min(y1, y2);
    hi_ = along_x_ ? std::max(x1, x2) : std::max(y1, y2);
  }

  // Collects the border points of the active regions; false when a region
  // contains the whole segment.
  bool collect() {
    const ShieldState& s = shield_state();
    for (int at = 0; at < s.used; at += region_words(s.words + at)) {
      const std::int16_t* r = s.words + at;
      if (region_hidden(r)) continue;
      // Each region writes behind the points of those before it.
      Crossings found(a_, b_, points_ + n_, kMaxCrossings - n_);
      found.with_region(r);
      const Point* first = points_ + n_;
      const Point* last = first + found.count();
      // Both ends inside is not enough: a segment can leave a concave polygon and come back. Only
      // with no border point in between is it hidden as a whole.
      if (inside_region(r, a_.x, a_.y) && inside_region(r, b_.x, b_.y) &&
          std::none_of(first, last, [this](const Point& p) { return between(p); }))
        return false;
      n_ += found.count();
      if (found.overflowed()) {
        // The segment is then cut at the points found so far.
        warning_int(26, kMaxCrossings + 1);
        break;
      }
    }
    return true;
  }

  // The points between the ends, from the first end towards the second.
  int sorted(float* x, float* y) const {
    // The ordering coordinate is the key and the other one travels with it, so one sort serves
    // both directions.
    float* keys = along_x_ ? x : y;
    float* others = along_x_ ? y : x;
    int m = 0;
    for (int i = 0; i < n_; ++i) {
      if (!between(points_[i])) continue;
      keys[m] = float(along_x_ ? points_[i].x : points_[i].y);
      others[m] = float(along_x_ ? points_[i].y : points_[i].x);
      ++m;
    }
    sort_pairs(keys, others, m, along_x_ ? b_.x > a_.x : b_.y > a_.y);
    return m;
  }

 private:
  bool between(const Point& p) const {
    const double v = along_x_ ? p.x : p.y;
    // Strict, because the ends of the segment are already the ends of its first and last piece.
    return v > lo_ && v < hi_;
  }

  Point a_, b_;
  bool along_x_;
  float lo_, hi_;
  Point points_[kMaxCrossings];
  int n_ = 0;
};

}  // namespace

void shield_segment(float x1, float y1, float x2, float y2) {
  SegmentCrossings crossings(x1, y1, x2, y2);
  int m = 0;
  float xs[kMaxCrossings], ys[kMaxCrossings];
  // A segment shorter than this in both directions is not cut, but judged as one piece.
  if (std::fabs(x2 - x1) >= 0.001f || std::fabs(y2 - y1) >= 0.001f) {
    if (!crossings.collect()) {
      // The device pen must end at (x2, y2) even when nothing is drawn, since the next segment
      // starts there.
      device_vector(x2, y2, MOVE);
      return;
    }
    m = crossings.sorted(xs, ys);
  }
  // Each piece is drawn or passed over by the state of its midpoint.
  float sx = x1, sy = y1;
  auto piece_to = [&](float px, float py) {
    // The midpoint lies away from the cuts, where border points would count as inside. For a
    // segment from 0 to 100 cut at 40 and 60 by a rectangle, the midpoints are 20, 50 and 80, and
    // only the second piece becomes a MOVE.
    const bool hidden = point_shielded(0.5f * (sx + px), 0.5f * (sy + py));
    if (hidden)
      device_vector(px, py, MOVE);
    else
      pen_pass_on(kShieldStage, sx, sy, px, py);
    sx = px, sy = py;
  };
  // Cuts that nearly coincide, such as those of two edges at one corner, make no piece of their
  // own.
  for (int i = 0; i < m; ++i)
    if (std::fabs(xs[i] - sx) >= 0.001f || std::fabs(ys[i] - sy) >= 0.001f) piece_to(xs[i], ys[i]);
  piece_to(x2, y2);
}

void shielded_vector(float x, float y, int opcode) {
  ShieldState& s = shield_state();
  if (!pen_stage_active(kShieldStage) || opcode != DRAW)
    device_vector(x, y, opcode);
  else
    shield_segment(s.previous_x, s.previous_y, x, y);
  // Kept for moves and for unshielded vectors as well, so that a later DRAW knows where its
  // segment begins.
  s.previous_x = x, s.previous_y = y;
}

bool shield_enabled(int owner) {
  // The range test comes first because owner indexes the array of switches.
  return owner >= kShieldText && owner <= kShieldLegend && shield_state().automatic[owner];
}

int register_shield_rect(int owner, int nx, int ny, int nw, int nh, float angle) {
  // An empty rectangle gives 0, as a full buffer does; remove_shield_region ignores that number,
  // so callers can pass it back untested.
  if (nw <= 0 || nh <= 0) return 0;
  return as_owner(owner, [&] { return define_rect(nx, ny, nw, nh, angle); });
}

int register_shield_sector(int owner, int nx, int ny, int nr, float a1, float a2) {
  if (nr < 1 || nr > 10000) return 0;
  return as_owner(owner, [&] { return define_sector(nx, ny, nr, a1, a2); });
}

void remove_shield_region(int number) {
  if (number <= 0) return;
  // Lines drawn while the region existed must still be cut by it, so they are flushed before it
  // goes.
  pen_flush();
  remove_regions([number](const std::int16_t* r, int) { return r[1] == number; });
}

void delete_shield_regions(int owner) {
  pen_flush();
  remove_regions([owner](const std::int16_t* r, int) { return region_owner(r) == owner; });
}

// Turns off the switches only; regions already in the buffer stay.
void restore_shield_switches() { std::fill(std::begin(shield_state().automatic), std::end(shield_state().automatic), false); }

void restore_surface_shielding() { shield_state().surface_keeps_hidden_lines = false; }

void set_shield_frame(int n) { shield_state().frame = n; }

void shield_defaults() {
  shield_state() = ShieldState{};
  // The stage lives in the pen state, so clearing the shield state does not take it out.
  remove_pen_stage(kShieldStage);
}

}  // namespace veltra

using namespace veltra;

extern "C" {

void shield(const char* kind, const char* mode) {
  if (check_level(1, 3, "shield")) return;
  // The position in this list is used directly as the owner code, so the order of the keywords
  // must follow the codes.
  const int owner = keyword_index("MESS+SYMB+BARS+PIE +LEGE", 5, kind ? kind : "");
  if (owner == 0) return;
  const int action = keyword_index("ON  +OFF +VIS +NOVI+DELE+RESE", 6, mode ? mode : "");
  ShieldState& s = shield_state();
  switch (action) {
    case 1: s.automatic[owner] = true; break;
    case 2: s.automatic[owner] = false; break;
    case 3:
    case 4:
      pen_flush();
      for (int at = 0; at < s.used; at += region_words(s.words + at)) {
        std::int16_t& header = s.words[at];
        // Replaces the last digit only: 230 becomes 231 with NOVI and 230 again with VIS, while
        // type and owner stay.
        if (region_owner(&header) == owner) header = std::int16_t(header / 10 * 10 + (action == 4));
      }
      count_active_regions();
      break;
    // RESE is OFF and DELE together, hence the fall through.
    case 6: s.automatic[owner] = false; [[fallthrough]];
    case 5: delete_shield_regions(owner); break;
    default: break;
  }
}

void shlrec(int nx, int ny, int nw, int nh) {
  if (check_level(1, 3, "shlrec")) return;
  if (nw <= 0 || nh <= 0) {
    warning_int(2, std::min(nw, nh));
    return;
  }
  define_rect(nx, ny, nw, nh, 0);
}

void shlrct(int nx, int ny, int nw, int nh, float angle) {
  if (check_level(1, 3, "shlrct")) return;
  if (nw <= 0 || nh <= 0) {
    warning_int(2, std::min(nw, nh));
    return;
  }
  define_rect(nx, ny, nw, nh, angle);
}

void shlcir(int nx, int ny, int nr) {
  if (check_level(1, 3, "shlcir")) return;
  if (check_range(nr, 1, 10000)) return;
  define_circle(nx, ny, nr);
}

void shlpie(int nx, int ny, int nr, float a1, float a2) {
  if (check_level(1, 3, "shlpie")) return;
  if (check_range(nr, 1, 10000)) return;
  define_sector(nx, ny, nr, a1, a2);
}

void shlpol(const int* nx, const int* ny, int n) {
  if (check_level(1, 3, "shlpol")) return;
  if (check_range(n, 3, kMaxPolygonPoints)) return;
  if (!nx || !ny) {
    warning_int(2, n);
    return;
  }
  define_polygon(nx, ny, n);
}

void shlres(int n) {
  if (check_level(1, 3, "shlres")) return;
  if (n <= 0) {
    warning_int(2, n);
    return;
  }
  pen_flush();
  // Index of the first region to go: with 5 regions and n = 2 it is 3, so 3 and 4 are dropped.
  // With n above the count it is negative and all of the caller's regions go; the test for
  // user_index >= 0 then still spares the automatic ones.
  const int keep = shield_state().user_regions - n;
  remove_regions([keep](const std::int16_t*, int user_index) {
    return user_index >= 0 && user_index >= keep;
  });
}

void shlsur(void) {
  if (check_level(1, 3, "shlsur")) return;
  shield_state().surface_keeps_hidden_lines = true;
}

}  // extern "C"
