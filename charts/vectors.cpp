// Arrows with coded heads, the emblem in a page corner, and the sort of
// two arrays by the first.
#include "charts/vector_state.h"
#include "charts/vectors.h"

#include <cmath>

#include "draw/fill.h"
#include "draw/pen.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

namespace {

// Scratch of scan_fill for polygons of up to n points, on the stack.
template <int n>
struct FillScratch {
  alignas(int) char memory[sizeof(int) * (2 * (n + 1) + kMaxIntersections + 11) +
                           sizeof(float) * 2 * kMaxIntersections];
  ScanScratch scratch() { return scan_scratch_in(memory, n); }
};

void solid_segment(const float* xp, const float* yp, void*) {
  pen_start(xp[0], yp[0]);
  pen_append(xp[1], yp[1]);
}

// --- Arrows -----------------------------------------------------------------

struct Arrow {
  float x1, y1, x2, y2;  // origin offset included
  float c, s;            // direction, y counted upwards
  float length;
  float head_length, half_width;
  int form;

  // The point at distance t from the start along the line.
  void at(float t, float* x, float* y) const {
    if (t == length) {
      *x = x2, *y = y2;
      return;
    }
    *x = x1 + t * c, *y = y1 - t * s;
  }

  // Head with its base at distance base and its tip at distance tip.
  void head(float base, float tip) const {
    float bx, by, tx, ty;
    at(base, &bx, &by);
    at(tip, &tx, &ty);
    const float xs[3] = {bx - half_width * s, tx, bx + half_width * s};
    const float ys[3] = {by - half_width * c, ty, by + half_width * c};
    pen_start(xs[0], ys[0]);
    pen_append(xs[1], ys[1]);
    pen_append(xs[2], ys[2]);
    if (form != 2) pen_append(xs[0], ys[0]);
    if (form == 0) {
      FillScratch<3> scratch;
      scan_fill(3, xs, ys, 0.75f, scratch.scratch(), solid_segment, nullptr);
    }
  }
};

// --- Emblem -----------------------------------------------------------------

// The figure on a 52 x 52 grid, y downwards: the corners of the square
// (1-4, with 5-7 back at the first corner), then one outline of eight
// loops, a V whose right arm is a rising arrow, a marker in its valley,
// four bars, the axes and a plus marker. Between the loops the outline
// runs out from the V's first point and back along the same edges, so
// these runs cancel in the even-odd fill; the runs from the square's
// corner to the V cancel the same way when the whole table is filled.
constexpr int kEmblemPoints = 76;
constexpr short kEmblemX[kEmblemPoints] = {
    0,  52, 52, 0,  0,  0,  0,                                  // square
    10, 20, 28, 34, 30, 44, 46, 42, 32, 30, 26, 24, 10,         // V, closed
    28, 30, 30, 28, 26, 26, 28,                                 // marker
    9,  12, 12, 9,  9,  28, 10,                                 // left bar
    5,  6,  6,  48, 50, 48, 4,  4,  5,                          // axes
    14, 17, 17, 14, 14, 5,  10,                                 // second bar
    14, 16, 16, 18, 18, 16, 16, 14, 14, 12, 12, 14, 14, 10,     // plus
    36, 39, 39, 36, 36, 10,                                     // third bar
    41, 44, 44, 41, 41, 10};                                    // right bar
constexpr short kEmblemY[kEmblemPoints] = {
    0,  0,  52, 52, 0,  0,  0,
    9,  9,  28, 15, 13, 4,  21, 19, 41, 43, 43, 41, 9,
    14, 15, 18, 19, 18, 15, 14,
    22, 22, 45, 45, 22, 14, 9,
    2,  4,  46, 46, 47, 48, 48, 4,  2,
    31, 31, 45, 45, 31, 2,  9,
    1,  1,  3,  3,  5,  5,  7,  7,  5,  5,  3,  3,  1,  9,
    34, 34, 45, 45, 34, 9,
    26, 26, 45, 45, 26, 9};
// The closed polylines: first point (1-based) and point count.
constexpr int kEmblemLoops[8][2] = {{8, 12}, {21, 6}, {28, 4}, {35, 8},
                                    {44, 4}, {51, 12}, {65, 4}, {71, 4}};
constexpr int kFigureFirst = 8;

struct EmblemColours {
  int background, foreground;  // background 0: none
};

EmblemColours emblem_colours() {
  const VectorState& v = vector_state();
  if (v.emblem_colours_given) return {v.emblem_background, v.emblem_foreground};
  const ColourState& c = colour_state();
  if (c.table_number == 0) return {0, 1};
  const bool grey = c.table_number == 3 || c.table_number == 6;
  if (grey && device_has(kGreyEmblemExtremes)) return {0, 255};
  return {c.named[3], c.named[2]};
}

float emblem_fill_spacing() { return device_has(kFineHatching) ? 0.4f : 2.0f; }

// Draws the closed polyline of points first..first + count - 1 (0-based),
// given with the origin offset included.
void emblem_polyline(const float* x, const float* y, int first, int count) {
  const float ox = float(pen_state().origin_x), oy = float(pen_state().origin_y);
  plot_move(x[first] - ox, y[first] - oy);
  for (int i = 1; i < count; ++i) plot_draw(x[first + i] - ox, y[first + i] - oy);
  plot_draw(x[first] - ox, y[first] - oy);
}

void draw_emblem(float left, float top) {
  const VectorState& v = vector_state();
  // The square covers size plot units: its last row and column are at
  // left + size - 1, so a corner emblem ends on the page edge.
  const float scale = float(v.emblem_size - 1) / 52.0f;
  const float centre = 26.0f * scale;
  const float r = -v.emblem_angle * kFloatDegToRad;
  const float s = std::sin(r), c = std::cos(r);
  float x[kEmblemPoints], y[kEmblemPoints];
  for (int i = 0; i < kEmblemPoints; ++i) {
    const float u = float(kEmblemX[i]) * scale - centre, w = float(kEmblemY[i]) * scale - centre;
    x[i] = left + centre + u * c - w * s;
    y[i] = top + centre + u * s + w * c;
  }
  const EmblemColours colours = emblem_colours();
  const int remembered = colour_state().current;
  const float spacing = emblem_fill_spacing();
  FillScratch<kEmblemPoints> scratch;
  if (colours.background != 0) {
    select_colour(colours.background);
    scan_fill(kEmblemPoints, x, y, spacing, scratch.scratch(), solid_segment, nullptr);
    emblem_polyline(x, y, 0, 4);
  }
  select_colour(colours.foreground);
  const int first = kFigureFirst - 1;
  if (v.emblem_fill)
    scan_fill(kEmblemPoints - first, x + first, y + first, spacing, scratch.scratch(),
              solid_segment, nullptr);
  for (const auto& loop : kEmblemLoops) emblem_polyline(x, y, loop[0] - 1, loop[1]);
  select_colour(remembered);
}

bool colour_usable(int index) { return index >= colour_state().first && index <= colour_state().last; }

void set_emblem_position(int nx, int ny) {
  VectorState& v = vector_state();
  v.emblem_fixed = true;
  v.emblem_x = nx, v.emblem_y = ny;
}

void set_emblem_colours(int nbg, int nfg) {
  for (const int index : {nbg, nfg}) {
    if (!colour_usable(index)) {
      warning_int(2, index);
      return;
    }
  }
  VectorState& v = vector_state();
  v.emblem_colours_given = true;
  v.emblem_background = nbg, v.emblem_foreground = nfg;
}

}  // namespace

void draw_arrow(float x1, float y1, float x2, float y2, int ivec) {
  const int d1 = ivec / 1000 % 10, d2 = ivec / 100 % 10, d3 = ivec / 10 % 10, d4 = ivec % 10;
  if (d4 == 0 || d3 != 1) {
    plot_move(x1, y1);
    plot_draw(x2, y2);
  }
  if (d4 == 0) return;
  if (d3 < 0 || d3 > 3) {
    warning_int(2, d3);
    return;
  }
  if (d4 < 0 || d4 > 3) {
    warning_int(2, d4);
    return;
  }
  Arrow a;
  a.x1 = x1 + float(pen_state().origin_x), a.y1 = y1 + float(pen_state().origin_y);
  a.x2 = x2 + float(pen_state().origin_x), a.y2 = y2 + float(pen_state().origin_y);
  float phi;
  if (x1 == x2) {
    phi = y2 < y1 ? kFloatPi / 2 : -kFloatPi / 2;
  } else {
    phi = std::atan((y1 - y2) / (x2 - x1));
    if (x2 < x1) phi += kFloatPi;
  }
  a.c = std::cos(phi), a.s = std::sin(phi);
  if (x1 == x2 && y1 == y2) a.c = a.s = 0;  // no direction: heads collapse to the point
  a.length = y1 == y2 ? std::fabs(x2 - x1) : std::fabs((y1 - y2) / a.s);
  a.head_length = 10.0f + 10.0f * float(d2);
  a.half_width = (float(d1) + 0.5f) / 4.5f * a.head_length;
  a.form = d3;
  const float L = a.head_length, D = a.length;
  if (d3 == 1) {
    float sx, sy, ex, ey;
    a.at(d4 >= 2 ? L : 0, &sx, &sy);
    a.at(D - L, &ex, &ey);
    const float ox = float(pen_state().origin_x), oy = float(pen_state().origin_y);
    plot_move(sx - ox, sy - oy);
    plot_draw(ex - ox, ey - oy);
  }
  a.head(D - L, D);
  if (d4 == 2) a.head(L, 0);
  if (d4 == 3) a.head(0, L);
}

void restore_emblem_angle() { vector_state().emblem_angle = 0; }

void restore_emblem_position_and_colours() {
  vector_state().emblem_fixed = false;
  vector_state().emblem_colours_given = false;
}

void restore_emblem_size() { vector_state().emblem_size = 300; }

void restore_emblem_fill() { vector_state().emblem_fill = true; }

void vector_defaults() { vector_state() = VectorState{}; }

}  // namespace veltra

using namespace veltra;

extern "C" {

void vector(int nx1, int ny1, int nx2, int ny2, int ivec) {
  if (check_level(1, 3, "vector")) return;
  draw_arrow(float(nx1), float(ny1), float(nx2), float(ny2), ivec);
}

void tevupl(int ncor) {
  if (check_level(1, 3, "tevupl")) return;
  const VectorState& v = vector_state();
  if (v.emblem_fixed) {
    draw_emblem(float(v.emblem_x + pen_state().origin_x), float(v.emblem_y + pen_state().origin_y));
    return;
  }
  const int s = v.emblem_size, right = g().page.width - s + 1, bottom = g().page.height - s + 1;
  switch (ncor) {
    case 1: draw_emblem(0, float(bottom)); break;
    case 2: draw_emblem(float(right), float(bottom)); break;
    case 3: draw_emblem(float(right), 0); break;
    case 4: draw_emblem(0, 0); break;
    default: warning_int(2, ncor); break;
  }
}

void tvlsiz(int n) {
  if (check_level(1, 3, "tvlsiz")) return;
  if (check_range(n, 1, 10000)) return;
  vector_state().emblem_size = n;
}

void tvlang(float a) {
  if (check_level(1, 3, "tvlang")) return;
  if (!std::isfinite(a)) {
    warning(2);  // an angle that is not a number turns the emblem nowhere
    return;
  }
  vector_state().emblem_angle = a;
}

void tvlpos(int nx, int ny) {
  if (check_level(1, 3, "tvlpos")) return;
  set_emblem_position(nx, ny);
}

void tvlcor(int nx, int ny) {
  if (check_level(1, 3, "tvlcor")) return;
  set_emblem_position(nx, ny);
}

void tvlclr(int nbg, int nfg) {
  if (check_level(1, 3, "tvlclr")) return;
  set_emblem_colours(nbg, nfg);
}

void coltvl(int nbg, int nfg) {
  if (check_level(1, 3, "coltvl")) return;
  set_emblem_colours(nbg, nfg);
}

void nofill(void) {
  if (check_level(1, 3, "nofill")) return;
  vector_state().emblem_fill = false;
}

void sortr2(float* x, float* y, int n, const char* order) {
  if (check_level(0, 3, "sortr2")) return;
  const char first = order ? order[0] : '\0';
  if (first != 'A' && first != 'a' && first != 'D' && first != 'd') {
    warning_text(2, order ? order : "");
    return;
  }
  if (n < 2 || !x || !y) return;
  sort_pairs(x, y, n, first == 'A' || first == 'a');
}

}  // extern "C"
