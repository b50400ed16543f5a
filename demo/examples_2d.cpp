// Two-dimensional examples: curves, symbols, logarithmic axes,
// interpolation, line styles, legends and shading patterns.
#include <cmath>
#include <cstdio>
#include <string>

#include "demo/examples.h"
#include "veltra.h"

namespace {

// Draws eight separate plots, each a full run of library calls from velini to velfin. A page
// format is chosen before velini, and axis position, length and names before graf; curves and
// user_to_plot conversions come after graf because they depend on its scaling. The sine and cosine
// plots share three file-level arrays, which each of them fills again before drawing. Point counts
// are passed as plain numbers, so a changed array size must be followed in the calls.
constexpr float kDegree = 0.017453292222222222f;

float xs[100], y1s[100], y2s[100];

void sine_and_cosine() {
  for (int i = 0; i < 100; ++i) {
    // Dividing by 99, not 100, puts the last of the 100 points on the axis end: i = 99 gives 99 *
    // 360 / 99 = 360.
    xs[i] = float(i) * 360.0f / 99.0f;
    y1s[i] = std::sin(xs[i] * kDegree);
    y2s[i] = std::cos(xs[i] * kDegree);
  }
}

// The x values ascend but are unevenly spaced, which makes the methods differ visibly; all points
// fit the axes 0..20 and 0..10 set in example_interpolation.
const float kInterpolationX[16] = {0, 1, 3, 4.5f, 6, 8, 9, 11, 12, 12.5f, 13, 15, 16, 17, 19, 20};
const float kInterpolationY[16] = {2, 4, 4.5f, 3, 1, 7, 2, 3, 5, 2, 2.5f, 2, 4, 6, 5.5f, 4};

const int kVectorTypes[20] = {0,    1111, 1311, 1421, 1531, 1701, 1911, 3111, 3311, 3421,
                              3531, 3703, 4221, 4302, 4413, 4522, 4701, 5312, 5502, 5703};

std::string integer_text(int n) { return std::to_string(n); }

// Both callers run this after velini and before graf, which draws the axes with these settings.
void sine_axis_settings() {
  axspos(450, 1800);
  axslen(2200, 1200);
  name("X-axis", "x");
  name("Y-axis", "y");
  labdig(-1, "x");
  ticks(10, "xy");
}

}  // namespace

extern "C" {

void example_curve(void) {
  sine_and_cosine();
  velini();
  pagera();
  hwfont();
  sine_axis_settings();
  titlin("Demonstration of CURVE", 1);
  titlin("SIN(X), COS(X)", 3);
  graf(0, 360, 0, 90, -1, 1, -1, 0.5f);
  title();
  color("red");
  curve(xs, y1s, 100);
  color("green");
  curve(xs, y2s, 100);
  color("fore");
  // Set only after both curves, so that just the zero line is dashed.
  dash();
  zero_line_x();
  velfin();
}

void example_symbols(void) {
  setpag("da4p");
  velini();
  pagera();
  color("yellow");
  hwfont();
  height(60);
  messag("Symbols", (2100 - nlmess("Symbols")) / 2, 200);
  height(50);
  hsymbl(120);
  int nx = 0, ny = 150;
  for (int i = 0; i <= 21; ++i) {
    // Four symbols to a row: a multiple of 4 moves down 400 and back to x = 550, so symbol 5 lands
    // at (900, 950). The start value 150 puts the first row at 550.
    if (i % 4 == 0) {
      ny += 400;
      nx = 550;
    } else {
      nx += 350;
    }
    const std::string t = integer_text(i);
    messag(t.c_str(), nx - nlmess(t.c_str()) / 2, ny + 150);
    symbol(i, nx, ny);
  }
  velfin();
}

void example_log_axes(void) {
  setpag("da4p");
  velini();
  pagera();
  hwfont();
  axslen(1400, 500);
  name("X-axis", "x");
  name("Y-axis", "y");
  axsscl("log", "xy");
  titlin("Logarithmic Scaling", 2);
  const char* const types[3] = {"LOG", "FLOAT", "ELOG"};
  for (int i = 1; i <= 3; ++i) {
    labdig(-1, "xy");
    // Only the middle system has one decimal on y; the labdig call above undoes this for the third
    // pass. The blank x name is not undone and holds for the third system too.
    if (i == 2) {
      labdig(1, "y");
      name(" ", "x");
    }
    // Page y grows downwards, so the systems stack from the bottom up at 2650, 1850 and 1050. The
    // title therefore waits for the last pass, which draws the top one.
    axspos(500, 3450 - 800 * i);
    color("yellow");
    const std::string caption = std::string("Labels: ") + types[i - 1];
    messag(caption.c_str(), 600, 3050 - 800 * i);
    color("fore");
    labels(types[i - 1], "xy");
    graf(0, 3, 0, 1, -1, 2, -1, 1);
    if (i == 3) {
      height(50);
      title();
    }
    end_axis_system();
  }
  velfin();
}

void example_interpolation(void) {
  setpag("da4p");
  velini();
  hwfont();
  pagera();
  incmrk(1);
  hsymbl(25);
  titlin("Interpolation Methods", 1);
  axslen(1500, 350);
  setgrf("line", "line", "line", "line");
  const char* const methods[6] = {"SPLINE", "STEM", "BARS", "STAIRS", "STEP", "LINEAR"};
  for (int i = 0; i <= 5; ++i) {
    // The step of 350 equals the axis height, so the six systems join without gaps, from 2700 up
    // to 950.
    axspos(350, 2700 - 350 * i);
    polcrv(methods[i]);
    marker(0);
    graf(0, 20, 0, 5, 0, 10, 0, 5);
    // The caption sits at user point (1, 8), converted anew in each pass because the axis system
    // has moved.
    const int nx = user_to_plot_x(1), ny = user_to_plot_y(8);
    color("yellow");
    messag(methods[i], nx, ny);
    curve(kInterpolationX, kInterpolationY, 16);
    color("fore");
    if (i == 5) {
      height(50);
      title();
    }
    end_axis_system();
  }
  velfin();
}

void example_line_styles(void) {
  setpag("da4p");
  velini();
  setvlt("small");
  pagera();
  center();
  // No call below selects a style by name: each curve call moves on to the next one, so the order
  // of the styles array must match the library's cycle.
  chncrv("both");
  hwfont();
  name("X-axis", "x");
  name("Y-axis", "y");
  titlin("Demonstration of Curve", 1);
  titlin("Line Styles", 3);
  graf(0, 10, 0, 2, 0, 10, 0, 2);
  title();
  const char* const styles[8] = {"SOLID", "DOT", "DASH", "CHNDSH", "CHNDOT", "DASHM", "DOTL", "DASHL"};
  for (int i = 1; i <= 8; ++i) {
    const float y = 9.5f - float(i);
    messag(styles[i - 1], user_to_plot_x(1), user_to_plot_y(y) - 20);
    const float cx[2] = {3, 9}, cy[2] = {y, y};
    curve(cx, cy, 2);
  }
  velfin();
}

void example_legend(void) {
  sine_and_cosine();
  velini();
  hwfont();
  pagera();
  sine_axis_settings();
  titlin("Demonstration of Curve", 1);
  titlin("Legend", 3);
  graf(0, 360, 0, 90, -1, 1, -1, 0.5f);
  title();
  zero_line_x();
  chncrv("both");
  curve(xs, y1s, 100);
  curve(xs, y2s, 100);
  // Two lines of 7 characters and a terminator; "sin (x)" fills its line exactly, so longer texts
  // need a larger width here and in legini.
  char buffer[2 * 7 + 1];
  legini(buffer, 2, 7);
  legpos(user_to_plot_x(190), user_to_plot_y(0.75f));
  leglin(buffer, "sin (x)", 1);
  leglin(buffer, "cos (x)", 2);
  legtit("Legend");
  legend(buffer, 3);
  velfin();
}

void example_area_patterns(void) {
  velini();
  setvlt("small");
  pagera();
  hwfont();
  height(50);
  const char* caption = "Shading Patterns (AREAF)";
  messag(caption, (2970 - nlmess(caption)) / 2, 200);
  int k = 0;
  for (int i = 0; i <= 2; ++i) {
    const int ny = 350 + 600 * i;
    for (int j = 0; j <= 5; ++j) {
      // Six boxes 300 wide at steps of 400 end at 2635, leaving the same 335 margin on the right
      // of the 2970 wide page as on the left.
      const int nx = 335 + 400 * j;
      const int n = 6 * i + j;
      shdpat(n);
      // Colours run 1 to 8 and start over, so the ninth box has colour 1 again while the pattern
      // number goes on to 17.
      k = k % 8 + 1;
      setclr(k);
      const int px[4] = {nx, nx + 300, nx + 300, nx}, py[4] = {ny, ny, ny + 400, ny + 400};
      areaf(px, py, 4);
      const std::string t = integer_text(n);
      messag(t.c_str(), nx + (300 - nlmess(t.c_str())) / 2, ny + 460);
    }
  }
  velfin();
}

void example_vectors(void) {
  velini();
  color("cyan");
  pagera();
  hwfont();
  height(60);
  messag("Vectors", (2970 - nlmess("Vectors")) / 2, 200);
  height(50);
  int nx = 300, ny = 400;
  for (int i = 0; i < 20; ++i) {
    // The second ten start a new column, half the page width of 2970 to the right.
    if (i == 10) {
      nx += 1485;
      ny = 400;
    }
    const std::string t = integer_text(kVectorTypes[i]);
    messag(t.c_str(), nx - nlmess(t.c_str()), ny - 25);
    vector(nx + 100, ny, nx + 1000, ny, kVectorTypes[i]);
    ny += 160;
  }
  velfin();
}

}  // extern "C"
