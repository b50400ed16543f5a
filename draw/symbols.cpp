// Plot symbols: polylines in a 100 x 100 design box (y downwards),
// scaled to the symbol size; symbols 16 to 21 are filled.
#include "draw/symbols.h"

#include <cmath>

#include "draw/fill.h"
#include "draw/pen.h"
#include "draw/shield.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

namespace {

// Design points of the basic outlines, one after another.
const short kX[] = {
    -50, -50, 50,  50,  -50,                           // 0 square
    -20, -50, -50, -20, 20,  50,  50,  20,  -20,       // 5 octagon
    0,   50,  -50, 0,                                  // 14 triangle, apex up
    -50, 50,  0,   0,                                  // 18 plus
    -50, 50,  50,  -50,                                // 22 cross
    0,   50,  0,   -50, 0,                             // 26 diamond
    -50, 0,   50,  -50,                                // 31 triangle, apex down
    49,  42,  27,  9,   -9,  -27, -42, -49, -49, -42,  // 35 circle
    -27, -9,  9,   27,  42,  49,  49};
const short kY[] = {
    -50, 50,  50,  -50, -50,                          // square
    -50, -20, 20,  50,  50,  20,  -20, -50, -50,      // octagon
    -50, 50,  50,  -50,                               // triangle, apex up
    0,   0,   -50, 50,                                // plus
    -50, 50,  -50, 50,                                // cross
    -50, 0,   50,  0,   -50,                          // diamond
    -50, 50,  -50, -50,                               // triangle, apex down
    -9,  -27, -42, -49, -49, -42, -27, -9,  9,   27,  // circle
    42,  49,  49,  42,  27,  9,   -9};

// Per symbol: the number of polylines, then (first point, point count).
const short kPolylines[] = {
    1, 0,  5,                      // 0 square
    1, 5,  9,                      // 1 octagon
    1, 14, 4,                      // 2 triangle
    2, 18, 2, 20, 2,               // 3 plus
    2, 22, 2, 24, 2,               // 4 cross
    1, 26, 5,                      // 5 diamond
    1, 31, 4,                      // 6 triangle, apex down
    3, 0,  5, 22, 2, 24, 2,        // 7 square with cross
    4, 18, 2, 20, 2, 22, 2, 24, 2, // 8 star
    3, 26, 5, 18, 2, 20, 2,        // 9 diamond with plus
    3, 5,  9, 18, 2, 20, 2,        // 10 octagon with plus
    2, 31, 4, 14, 4,               // 11 two triangles
    3, 0,  5, 18, 2, 20, 2,        // 12 square with plus
    3, 5,  9, 22, 2, 24, 2,        // 13 octagon with cross
    2, 0,  5, 14, 4,               // 14 square with triangle
    1, 35, 17,                     // 15 circle
    1, 0,  5,                      // 16 filled square
    1, 5,  9,                      // 17 filled octagon
    1, 14, 4,                      // 18 filled triangle
    1, 26, 5,                      // 19 filled diamond
    1, 31, 4,                      // 20 filled triangle, apex down
    1, 35, 17,                     // 21 filled circle
};

constexpr int kSymbolCount = 22;
constexpr int kMaxOutline = 17;

int polyline_entry(int n) {
  int at = 0;
  for (int i = 0; i < n; ++i) at += 1 + 2 * kPolylines[at];
  return at;
}

void solid_segment(const float* xp, const float* yp, void*) {
  pen_start(xp[0], yp[0]);
  pen_append(xp[1], yp[1]);
}

}  // namespace

void shield_symbol(int nx, int ny);

void draw_symbol(int n, int nx, int ny) {
  if (n < 0 || n >= kSymbolCount) return;
  const float cx = float(nx) + float(pen_state().origin_x);
  const float cy = float(ny) + float(pen_state().origin_y);
  const float scale = float(symbol_state().size) / 100.0f;
  const float r = -symbol_state().angle * kFloatDegToRad;
  const float s = std::sin(r), c = std::cos(r);
  const bool rotated = symbol_state().angle != 0;
  const int entry = polyline_entry(n);
  float xs[kMaxOutline], ys[kMaxOutline];
  for (int line = 0; line < kPolylines[entry]; ++line) {
    const int first = kPolylines[entry + 1 + 2 * line], count = kPolylines[entry + 2 + 2 * line];
    for (int i = 0; i < count; ++i) {
      float u = kX[first + i], v = kY[first + i];
      if (rotated) {
        const float ru = u * c - v * s;
        v = u * s + v * c;
        u = ru;
      }
      xs[i] = cx + u * scale, ys[i] = cy + v * scale;
    }
    pen_start(xs[0], ys[0]);
    for (int i = 1; i < count; ++i) pen_append(xs[i], ys[i]);
    if (n >= 16) {
      alignas(int) char memory[2048];
      static_assert(sizeof memory >= 2 * (kMaxOutline + 1) * sizeof(int) +
                                         (kMaxIntersections + 11) * sizeof(int) +
                                         2 * kMaxIntersections * sizeof(float));
      // The outline without its closing point is the polygon.
      scan_fill(count - 1, xs, ys, 0.75f, scan_scratch_in(memory, count - 1), solid_segment,
                nullptr);
    }
  }
  if (shield_enabled(kShieldSymbols)) {
    pen_flush();
    shield_symbol(nx, ny);
  }
}

// A symbol keeps a square of 1.2 sizes free, turned with it about its
// corner, which is placed where the turned square's corner lies.
void shield_symbol(int nx, int ny) {
  const float size = float(symbol_state().size);
  const float r = symbol_state().angle * kFloatDegToRad;
  const float u = -0.6f * size, v = -0.6f * size;
  const float s = std::sin(r), c = std::cos(r);
  const float x = float(nx) + u * c + v * s, y = float(ny) - u * s + v * c;
  register_shield_rect(kShieldSymbols, int(bounded_plot_value(x)), int(bounded_plot_value(y)),
                       int(1.2f * size), int(1.2f * size),
                       symbol_state().angle);
}

void symbol_defaults() {
  symbol_state().size = 36;
  symbol_state().angle = 0;
  symbol_state().marker = 0;
}

}  // namespace veltra

using namespace veltra;

extern "C" {

void symbol(int n, int nx, int ny) {
  if (check_level(1, 3, "symbol")) return;
  if (check_range(n, 0, kSymbolCount - 1)) return;
  const long long x = (long long)nx + pen_state().origin_x, y = (long long)ny + pen_state().origin_y;
  if (x < 0 || x > g().page.width || y < 0 || y > g().page.height) {
    ++g().kernel.warning_count;
    if (g().kernel.error_output_mode != kWarningsOff)
      emit_warning(0, "symbol", c_format("(%d/%d) out of page", nx, ny).c_str(),
                   c_format(" >>>> (%d/%d) out of page in symbol!\n", nx, ny));
  }
  draw_symbol(n, nx, ny);
}

void hsymbl(int n) {
  if (check_level(1, 3, "hsymbl")) return;
  if (check_range(n, 1, 10000)) return;
  symbol_state().size = n;
}

void marker(int n) {
  if (check_level(1, 3, "marker")) return;
  if (check_range(n, 0, kSymbolCount - 1)) return;
  symbol_state().marker = n;
}

}  // extern "C"
