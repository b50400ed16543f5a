// Chart examples: shading patterns of pie sectors, grouped, stacked and
// labelled bar graphs, and pie charts with inside and outside labels.
#include <string>

#include "demo/examples.h"
#include "veltra.h"

namespace {

// Draws three chart pages from small constant tables, each in its own run from velini to velfin.
// Legend texts are packed into a local buffer by legini and leglin, then handed to legend or
// piegrf. Settings made in one pass of a loop carry into the next, so the order of the passes and
// the reset calls between them matter.
const float kBarX[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
const float kBarZero[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
// At each x the three series rise from kBarY1 to kBarY3, which the stacked graph needs, as it uses
// one series as the base of the next.
const float kBarY1[9] = {1.0f, 1.5f, 2.5f, 1.3f, 2.0f, 1.2f, 0.7f, 1.4f, 1.1f};
const float kBarY2[9] = {2.0f, 2.7f, 3.5f, 2.1f, 3.2f, 1.9f, 2.0f, 2.3f, 1.8f};
const float kBarY3[9] = {4.0f, 3.5f, 4.5f, 3.7f, 4.0f, 2.9f, 3.0f, 3.2f, 2.6f};
const float kPieData[5] = {1.0f, 2.5f, 2.0f, 2.7f, 1.8f};

}  // namespace

extern "C" {

void example_pie_patterns(void) {
  float values[18];
  // Equal values give 18 equal sectors of 20 degrees.
  for (float& v : values) v = 1.0f;
  setpag("da4p");
  velini();
  setvlt("small");
  pagera();
  hwfont();
  axspos(250, 2700);
  axslen(1600, 2200);
  titlin("Shading Patterns (PIEGRF)", 3);
  height(50);
  char buffer[18 * 2 + 1];
  legini(buffer, 18, 2);
  // Legend lines count from 1 but patterns from 0, hence i + 1; two characters per line suffice up
  // to "17".
  for (int i = 0; i <= 17; ++i) leglin(buffer, std::to_string(i).c_str(), i + 1);
  chnpie("both");
  labels("none", "pie");
  piegrf(buffer, 1, values, 18);
  title();
  velfin();
}

void example_bar_graphs(void) {
  setpag("da4p");
  velini();
  pagera();
  hwfont();
  ticks(1, "x");
  intax();
  axslen(1600, 700);
  titlin("Bar Graphs (BARS)", 3);
  char buffer[3 * 8 + 1];
  legini(buffer, 3, 8);
  leglin(buffer, "FIRST", 1);
  leglin(buffer, "SECOND", 2);
  leglin(buffer, "THIRD", 3);
  legtit(" ");
  shdpat(5);
  for (int i = 1; i <= 3; ++i) {
    // Set from the second pass on, so only the lowest system, at y = 2700, has x labels.
    if (i > 1) labels("none", "x");
    axspos(300, 3500 - 800 * i);
    graf(0, 10, 0, 1, 0, 5, 0, 1);
    if (i == 1) {
      bargrp(3, 0.15f);
      color("red");
      bars(kBarX, kBarZero, kBarY1, 9);
      color("green");
      bars(kBarX, kBarZero, kBarY2, 9);
      color("blue");
      bars(kBarX, kBarZero, kBarY3, 9);
      color("fore");
      // Ends the grouping, since the next pass must put its bars on top of each other, not side by
      // side.
      reset("bargrp");
      legend(buffer, 7);
    } else if (i == 2) {
      height(30);
      labels("delta", "bars");
      labpos("center", "bars");
      color("red");
      bars(kBarX, kBarZero, kBarY1, 9);
      color("green");
      // Each series starts where the one before ended: at x = 1 the pieces run 0 to 1, 1 to 2 and
      // 2 to 4.
      bars(kBarX, kBarY1, kBarY2, 9);
      color("blue");
      bars(kBarX, kBarY2, kBarY3, 9);
      color("fore");
      reset("height");
      legend(buffer, 7);
    } else {
      labels("second", "bars");
      labpos("outside", "bars");
      color("red");
      bars(kBarX, kBarZero, kBarY1, 9);
      color("fore");
      height(50);
      title();
    }
    end_axis_system();
  }
  velfin();
}

void example_pie_charts(void) {
  setpag("da4p");
  velini();
  pagera();
  hwfont();
  axslen(1600, 1000);
  titlin("Pie Charts (PIEGRF)", 2);
  chnpie("both");
  char buffer[5 * 8 + 1];
  legini(buffer, 5, 8);
  leglin(buffer, "FIRST", 1);
  leglin(buffer, "SECOND", 2);
  leglin(buffer, "THIRD", 3);
  leglin(buffer, "FOURTH", 4);
  leglin(buffer, "FIFTH", 5);
  // Fixes the pattern for each of the five places in the cycle before any pie is drawn, so both
  // pies look alike.
  patcyc(1, 7);
  patcyc(2, 4);
  patcyc(3, 13);
  patcyc(4, 3);
  patcyc(5, 5);
  for (int i = 0; i <= 1; ++i) {
    axspos(250, 2800 - 1200 * i);
    if (i == 1) {
      labels("data", "pie");
      labpos("external", "pie");
    }
    // The data add up to 10, so the value 2.5 takes a quarter of the circle.
    piegrf(buffer, 1, kPieData, 5);
    if (i == 1) {
      height(50);
      title();
    }
    end_axis_system();
  }
  velfin();
}

}  // extern "C"
