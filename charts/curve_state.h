// State of curves and legends, and the internal services other chart
// routines use to count curves and to register legend entries.
#pragma once

#include "kernel/context.h"

#include "draw/draw_state.h"

namespace veltra {

constexpr int kLegendEntries = 30;
constexpr int kMaxLegendLines = 30;
constexpr int kMaxLegendChars = 80;
constexpr int kMaxLegendTitle = 20;
constexpr int kMaxLinePattern = 10;
constexpr int kMaxSplineOrder = 11;  // splmod allows k up to 10: order k + 1

// Interpolation modes of polcrv, in keyword order.
enum CurveMode { kLine, kStep, kBars, kSpline, kParametricSpline, kStem, kStairs };

// Bits of the attribute change mode.
constexpr int kChangeColour = 1, kChangeLine = 2;

// What a legend line shows for one curve, bar series or pie sector.
struct LegendEntry {
  int colour = 0;
  int line_type = -1;  // -1: no line sample
  float pattern[kMaxLinePattern] = {1.0f};  // the dash pattern the curve had
  int pattern_length = 1;
  int symbol = -1;  // -1: no symbol
  int passes = 1;
  int fill_pattern = -1;  // shading code of a filled sample, -1: a curve
};

struct CurveState {
  int mode = kLine;
  int symbol_increment = 0;  // 0 lines only, n > 0 also every n-th symbol, n < 0 symbols only
  int change_mode = 0;       // chncrv: 0 NONE, 1 COLO, 2 LINE, 3 BOTH (both bits)
  int spline_order = 3;      // the B-splines have order spline_order + 1
  int spline_points = 200;
  float bar_width = 0.75f;   // BARS mode and bar graphs: > 0 fraction, < 0 plot units
  bool report_outside = true;  // points outside the scaling are reported
  int passes = 1;            // parallel strokes per curve
  int counter = 1;           // 1..30: colour and line style sequences
  int legend_count = 1;      // number of the next legend entry
  bool record = true;        // the next curve is recorded for the legend
  int per_call = 1;
  // Set by bars, pies and shaded areas before they record an entry; the
  // line routines clear it.
  bool area_entries = false;
  int entry_count = 0;  // highest legend entry recorded in this axis system
  LegendEntry entries[kLegendEntries];
};

// Legend settings; they survive velini, only legini resets them.
struct LegendState {
  bool initialised = false;
  int lines = 0;       // nlin
  int line_chars = 0;  // nmax
  char title[kMaxLegendTitle + 1] = "Legende";
  bool position_set = false;
  int x = 0, y = 0;            // upper left corner given by legpos
  float line_factor = 4.0f;    // sample length in character heights
  float spacing_factor = 0.5f; // margins in line spacings
  int widest = 0;              // widest legend text, plot units
  int box_width = 0, box_height = 0;
  bool title_wider = false;
};

// Stores the current attributes as legend entry n (1..30); line entries
// unless area_entries is set.
void record_curve_attributes(int n);
// Colour and line style of the curve counter (chncrv), and the legend
// entry of the curve when one is due.
void apply_curve_attributes();
// Prints the out-of-axis line of every point outside the axis scaling
// when the report flag is on and warnings are printed.
void report_out_of_axis(const float* x, const float* y, int n);
// Advances colour, line style, symbol and legend counting after a curve.
void advance_curve_counters();

// One curve routine's drawing (curve, curvmp, curv3d): made, it keeps the
// colour, line style and out-of-axis report flag and applies the curve's
// attributes; start_lines flushes what is pending and clips to the axis
// window, so that only the curve's own lines meet it; finish flushes,
// unclips, gives the settings back and counts the curve.
class CurveRun {
 public:
  CurveRun();
  void start_lines();
  void finish();

 private:
  int colour_;
  LineState line_;
  bool report_;
};
// Width and height of the legend box for the lines in cbuf (nullptr: the
// widest text that leglin measured).
int legend_box_width(const char* cbuf);
int legend_box_height();

// An interpolating spline through n points, in a work area of its own.
struct SplineFit {
  float* work = nullptr;
  int n = 0, order = 0;
  bool parametric = false;  // x and y are functions of the chord length
  float* params = nullptr;  // the parameter of each point
  float* coef_x = nullptr;
  float* coef_y = nullptr;
  float* knots = nullptr;  // n + order
};
// Fits the spline of the given order (k + 1); returns 0, or the number of
// the warning that stops it: 31 point count, 32 x not increasing, 38
// singular, 53 no memory. Free the fit with free_spline in every case.
int fit_spline(SplineFit& s, const float* x, const float* y, int n, int order, bool parametric);
void free_spline(SplineFit& s);
// Value at parameter u; left is a search hint kept between calls. x is
// set only for parametric splines.
void evaluate_spline(const SplineFit& s, float u, int* left, float* x, float* y);

// Defaults of single settings, for reset: "BARW", "CHNC", "POLC",
// "SPLM" and "NOCL".
void restore_bar_width();
void restore_curve_change();
void restore_interpolation();
void restore_spline_mode();
void restore_clipping_of_curves();

// Registers the legend box as a shielded region when legend shielding is
// on.
void shield_legend_box();

extern const ContextSlot<CurveState> curve_state_slot;
inline CurveState& curve_state() { return curve_state_slot.get(); }
extern const ContextSlot<LegendState> legend_state_slot;
inline LegendState& legend_state() { return legend_state_slot.get(); }

}  // namespace veltra
