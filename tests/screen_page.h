// A page of lines, shaded areas, filled rectangles, colours and stroke
// text that the screen tests draw on a window and on a raster device.
// The curve keeps clear of the axis lines: a screen clips curves a pixel
// further inside them than the raster devices do.
#pragma once

#include "veltra.h"

namespace veltra::test {

inline void draw_screen_test_page() {
  static const float xs[] = {30, 60, 120, 180, 240, 300, 330};
  static const float ys[] = {0.5f, 0.87f, 0.87f, 0, -0.87f, -0.87f, -0.5f};
  static const int ax[] = {300, 900, 600}, ay[] = {1900, 1900, 1500};
  pagera();
  graf(0, 360, 0, 90, -1, 1, -1, 0.5f);
  color("red");
  curve(xs, ys, 7);
  color("fore");
  shdpat(16);
  setclr(120);
  areaf(ax, ay, 3);
  point(2500, 300, 200, 120, 200);
  setclr(60);
  messag("Screen page", 1200, 150);
}

}  // namespace veltra::test
