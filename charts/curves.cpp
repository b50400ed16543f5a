// Curves in 2-D axis systems: interpolation modes, symbols at the points,
// attribute cycling from curve to curve, and the legend entries.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/axes.h"
#include "draw/pen.h"
#include "draw/symbols.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

namespace {

constexpr int kChunk = 256;  // points converted to plot coordinates at once
constexpr int kSymbolCycle = 20;

bool any_non_positive(const float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!(v[i] > 0)) return true;
  return false;
}

// Warning 27 once per offending array; true when the curve may be drawn.
bool log_values_valid(const float* x, const float* y, int n) {
  bool valid = true;
  if (axes_state().axis[0].log && any_non_positive(x, n)) {
    warning(27);
    valid = false;
  }
  if (axes_state().axis[1].log && any_non_positive(y, n)) {
    warning(27);
    valid = false;
  }
  return valid;
}

bool outside(float v, const AxisScaling& s) { return v < s.user_min || v > s.user_max; }

bool needs_exponent(float v) {
  const float a = std::fabs(v);
  return (a < 1e-6f && v != 0) || a > 1e6f;
}

void report_outside_point(float x, float y) {
  std::string values = "(";
  values += c_format(needs_exponent(x) ? "%12.4e /" : "%f /", double(x));
  values += c_format(needs_exponent(y) ? "%12.4e)" : " %f)", double(y));
  report_out_of_axis(values);
}

// The line style of curve counter c: the eight line types in turn.
int sequence_line_type(int c) {
  const int k = c % 8;
  return (k == 0 ? 8 : k) - 1;
}

// Whether any point lies outside the axis scaling: branch-free, so that
// the loop vectorises.
bool any_out_of_axis(const float* x, const float* y, int n) {
  const float x_min = axes_state().sx.user_min, x_max = axes_state().sx.user_max;
  const float y_min = axes_state().sy.user_min, y_max = axes_state().sy.user_max;
  int any = 0;
  for (int i = 0; i < n; ++i)
    any |= (x[i] < x_min) | (x[i] > x_max) | (y[i] < y_min) | (y[i] > y_max);
  return any;
}

void print_out_of_axis(const float* x, const float* y, int n) {
  for (int i = 0; i < n; ++i)
    if (outside(x[i], axes_state().sx) || outside(y[i], axes_state().sy)) report_outside_point(x[i], y[i]);
}

bool out_of_axis_reported() {
  return curve_state().report_outside && g().kernel.error_output_mode != kWarningsOff;
}

// Whether converted points, which are clamped far inside the plot bound,
// stay inside it with the origin added.
bool origin_keeps_points_valid() {
  constexpr int kOriginLimit = 8000000;
  const PenState& p = pen_state();
  return std::abs(p.origin_x) <= kOriginLimit && std::abs(p.origin_y) <= kOriginLimit;
}

// Whether the lines of a curve can be drawn without a warning, so that the
// points outside the axis scaling may be reported chunk by chunk as the
// lines are drawn, with the same text as a report before them.
bool lines_draw_without_warnings() {
  const CurveState& c = curve_state();
  return c.mode == kLine && c.symbol_increment == 0 && c.passes >= 1 && !axes_state().transform &&
         origin_keeps_points_valid();
}

// LINE on linear axes: the points converted straight into the pen's
// pending polyline in runs. Returns how many points are drawn: fewer
// when the pen must take the points one by one.
int draw_linear_into_pen(const float* x, const float* y, int n, bool* report) {
  float px = x[0], py = y[0];
  user_to_plot_points(&px, &py, 1);
  if (*report && any_out_of_axis(x, y, 1)) {
    print_out_of_axis(x, y, n);
    *report = false;
  }
  plot_move(px, py);
  const float ox = float(pen_state().origin_x), oy = float(pen_state().origin_y);
  int at = 1;
  while (at < n) {
    float *run_x, *run_y;
    const int m = std::min(pen_open_run(&run_x, &run_y), n - at);
    if (m <= 0) break;
    if (user_to_plot_linear(x + at, y + at, run_x, run_y, m, ox, oy) && *report) {
      print_out_of_axis(x + at, y + at, n - at);
      *report = false;
    }
    pen_commit_run(m);
    at += m;
  }
  return at;
}

// LINE: one polyline, straight into the pen on linear axes, else (and for
// what the pen takes point by point) converted in chunks. With report, the
// points outside the axis scaling are printed before the first run or
// chunk that holds one is drawn: one pass over the data instead of two.
void draw_linear(const float* x, const float* y, int n, bool report) {
  const bool into_pen = axes_linear() && origin_keeps_points_valid();
  int at = into_pen ? draw_linear_into_pen(x, y, n, &report) : 0;
  float px[kChunk], py[kChunk];
  for (; at < n; at += kChunk) {
    const int m = std::min(kChunk, n - at);
    if (report && any_out_of_axis(x + at, y + at, m)) {
      print_out_of_axis(x + at, y + at, n - at);
      report = false;
    }
    user_to_plot_points(x + at, y + at, px, py, m);
    int i = 0;
    if (at == 0) {
      plot_move(px[0], py[0]);
      i = 1;
    }
    plot_draw_many(px + i, py + i, m - i);
  }
}

// STEP: a horizontal step centred on every point, the jumps half-way.
void draw_steps(const float* x, const float* y, int n) {
  float d = (x[1] - x[0]) / 2;
  user_move(x[0] - d, y[0]);
  user_draw(x[0], y[0]);
  for (int i = 1; i < n; ++i) {
    d = (x[i] - x[i - 1]) / 2;
    user_draw(x[i - 1] + d, y[i - 1]);
    user_draw(x[i - 1] + d, y[i]);
    user_draw(x[i], y[i]);
  }
  user_draw(x[n - 1] + d, y[n - 1]);
}

// BARS: three-sided bars from the origin line, in user units for a
// relative width, in plot units for an absolute one.
void draw_bar_outlines(const float* x, const float* y, int n) {
  const float w = curve_state().bar_width;
  if (w > 0) {
    const AxisScaling& sy = axes_state().sy;
    const float base = axes_state().axis[1].log ? std::pow(10.0f, sy.start) : sy.start;
    const float d = (x[1] - x[0]) * w / 2;
    for (int i = 0; i < n; ++i) {
      user_move(x[i] - d, base);
      user_draw(x[i] - d, y[i]);
      user_draw(x[i] + d, y[i]);
      user_draw(x[i] + d, base);
    }
    return;
  }
  const float d = std::fabs(w) / 2, base = axes_state().y0f;
  for (int i = 0; i < n; ++i) {
    float px = x[i], py = y[i];
    user_to_plot_points(&px, &py, 1);
    plot_move(px - d, base);
    plot_draw(px - d, py);
    plot_draw(px + d, py);
    plot_draw(px + d, base);
  }
}

void draw_stems(const float* x, const float* y, int n) {
  for (int i = 0; i < n; ++i) {
    user_move(x[i], 0);
    user_draw(x[i], y[i]);
  }
}

void draw_stairs(const float* x, const float* y, int n) {
  user_move(x[0], y[0]);
  for (int i = 1; i < n; ++i) {
    user_draw(x[i], y[i - 1]);
    user_draw(x[i], y[i]);
  }
}

// m - 1 interpolated points between the first and the last data point.
void draw_spline(const SplineFit& s, const float* x, const float* y, int n) {
  const int m = curve_state().spline_points;
  int left = 0;
  user_move(x[0], y[0]);
  if (s.parametric) {
    const float t0 = s.params[0], t1 = s.params[n - 1];
    for (int j = 1; j < m; ++j) {
      float px, py;
      evaluate_spline(s, t0 + float(j) * (t1 - t0) / float(m), &left, &px, &py);
      user_draw(px, py);
    }
  } else if (axes_state().axis[0].log) {
    const float l0 = std::log10(x[0]), l1 = std::log10(x[n - 1]);
    for (int j = 1; j < m; ++j) {
      const float u = std::pow(10.0f, l0 + float(j) * (l1 - l0) / float(m));
      float v;
      evaluate_spline(s, u, &left, nullptr, &v);
      user_draw(u, v);
    }
  } else {
    for (int j = 1; j < m; ++j) {
      const float u = x[0] + float(j) * (x[n - 1] - x[0]) / float(m);
      float v;
      evaluate_spline(s, u, &left, nullptr, &v);
      user_draw(u, v);
    }
  }
  user_draw(x[n - 1], y[n - 1]);
}

void draw_curve_lines(const float* x, const float* y, int n, const SplineFit* spline, bool report) {
  switch (curve_state().mode) {
    case kLine: draw_linear(x, y, n, report); break;
    case kStep: draw_steps(x, y, n); break;
    case kBars: draw_bar_outlines(x, y, n); break;
    case kSpline:
    case kParametricSpline: draw_spline(*spline, x, y, n); break;
    case kStem: draw_stems(x, y, n); break;
    case kStairs: draw_stairs(x, y, n); break;
    default: break;
  }
}

// Each pass is shifted sideways: offsets 0, 1, -1, 2, -2, ... The first
// one reports the points outside the axis scaling when report is set.
void draw_passes(const float* x, const float* y, int n, bool report) {
  SplineFit spline;
  const bool splined = curve_state().mode == kSpline || curve_state().mode == kParametricSpline;
  if (splined) {
    const int fault = fit_spline(spline, x, y, n, curve_state().spline_order + 1,
                                 curve_state().mode == kParametricSpline);
    if (fault) {
      if (fault == 31)
        warning_int(31, n);
      else
        warning(fault);
      free_spline(spline);
      return;
    }
  }
  for (int p = 1; p <= curve_state().passes; ++p) {
    pen_state().line_offset = float((p % 2 ? -p : p) / 2);
    reset_dash_phase();
    draw_curve_lines(x, y, n, &spline, report && p == 1);
  }
  pen_state().line_offset = 0;
  if (splined) free_spline(spline);
}

void draw_point_symbols(const float* x, const float* y, int n) {
  const int step = std::abs(curve_state().symbol_increment);
  for (int i = 0; i < n; i += step)
    draw_symbol(symbol_state().marker, user_to_plot_x_internal(x[i]), user_to_plot_y_internal(y[i]));
}

}  // namespace

void record_curve_attributes(int n) {
  CurveState& c = curve_state();
  if (n < 1 || n > kLegendEntries) return;
  LegendEntry& e = c.entries[n - 1];
  e = LegendEntry{};
  e.colour = colour_state().current;
  e.passes = c.passes;
  const bool line = c.area_entries || c.symbol_increment >= 0;
  if (line) {
    e.line_type = line_state().line_type;
    e.pattern_length = line_state().pattern_length;
    std::copy(line_state().pattern, line_state().pattern + line_state().pattern_length, e.pattern);
  }
  if (c.area_entries)
    e.fill_pattern = fill_settings().pattern;
  else if (c.symbol_increment != 0)
    e.symbol = symbol_state().marker;
  c.entry_count = std::max(c.entry_count, n);
  if (n == 1) shield_legend_box();
}

void apply_curve_attributes() {
  CurveState& c = curve_state();
  if (c.change_mode & kChangeColour) select_colour(colour_state().curve_sequence[c.counter - 1]);
  if (c.change_mode & kChangeLine) select_line_type(sequence_line_type(c.counter));
  if (c.record) {
    record_curve_attributes(c.legend_count);
    c.record = false;
  }
}

void report_out_of_axis(const float* x, const float* y, int n) {
  if (out_of_axis_reported() && any_out_of_axis(x, y, n)) print_out_of_axis(x, y, n);
}

CurveRun::CurveRun()
    : colour_(colour_state().current), line_(line_state()), report_(curve_state().report_outside) {
  curve_state().area_entries = false;
  apply_curve_attributes();
}

void CurveRun::start_lines() {
  pen_flush();
  clip_to_axis_system(0);
}

void CurveRun::finish() {
  pen_flush();
  clip_to_axis_system(1);
  if (colour_state().current != colour_) select_colour(colour_);
  line_state() = line_;
  curve_state().report_outside = report_;
  advance_curve_counters();
}

void advance_curve_counters() {
  CurveState& c = curve_state();
  if (c.per_call != 1) {
    ++c.per_call;
    return;
  }
  c.counter = c.counter % kLegendEntries + 1;
  ++c.legend_count;
  c.record = true;
  if (c.symbol_increment != 0) symbol_state().marker = symbol_state().marker % kSymbolCycle + 1;
}

void curve_defaults() { curve_state() = CurveState{}; }

void restore_bar_width() { curve_state().bar_width = CurveState{}.bar_width; }
void restore_curve_change() { curve_state().change_mode = CurveState{}.change_mode; }
void restore_interpolation() { curve_state().mode = CurveState{}.mode; }
void restore_spline_mode() {
  curve_state().spline_order = CurveState{}.spline_order;
  curve_state().spline_points = CurveState{}.spline_points;
}
void restore_clipping_of_curves() { axes_state().noclip = false; }

void reset_curve_counters() {
  CurveState& c = curve_state();
  c.legend_count = 1;
  c.entry_count = 0;
  c.record = true;
  c.per_call = 1;
  c.counter = 1;
  symbol_state().marker = 0;
}

}  // namespace veltra

using namespace veltra;

extern "C" {

void curve(const float* x, const float* y, int n) {
  if (check_level(2, 3, "curve")) return;
  CurveState& c = curve_state();
  if (n < 1 || !x || !y || (n == 1 && c.symbol_increment >= 0)) {
    warning_int(2, n);
    return;
  }
  if (!log_values_valid(x, y, n)) return;
  CurveRun run;
  const bool report = out_of_axis_reported();
  const bool report_while_drawing = report && lines_draw_without_warnings();
  if (report && !report_while_drawing) report_out_of_axis(x, y, n);
  c.report_outside = false;
  // Pending lines are clipped when they are flushed.
  run.start_lines();
  if (c.symbol_increment != 0) draw_point_symbols(x, y, n);
  if (c.symbol_increment >= 0) draw_passes(x, y, n, report_while_drawing);
  run.finish();
}

void polcrv(const char* mode) {
  if (check_level(1, 3, "polcrv")) return;
  const int index = keyword_index("LINE+STEP+BARS+SPLI+PSPL+STEM+STAI", 7, mode ? mode : "");
  if (index) curve_state().mode = index - 1;
}

void incmrk(int n) {
  if (check_level(1, 3, "incmrk")) return;
  curve_state().symbol_increment = n;
}

void chncrv(const char* mode) {
  if (check_level(1, 3, "chncrv")) return;
  const int index = keyword_index("NONE+COLO+LINE+BOTH", 4, mode ? mode : "");
  if (index) curve_state().change_mode = index - 1;
}

void splmod(int k, int m) {
  if (check_level(1, 3, "splmod")) return;
  if (check_range(k, 2, 10) || check_range(m, 5, 30000)) return;
  curve_state().spline_order = k;
  curve_state().spline_points = m;
}

void noclip(void) {
  if (check_level(1, 3, "noclip")) return;
  axes_state().noclip = true;
}

void barwth(float w) {
  if (check_level(1, 3, "barwth")) return;
  if (!std::isfinite(w)) {
    warning(2);
    return;
  }
  curve_state().bar_width = w;
}

}  // extern "C"
