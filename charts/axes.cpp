// Two-dimensional axis systems: scaling, the user-to-plot transform,
// axis lines with ticks, labels and names, frame, titles and grids.
#include "charts/axes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "charts/text_services.h"
#include "draw/pen.h"
#include "draw/shield.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

namespace {

constexpr int kLabelBuffer = 200;
// Names and titles are cut to this length; the buffers that receive them are declared one
// character longer for the terminating zero.
constexpr int kLineLength = 132;
constexpr int kMaxFrame = 1000000;

// An axis shows at most one tick or label per plot unit of its length
// (and a few more at its ends): more cannot be told apart on any device.
bool countable_on_axis(double count, int length) {
  // An axis of length 100 admits counts up to 210. A NaN count fails both comparisons and is
  // refused, so a count that passes can be converted to int.
  return count >= 0 && count <= 2.0 * double(length) + 10;
}

void warn_too_many(const char* what) {
  const std::string text = std::string("Too many ") + what + " for the axis length";
  set_message(text.c_str());
  warning(101);
}

// Label formats of the keyword list, stored as index - 1.
enum LabelFormat { NONE, FLOA, EXP, LOG, CLOG, ELOG, MAP, DMAP, LMAP, TIME, HOUR, SECO, MYLA, FEXP, DATE };

// Side 1 lower, 2 right, 3 upper, 4 left: its part level and its axis.
int& side_part(int side) {
  // The part levels are stored in setgrf's argument order: lower, left, upper, right. Side 2
  // (right) therefore reads parts[3] and side 4 (left) parts[1]; entry 0 just pads the table, as
  // sides count from 1.
  static constexpr int kPartIndex[5] = {0, 0, 3, 2, 1};
  return axes_state().parts[kPartIndex[side]];
}
// The result counts from 0, while the axis argument of the drawing functions counts from 1.
int side_axis(int side) { return side == 1 || side == 3 ? 0 : 1; }

bool power_of_ten_labels(const AxisSettings& a, int log) { return log && a.power_style == 1; }

bool exponent_labels(const AxisSettings& a, int log) {
  return power_of_ten_labels(a, log) || a.label_format == EXP || a.label_class == 2;
}

void plot_line(int x1, int y1, int x2, int y2) {
  plot_move(float(x1), float(y1));
  plot_draw(float(x2), float(y2));
}

// Ticks are drawn alternately from either end, so consecutive ticks form
// a zig-zag for the pen.
void draw_tick(int x1, int y1, int x2, int y2) {
  // The flag lives in the shared axis state, so the alternation carries on from one axis or grid
  // to the next.
  axes_state().tick_toggle = !axes_state().tick_toggle;
  if (axes_state().tick_toggle)
    plot_line(x1, y1, x2, y2);
  else
    plot_line(x2, y2, x1, y1);
}

// Here side is draw_axis's flag, not the side number 1 to 4: 0 for the lower and right axes, 1 for
// the left and upper ones. Plot y grows downwards, so sign +1 points down or right and -1 up or
// left, which is outwards in each case. Tick position 1 turns the ticks inwards, while labels and
// names keep following sign.
void set_tick_direction(int side, int tickpos) {
  axes_state().sign = side == 1 ? -1 : 1;
  axes_state().tick_sign = tickpos == 1 ? -axes_state().sign : axes_state().sign;
}

// The length may be negative, which reverses the direction. grid uses this: with tick_sign 1, y =
// 1500 and length 1 - 1000, the line runs from 1500 to 501, the top row of an axis system 1000
// high.
void tick_at(int axis, int x, int y, int at, int length) {
  const int l = axes_state().tick_sign * length;
  if (axis == 1)
    draw_tick(at, y, at, y + l);
  else
    draw_tick(x, at, x + l, at);
}

// The smallest int, written as a difference because 2147483648 does not fit an int literal. It
// cannot collide with a real result, since label_count goes no lower than -1000000.
constexpr int kTooManyLabels = -2147483647 - 1;

// The number of label steps, or kTooManyLabels when there are more labels
// than the axis can show.
int label_count(float end, float first, float step, int length) {
  // This counts steps, so there is one label more: 0 to 360 by 90 gives 4 and the labels k = 0 to
  // 4. The added 0.0001 keeps the last label when rounding leaves the quotient just under a whole
  // number.
  const double n = std::trunc(double((end - first) / step + 0.0001f));
  // A negative count makes the label loops run zero times. It is bounded before the conversion,
  // because casting a double outside the int range is undefined.
  if (n < 0) return n > -1e6 ? int(n) : -1000000;  // no labels
  return countable_on_axis(n, length) ? int(n) : kTooManyLabels;
}

// The value label k shows; centred labels show it too, only placed half a
// step further on (label_place).
float label_value(const AxisSettings& a, float first, float step, int k) {
  // Each value is computed from k instead of by repeated addition, so rounding errors do not build
  // up along the axis.
  float v = first + float(k) * step;
  // An exponent format would print the rounding remnant of a zero, such as 1e-8 on an axis with
  // step 0.1, as a number of its own. The half-step test protects axes that really are this fine:
  // with step 1e-9 the value 3e-9 stays as it is.
  if ((a.label_format == EXP || a.label_format == FEXP) && std::fabs(v) < 1e-7f &&
      std::fabs(v) < std::fabs(step) / 2)
    v = 0;
  return v;
}

float label_place(const AxisSettings& a, float value, float step) {
  // With position 1 the label for 90 on an axis with step 90 is placed at 135, midway to the next
  // tick, and still reads 90.
  return a.label_position == 1 ? value + step / 2 : value;
}

// The distance from the axis line to the label line.
int label_line_distance(const AxisSettings& a) {
  // The major tick length is included whichever way the ticks point, so turning them inwards does
  // not move the labels.
  return a.label_distance + (a.ticks > 0 ? axes_state().major_tick : 0);
}

// Returns the thickness of the label band across the axis: a text height for x, the widest label
// for y, and 0 when no labels are drawn. draw_axis hands it to draw_axis_name, which puts the name
// beyond the band. The sign must have been set by set_tick_direction before.
int draw_axis_labels(float start, float end, float first, float step, int length, int side, int x,
                     int y, int log, int axis) {
  const AxisSettings& a = axes_state().axis[axis - 1];
  if (a.label_format == NONE) return 0;
  const bool saved_mode = exponent_mode();
  // The exponent mode is shared with the text services, so each return below this point has to put
  // the saved mode back.
  set_exponent_mode(exponent_labels(a, log));
  const int h = text_state().height;
  const bool power = power_of_ten_labels(a, log);
  const int sgn = axes_state().sign;
  // L is the edge of the label band that faces the axis line: a y coordinate for the x axis and an
  // x coordinate for the y axis.
  const int L = (axis == 1 ? y : x) + sgn * label_line_distance(a);
  // The length counts both end points, hence the - 1: an axis of 101 units over 0 to 10 gives 10
  // units per step of 1.
  const float s = float(length - 1) / (end - start);
  int n = label_count(end, first, step, length);
  if (n == kTooManyLabels) {
    warn_too_many("labels");
    set_exponent_mode(saved_mode);
    return 0;
  }
  // Labels placed between ticks need one fewer, as the last would lie beyond the axis end: 0 to
  // 360 by 90 shows 0, 90, 180 and 270 at 45, 135, 225 and 315.
  if (a.label_position == 1) --n;
  int kfirst, klast, kstep;
  label_index_range(n, a.skip_mode, &kfirst, &klast, &kstep);
  int block;
  if (axis == 1)
    block = power ? int(1.4f * float(h) + 0.5f) : h;
  else
    block = max_label_width(end, first, step, axis - 1);
  const bool left_aligned = axis == 2 && (power || a.label_format == MYLA);
  char text[kLabelBuffer];
  for (int k = kfirst; kstep > 0 && k <= klast; k += kstep) {
    const float shown = label_value(a, first, step, k);
    format_axis_label(shown, k, log, axis - 1, text, kLabelBuffer);
    const float v = label_place(a, shown, step);
    const int w = text_width(text);
    int lx, ly;
    if (axis == 1) {
      // For powers of ten, unless exponent_flag is set, the base "10" is centred on the tick and
      // the exponent hangs over to the right, so exponents of different width do not shift the
      // base.
      const int centred_width = power && !a.exponent_flag ? text_width("10") : w;
      lx = int(0.5f + float(x) + s * (v - start) - float(centred_width) / 2);
      // Position 2 keeps the whole label within the axis: with x = 100, length 200 and a label 30
      // wide, lx stays in 100 to 270. The inner max covers a label wider than the axis, where
      // std::clamp would otherwise get an upper bound below its lower one, which is undefined.
      if (a.label_position == 2) lx = std::clamp(lx, x, std::max(x, x + length - w));
      // The text is placed by its top edge, so labels above the axis start a full band height
      // beyond L, while labels below it start at L itself.
      ly = side == 0 ? L + (power ? int(0.4f * float(h)) : 0) : L - block;
    } else {
      const float up = a.label_format == CLOG && log ? 0.3f * float(h) : float(h) / 2;
      ly = int(float(y) - 0.5f - s * (v - start) - up);
      if (a.label_position == 2) ly = std::clamp(ly, y - length, std::max(y - length, y - h));
      // Right-aligned labels on the left axis end at L, next to the ticks; on the right axis they
      // end at the far side of the band, L + block. Left-aligned labels start at the band's left
      // edge on either side.
      if (side == 1)
        lx = left_aligned ? L - block : L - w;
      else
        lx = left_aligned ? L : L + block - w;
    }
    draw_text(text, lx, ly, 0, h);
  }
  set_exponent_mode(saved_mode);
  return block;
}

}  // namespace

// Must run while the sign set by draw_axis is still in force, since it decides on which side of
// the axis the name goes. block is the band thickness returned by draw_axis_labels.
void draw_axis_name(const char* name, int length, int side, int x, int y, int block, int axis) {
  if (!name || !*name) return;
  const AxisSettings& a = axes_state().axis[axis - 1];
  int D = a.name_distance + (a.ticks > 0 ? axes_state().major_tick : 0) +
          (a.label_format != NONE ? a.label_distance : 0);
  D *= axes_state().sign;
  const int H = axes_state().name_height;
  const int saved_height = text_state().height;
  // text_extent takes no height argument, so the name height is put into the text state while
  // measuring and taken out again. The draw_text calls below get H explicitly.
  text_state().height = H;
  int above, below, w;
  text_extent(name, &above, &below, &w);
  text_state().height = saved_height;
  // Centres the name along the axis: length 1000 and width 200 give an offset of 400. A name
  // longer than the axis gives a negative offset and sticks out equally at both ends.
  const int o = (length - w) / 2;
  if (axis == 1) {
    // A name that rises above the plain character height, as with exponents, is moved down by the
    // excess: H = 36 and above = 50 put it 14 units lower, clear of the labels.
    if (side == 0)
      draw_text(name, x + o, y + D + block + above - H, 0, H);
    else
      draw_text(name, x + o, y + D - H - block - below, 0, H);
  } else if (side == 1) {
    // The left name reads upwards, so it starts near the lower end of the axis; the right name,
    // turned by 270 degrees, reads downwards and starts near the upper end.
    draw_text(name, x + D - block - above, y - o, 90, H);
  } else {
    draw_text(name, x + D + block + above, y - length + o + 1, 270, H);
  }
}

namespace {

// Zero, negative and NaN values have no logarithm here and become the exponent -1e6, far outside
// the axis, so no infinity or NaN gets into the scaling. The warning for such data comes from
// check_log_positive.
float transform_log(float v, int log) {
  if (!log) return v;
  return v > 0 ? std::log10(v) : -1.0e6f;
}

// Clamps a plot coordinate so that later integer conversions stay defined.
float clamp_plot(float v) {
  // Written as the processor's max and min take their operands, so that
  // loops vectorise to those two instructions; NaN is caught after.
  float clamped = v > -1.0e6f ? v : -1.0e6f;
  clamped = clamped < 1.0e6f ? clamped : 1.0e6f;
  // A NaN differs from itself and is sent to the lower limit, because converting it to int would
  // be undefined.
  return v == v ? clamped : -1.0e6f;
}

void per_axis_text(char* out, const char* text) {
  copy_bounded(out, text ? text : "", kLineLength);
}

}  // namespace

// Letters may come in either case and in any order, so "yx" names x and y. A null string names no
// axis, and the setters' loops then change nothing.
void axes_named(const char* axes, bool* x, bool* y, bool* z) {
  const std::string key = upcased_key(axes ? axes : "", 3);
  *x = key.find('X') != std::string::npos;
  *y = key.find('Y') != std::string::npos;
  *z = key.find('Z') != std::string::npos;
}

// Returns 1 for a scaling that cannot be used and 0 otherwise; warnings 4, 5, 12 and 50 are given
// without refusing it. The tests for finite numbers come first, since a NaN would slip through the
// comparisons that follow.
int check_axis_scaling(float start, float end, float first, float step, int length, int dx,
                       int dy) {
  const float eps = kFloatTiny;
  for (const float v : {start, end, first, step}) {
    if (!std::isfinite(v)) {
      warning(2);  // a scaling that is not a number maps nothing
      return 1;
    }
  }
  // set_axis_scaling divides by end - start, and the label and tick counts divide by step, so
  // neither may be practically zero.
  if (std::fabs(end - start) < eps) {
    warning(10);
    return 1;
  }
  if (std::fabs(step) < eps) {
    warning(9);
    return 1;
  }
  if (length <= 1) {
    warning(11);
    return 1;
  }
  if (dx + pen_state().origin_x < 0) warning_int(4, dx + pen_state().origin_x);
  if (dy + pen_state().origin_y < 0) warning_int(5, dy + pen_state().origin_y);
  const float lo = std::min(start, end), hi = std::max(start, end);
  // The first label may miss the axis range by a millionth of its span, which absorbs float
  // rounding. Using lo and hi makes the test hold for axes that run from high to low as well.
  if (first < lo - std::fabs(end - start) * 1e-6f || first > hi + std::fabs(end - start) * 1e-6f)
    warning(12);
  if ((step > 0) != (end - start > 0)) warning(50);
  return 0;
}

// The trailing underscore of xor_ is needed because xor is an operator word in C++.
void set_axis_scaling(float xa, float xe, float xor_, float xstep, float ya, float ye, float yor,
                      float ystep) {
  AxisState& s = axes_state();
  auto store = [](AxisScaling& sc, float a, float e, float o, float step, int length, int log) {
    sc.start = a, sc.end = e, sc.first = o, sc.step = step;
    // Negative for an axis that runs from high to low, which is all it takes to mirror the plot;
    // start and end keep their given order.
    sc.factor = float(length - 1) / (e - a);
    // The limits are kept in data values, not exponents: a logarithmic axis from 0 to 3 gets 1 and
    // 1000. They are sorted afterwards, so range tests need not know the direction of the axis.
    float lo = log ? std::pow(10.0f, a) : a, hi = log ? std::pow(10.0f, e) : e;
    if (lo > hi) std::swap(lo, hi);
    sc.user_min = lo, sc.user_max = hi;
  };
  store(s.sx, xa, xe, xor_, xstep, s.nx, s.axis[0].log);
  store(s.sy, ya, ye, yor, ystep, s.ny, s.axis[1].log);
  s.x0f = float(s.x0), s.y0f = float(s.y0);
  // Each new scaling drops the previous transform, so a caller that wants a projection must
  // install its own after this call.
  s.transform = nullptr;
}

void set_axis_window() {
  AxisState& s = axes_state();
  int m = 1;
  // The window lies inside the axis lines by m units, so curves do not overdraw them. A window
  // device with a coarse scale needs more: 0.25 gives 1 + nint(3.96) = 5.
  if (device_has(kWindow) && device_scale() > 0) m = 1 + nint(0.99f / device_scale());
  const int ox = pen_state().origin_x, oy = pen_state().origin_y;
  // The window and the centre include the page origin, so center_axis_system has to move the
  // origin before this runs. right_edge and top_edge below leave it out and are relative to the
  // origin.
  s.win_x1 = std::clamp(ox + s.x0 + m, 0, g().page.width);
  s.win_y1 = std::clamp(oy + s.y0 - s.ny + 1 + m, 0, g().page.height);
  s.win_x2 = std::clamp(ox + s.x0 + s.nx - 1 - m, 0, g().page.width);
  s.win_y2 = std::clamp(oy + s.y0 - m, 0, g().page.height);
  s.right_edge = s.x0 + s.nx - 1;
  s.top_edge = s.y0 - s.ny + 1;
  s.centre_x = float(ox + s.x0) + float(s.nx) / 2;
  s.centre_y = float(oy + s.y0) - float(s.ny) / 2;
  s.radius = float(std::min(s.nx, s.ny)) / 2 - float(m);
}

// Centres the axis system together with its labels, names and titles by moving the page origin; x0
// and y0 stay as the user set them. It reads the stored scaling to measure the y labels, so
// set_axis_scaling must come first.
void center_axis_system() {
  AxisState& s = axes_state();
  const int h = text_state().height;
  int space[4] = {0, 0, 0, 0};  // below, left, above, right
  const int side_of_space[4] = {1, 4, 3, 2};
  for (int i = 0; i < 4; ++i) {
    const int side = side_of_space[i];
    const int part = side_part(side);
    const AxisSettings& a = s.axis[side_axis(side)];
    const AxisScaling& sc = side_axis(side) == 0 ? s.sx : s.sy;
    // The thresholds are setgrf's levels: 1 line, 2 ticks, 3 labels, 4 name, each including those
    // before it. select_axis_parts applies the same ones when drawing.
    if (part >= 2 && a.ticks > 0) space[i] += s.major_tick;
    if (part >= 3 && a.label_format != NONE)
      space[i] += a.label_distance +
                  (side_axis(side) == 0 ? h : max_label_width(sc.end, sc.first, sc.step, 1));
    if (part >= 4 && !a.name.empty()) space[i] += a.name_distance + s.name_height;
  }
  space[3] += s.reserved_right;  // a colour bar beside the axis system
  // The first non-empty title is the highest, so it alone fixes the space, by the formula title()
  // uses. The value replaces the upper axis's space instead of adding to it, because titles are
  // also measured from the top of the axes.
  for (int i = 0; i < 4; ++i) {
    if (s.titles[i].empty()) continue;
    space[2] = int(float(s.title_offset) + 1.5f * float(4 - (i + 1)) * float(h) + 3.0f * float(h) - 1);
    break;
  }
  // With a page width of 2970, nx = 2000, 200 units needed on the left and 70 on the right, x is
  // 350 and the axis box begins at 550.
  const int x = (g().page.width - s.nx - space[1] - space[3]) / 2;
  const int y = (g().page.height + s.ny + space[0] + space[2]) / 2;
  pen_state().origin_x = x + space[1] - s.x0;
  pen_state().origin_y = y - space[0] - s.y0;
}

// Opposite sides share one set of axis settings. A call with restore 0 saves it and strips what
// the side does not show; the call with restore 1 for the same side must follow the drawing, or
// the next side inherits the stripped settings.
void select_axis_parts(int side, int restore) {
  AxisSettings& a = axes_state().axis[side_axis(side)];
  AxisState::SavedParts& saved = axes_state().saved_parts[side];
  if (restore) {
    a.line = saved.line, a.ticks = saved.ticks, a.label_format = saved.label_format;
    a.name = saved.name;
    return;
  }
  saved = {a.line, a.ticks, a.label_format, a.name};
  const int part = side_part(side);
  if (part <= 3) a.name.clear();
  if (part <= 2) a.label_format = NONE;
  if (part <= 1) a.ticks = 0;
  if (part == 0) a.line = 0;
}

void label_index_range(int n, int mode, int* first, int* last, int* step) {
  *first = 0, *last = n, *step = 1;
  // With n = 4 the modes give: 1 labels 1 to 4, 2 labels 0 to 3, 3 labels 1 to 3, 4 labels 0 and
  // 4, 5 label 0, 6 label 4, any other mode all five. In mode 4 the step stays 1 when n is not
  // positive, so that loops still advance.
  switch (mode) {
    case 1: *first = 1; break;
    case 2: *last = n - 1; break;
    case 3: *first = 1, *last = n - 1; break;
    case 4: *step = n > 0 ? n : 1; break;
    case 5: *last = 0; break;
    case 6: *first = n; break;
    default: break;
  }
}

// Divides each label step into n parts and marks them over the whole axis, also before the first
// label. A count of 0 draws nothing. minor and major are signed lengths, which lets grid draw its
// lines through here.
void draw_axis_ticks(float start, float end, float first, float step, int length, int minor,
                     int major, int n, int x, int y, int log, int tickpos, int axis) {
  if (n <= 0) return;
  // A logarithmic axis labelled at whole decades gets its small ticks at 2 to 9 times each power
  // of ten, not at n equal parts. n becomes 1 so that the main loop draws the decades themselves
  // as major ticks.
  const bool decades = log && n > 1 && std::fabs(std::fabs(step) - 1) < 0.0001f &&
                       std::fabs(first - std::round(first)) < 0.0001f;
  if (decades) {
    step = step > 0 ? 1.0f : -1.0f;
    n = 1;
  }
  const float d = step / float(n);
  const float s = float(length - 1) / (end - start);
  // Ticks are numbered from the first label: start 0, first 1 and d 0.5 give low = -2, so two
  // ticks come before it.
  const double low = -std::trunc(double((first - start) / d + 0.0001f));
  const double high = std::trunc(double((end - first) / d + 0.0001f));
  // Written as a negated <= so that a NaN is refused too, before anything is converted to int.
  if (!(high - low <= 2.0 * double(length) + 10) || !std::isfinite(low) ||
      !std::isfinite(high)) {
    warn_too_many("ticks");
    return;
  }
  if (high < low) return;
  // Both numbers can be huge although their difference is small, so each is tested before its own
  // cast.
  if (std::fabs(low) > 1e9 || std::fabs(high) > 1e9) return;  // the first label lies far off
  const int kmin = int(low), kmax = int(high);
  for (int k = kmin; k <= kmax; ++k) {
    const float offset = (first - start) * s + float(k) * s * d;
    const float fat = axis == 1 ? float(x) + 0.5f + offset : float(y) + 0.5f - offset;
    // Tick 0 sits on the first label, so multiples of n fall on labels and get the major length:
    // for n = 2, k = -2, 0 and 2 are major. The remainder is 0 for negative multiples as well.
    tick_at(axis, x, y, int(bounded_plot_value(fat)), k % n == 0 ? major : minor);
  }
  if (!decades) return;
  const float lo = std::min(start, end), hi = std::max(start, end);
  // One decade more on either side covers those shown in part. On an axis from 0.5 with first
  // label 1, k = -1 yields the tick for 4 at 0.602, while the one for 3 at 0.477 is dropped by the
  // range test.
  for (int k = kmin - 1; k <= kmax + 1; ++k) {
    for (int j = 2; j <= 9; ++j) {
      const float v = std::log10(float(j)) + first + float(k) * step;
      if (v < lo || v > hi) continue;
      const int offset = nint(bounded_plot_value((v - start) * s));
      const int at = axis == 1 ? x + offset : y - offset;
      tick_at(axis, x, y, at, minor);
    }
  }
}

// Here axis counts from 0. Label count, centring, skipping and exponent mode must be handled as in
// draw_axis_labels, or the measured width would not belong to the labels that are drawn. Returns 0
// when there are none or too many.
int max_label_width(float end, float first, float step, int axis) {
  const AxisSettings& a = axes_state().axis[axis];
  if (a.label_format == NONE) return 0;
  const int log = a.log;
  const int lengths[3] = {axes_state().nx, axes_state().ny, axes_state().nz};
  int n = label_count(end, first, step, lengths[std::clamp(axis, 0, 2)]);
  if (n == kTooManyLabels) return 0;
  const bool saved_mode = exponent_mode();
  set_exponent_mode(exponent_labels(a, log));
  if (a.label_position == 1) --n;
  int kfirst, klast, kstep;
  label_index_range(n, a.skip_mode, &kfirst, &klast, &kstep);
  int widest = 0;
  char text[kLabelBuffer];
  for (int k = kfirst; kstep > 0 && k <= klast; k += kstep) {
    format_axis_label(label_value(a, first, step, k), k, log, axis, text, kLabelBuffer);
    widest = std::max(widest, text_width(text));
  }
  set_exponent_mode(saved_mode);
  return widest;
}

// The tick direction is set first because ticks, labels and name all read it. The labels come
// before the name, which needs their band thickness.
void draw_axis(float start, float end, float first, float step, int length, const char* name,
               int side, int x, int y, int log, int axis) {
  const AxisSettings& a = axes_state().axis[axis - 1];
  set_tick_direction(side, a.tick_position);
  if (a.line) {
    if (axis == 1)
      plot_line(x, y, x + length - 1, y);
    else
      plot_line(x, y, x, y - length + 1);
  }
  draw_axis_ticks(start, end, first, step, length, axes_state().minor_tick, axes_state().major_tick, a.ticks,
                  x, y, log, a.tick_position, axis);
  const int block = draw_axis_labels(start, end, first, step, length, side, x, y, log, axis);
  draw_axis_name(name, length, side, x, y, block, axis);
  // Leaves sign and tick_sign at +1, the state grid relies on for the direction of its lines.
  set_tick_direction(0, 0);
}

// Calls come in pairs: 0 saves the pen's clip window and narrows it, a non-zero release puts it
// back. There is one saved window, so pairs must not be nested.
void clip_to_axis_system(int release) {
  AxisState& s = axes_state();
  PenState& p = pen_state();
  pen_flush();  // what is pending belongs to the window it was drawn in
  if (release) {
    remove_pen_stage(kClippingStage);
    p.clip_xmin = s.saved_clip[0], p.clip_ymin = s.saved_clip[1];
    p.clip_xmax = s.saved_clip[2], p.clip_ymax = s.saved_clip[3];
    return;
  }
  // Saved even when clipping is switched off, since the release call restores these values without
  // looking at noclip.
  s.saved_clip[0] = p.clip_xmin, s.saved_clip[1] = p.clip_ymin;
  s.saved_clip[2] = p.clip_xmax, s.saved_clip[3] = p.clip_ymax;
  if (s.noclip) return;
  float cx, cy, r;
  if (s.transform && s.transform->circle_window(&cx, &cy, &r)) set_circle_window(cx, cy, r, true);
  // Intersecting with the present window means the axis system can narrow a clip region already
  // set but not widen it.
  p.clip_xmin = std::max(p.clip_xmin, s.win_x1);
  p.clip_ymin = std::max(p.clip_ymin, s.win_y1);
  p.clip_xmax = std::min(p.clip_xmax, s.win_x2);
  p.clip_ymax = std::min(p.clip_ymax, s.win_y2);
}

// Uses the axis scaling and the logarithm but not an installed transform. Adding 0.5 before the
// cast rounds non-negative coordinates to the nearest unit.
int user_to_plot_x_internal(float x) {
  const AxisState& s = axes_state();
  const float v = transform_log(x, s.axis[0].log);
  return int(clamp_plot((v - s.sx.start) * s.sx.factor + s.x0f + 0.5f));
}

int user_to_plot_y_internal(float y) {
  const AxisState& s = axes_state();
  const float v = transform_log(y, s.axis[1].log);
  return int(clamp_plot(s.y0f - (v - s.sy.start) * s.sy.factor + 0.5f));
}

void user_to_plot_points(const float* x, const float* y, float* px, float* py, int n) {
  const AxisState& s = axes_state();
  if (s.transform) return s.transform->to_plot(x, y, px, py, n);
  if (!s.axis[0].log && !s.axis[1].log) {
    // Linear axes, the common case, in a loop the compiler can vectorise.
    const float x_start = s.sx.start, x_factor = s.sx.factor, x0 = s.x0f;
    // Local copies matter here: px and py could point at floats inside the axis state, so reading
    // s in the loop would force the compiler to reload it after each store.
    const float y_start = s.sy.start, y_factor = s.sy.factor, y0 = s.y0f;
    for (int i = 0; i < n; ++i) {
      px[i] = clamp_plot((x[i] - x_start) * x_factor + x0);
      py[i] = clamp_plot(y0 - (y[i] - y_start) * y_factor);
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    px[i] = clamp_plot((transform_log(x[i], s.axis[0].log) - s.sx.start) * s.sx.factor + s.x0f);
    py[i] = clamp_plot(s.y0f - (transform_log(y[i], s.axis[1].log) - s.sy.start) * s.sy.factor);
  }
}

// Converts in place, which works because each value is read before its slot is written. A
// transform's to_plot gets the same overlapping arrays and has to cope with them.
void user_to_plot_points(float* x, float* y, int n) { user_to_plot_points(x, y, x, y, n); }

int check_log_positive(const float* values, int n, int axis) {
  if (!axes_state().axis[axis].log) return 0;
  // Stops at the first bad value, so an array gives at most one warning. The negated comparison
  // also catches NaN.
  for (int i = 0; i < n; ++i)
    if (!(values[i] > 0)) {
      warning(27);
      return 1;
    }
  return 0;
}

// The condition for user_to_plot_linear, which itself looks at neither the transform nor the log
// flags; callers have to test it first.
bool axes_linear() {
  const AxisState& s = axes_state();
  return !s.transform && !s.axis[0].log && !s.axis[1].log;
}

namespace {

// The terms of user_to_plot_linear.
struct LinearRun {
  float x_start, x_factor, x0, y_start, y_factor, y0;
  float x_min, x_max, y_min, y_max;  // of the axis scaling
  float ox, oy;
};

#ifdef VELTRA_HAVE_AVX_TARGET
// The points from i on, eight at a time where there are eight; returns
// where it stopped. The processor's max(v, lo) and min(v, hi) are
// clamp_plot's comparisons in its operand order (NaN gives lo); the
// compiler does not find them. The last block may overlap the one before:
// its points come out the same.
VELTRA_AVX_TARGET int linear_run_avx(const LinearRun& r, const float* x, const float* y,
                                     float* px, float* py, int i, int n, int* outside) {
  const __m256 lo = _mm256_set1_ps(-1.0e6f), hi = _mm256_set1_ps(1.0e6f);
  const __m256 xs = _mm256_set1_ps(r.x_start), xf = _mm256_set1_ps(r.x_factor);
  const __m256 ys = _mm256_set1_ps(r.y_start), yf = _mm256_set1_ps(r.y_factor);
  const __m256 xo = _mm256_set1_ps(r.x0), yo = _mm256_set1_ps(r.y0);
  const __m256 x_lo = _mm256_set1_ps(r.x_min), x_hi = _mm256_set1_ps(r.x_max);
  const __m256 y_lo = _mm256_set1_ps(r.y_min), y_hi = _mm256_set1_ps(r.y_max);
  const __m256 dx = _mm256_set1_ps(r.ox), dy = _mm256_set1_ps(r.oy);
  __m256 out = _mm256_setzero_ps();
  for (; i < n && n >= 8; i += 8) {
    // The last block is moved back to end exactly at n: with n = 20 the blocks start at 0, 8 and
    // 12. Points 12 to 15 are read again, so the output arrays must not be the input arrays, or
    // those points would be converted twice.
    if (i + 8 > n) i = n - 8;
    const __m256 u = _mm256_loadu_ps(x + i), v = _mm256_loadu_ps(y + i);
    const __m256 ux =
        _mm256_or_ps(_mm256_cmp_ps(u, x_lo, _CMP_LT_OQ), _mm256_cmp_ps(u, x_hi, _CMP_GT_OQ));
    const __m256 vy =
        _mm256_or_ps(_mm256_cmp_ps(v, y_lo, _CMP_LT_OQ), _mm256_cmp_ps(v, y_hi, _CMP_GT_OQ));
    out = _mm256_or_ps(out, _mm256_or_ps(ux, vy));
    const __m256 a = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(u, xs), xf), xo);
    const __m256 b = _mm256_sub_ps(yo, _mm256_mul_ps(_mm256_sub_ps(v, ys), yf));
    // The offset is added after clamping, so results can pass a million by that offset; the scalar
    // loop does the same.
    _mm256_storeu_ps(px + i, _mm256_add_ps(_mm256_min_ps(_mm256_max_ps(a, lo), hi), dx));
    _mm256_storeu_ps(py + i, _mm256_add_ps(_mm256_min_ps(_mm256_max_ps(b, lo), hi), dy));
  }
  *outside |= _mm256_movemask_ps(out);
  // Returns n when there were at least eight points and i unchanged otherwise, leaving short runs
  // to the scalar loop.
  return i;
}

#endif

}  // namespace

// Returns true when at least one point lies outside the axis scaling. A NaN fails all the range
// comparisons and does not count as outside.
bool user_to_plot_linear(const float* x, const float* y, float* px, float* py, int n, float ox,
                         float oy) {
  const AxisState& s = axes_state();
  const LinearRun r{s.sx.start,    s.sx.factor,   s.x0f,         s.sy.start,
                    s.sy.factor,   s.y0f,         s.sx.user_min, s.sx.user_max,
                    s.sy.user_min, s.sy.user_max, ox,            oy};
  int outside = 0, i = 0;
#ifdef VELTRA_HAVE_AVX_TARGET
  if (cpu_has_avx()) i = linear_run_avx(r, x, y, px, py, i, n, &outside);
#endif
  for (; i < n; ++i) {  // vectorised by the compiler where there is no AVX
    // The single | evaluates all four comparisons without branches, which is what lets the loop be
    // vectorised.
    outside |= (x[i] < r.x_min) | (x[i] > r.x_max) | (y[i] < r.y_min) | (y[i] > r.y_max);
    px[i] = clamp_plot((x[i] - r.x_start) * r.x_factor + r.x0) + ox;
    py[i] = clamp_plot(r.y0 - (y[i] - r.y_start) * r.y_factor) + oy;
  }
  return outside;
}

void user_move(float x, float y) {
  user_to_plot_points(&x, &y, 1);
  plot_move(x, y);
}

void user_draw(float x, float y) {
  user_to_plot_points(&x, &y, 1);
  plot_draw(x, y);
}

void compute_page_axis_defaults() {
  const PageState& p = g().page;
  PageAxisDefaults& d = page_axis_defaults();
  // A page with width 2969 and height 2099 gets axis lengths 1980 and 1400 at position (494,
  // 1799).
  d.length_x = nint(2.0f * float(p.width + 1) / 3.0f);
  d.length_y = nint(2.0f * float(p.height + 1) / 3.0f);
  d.position_x = (p.width - d.length_x) / 2;
  d.position_y = p.height - 300;
}

void axis_defaults() {
  AxisState& s = axes_state();
  const PageAxisDefaults& d = page_axis_defaults();
  // Assigning a fresh state drops everything at once, titles, names and transform included. The
  // lengths and position then come from the page defaults, so compute_page_axis_defaults must have
  // run for the current page.
  s = AxisState{};
  s.nx = d.length_x;
  s.ny = d.length_y;
  s.nz = s.ny;
  s.x0 = d.position_x;
  s.y0 = d.position_y;
}

}  // namespace veltra

using namespace veltra;

extern "C" {

void axspos(int nxa, int nya) {
  if (check_level(1, 1, "axspos")) return;
  // Both values are checked before either is stored, so a refused call leaves the old position
  // whole.
  if (check_range(nxa, 0, g().page.width) || check_range(nya, 0, g().page.height)) return;
  axes_state().x0 = nxa, axes_state().y0 = nya;
}

void axslen(int nxl, int nyl) {
  if (check_level(1, 1, "axslen")) return;
  // The lower limit is 2 because the scale factor uses length - 1, which would be 0 for a length
  // of 1.
  if (check_range(nxl, 2, g().page.width) || check_range(nyl, 2, g().page.height)) return;
  axes_state().nx = nxl, axes_state().ny = nyl;
}

void ax3len(int nxl, int nyl, int nzl) {
  if (check_level(1, 1, "ax3len")) return;
  if (check_range(nzl, 2, g().page.height) || check_range(nxl, 2, g().page.width) ||
      check_range(nyl, 2, g().page.height))
    return;
  axes_state().nx = nxl, axes_state().ny = nyl, axes_state().nz = nzl;
}

void autres(int ixdim, int iydim) {
  if (check_level(1, 1, "autres")) return;
  if (check_range(ixdim, 2, 10000) || check_range(iydim, 2, 10000)) return;
  axes_state().autres_x = ixdim, axes_state().autres_y = iydim;
}

void axsscl(const char* type, const char* axes) {
  if (check_level(1, 3, "axsscl")) return;
  // The index counts from 1 and is 0 for an unknown keyword, so LIN is stored as 0 and LOG as 1.
  const int index = keyword_index("LIN +LOG ", 2, type ? type : "");
  if (!index) return;
  bool ax[3];
  axes_named(axes, &ax[0], &ax[1], &ax[2]);
  for (int i = 0; i < 3; ++i)
    if (ax[i]) axes_state().axis[i].log = index - 1;
}

void ticks(int n, const char* axes) {
  if (check_level(1, 3, "ticks")) return;
  if (check_range(n, 0, 1000)) return;
  bool ax[3];
  axes_named(axes, &ax[0], &ax[1], &ax[2]);
  for (int i = 0; i < 3; ++i)
    if (ax[i]) axes_state().axis[i].ticks = n;
}

void name(const char* text, const char* axes) {
  if (check_level(1, 3, "name")) return;
  char buffer[kLineLength + 1];
  per_axis_text(buffer, text);
  bool ax[3];
  axes_named(axes, &ax[0], &ax[1], &ax[2]);
  for (int i = 0; i < 3; ++i)
    if (ax[i]) axes_state().axis[i].name = buffer;
}

void hname(int n) {
  if (check_level(1, 3, "hname")) return;
  if (check_range(n, 1, 10000)) return;
  axes_state().name_height = n;
}

void setgrf(const char* lower, const char* left, const char* upper, const char* right) {
  if (check_level(1, 1, "setgrf")) return;
  const char* list = "NONE+LINE+TICK+LABE+NAME";
  const char* keys[4] = {lower, left, upper, right};
  int parts[4];
  // All four keywords are looked up before any is stored, so one bad keyword leaves the earlier
  // choice intact.
  for (int i = 0; i < 4; ++i) {
    parts[i] = keyword_index(list, 5, keys[i] ? keys[i] : "");
    if (!parts[i]) return;
  }
  for (int i = 0; i < 4; ++i) axes_state().parts[i] = parts[i] - 1;
}

void frame(int n) {
  check_level(1, 3, "frame");  // warns, and goes on
  // Frame lines beyond a million units from the box never reach a page;
  // the limit keeps the box arithmetic of frames in range.
  n = std::clamp(n, -kMaxFrame, kMaxFrame);
  axes_state().frame = n;
  set_shield_frame(n);
}

void center(void) {
  if (check_level(1, 3, "center")) return;
  // 0 means not asked for, 1 requested and 2 done. Calling this again after the origin was moved
  // does not centre a second time.
  if (axes_state().centring == 0) axes_state().centring = 1;
}

void nograf(void) {
  if (check_level(1, 3, "nograf")) return;
  axes_state().no_drawing = true;
}

void titlin(const char* text, int n) {
  if (check_level(1, 3, "titlin")) return;
  if (check_range(std::abs(n), 1, 4)) return;
  char buffer[kLineLength + 1];
  per_axis_text(buffer, text);
  axes_state().titles[std::abs(n) - 1] = buffer;
  axes_state().underlined[std::abs(n) - 1] = n < 0;
}

void vkytit(int n) {
  if (check_level(1, 3, "vkytit")) return;
  axes_state().title_offset = n;
}

void title(void) {
  if (check_level(2, 3, "title")) return;
  const AxisState& s = axes_state();
  const int h = text_state().height;
  for (int i = 1; i <= 4; ++i) {
    const std::string& line = s.titles[i - 1];
    // An empty line is skipped but keeps its place, as the position depends on i alone.
    if (trimmed_length(line.c_str()) == 0) continue;
    const int w = text_width(line.c_str());
    const int x = s.x0 + (s.nx - w) / 2;
    const int y = int(float(s.y0 - s.ny - s.title_offset) - float(4 - i) * 1.5f * float(h) -
                      3.0f * float(h));
    draw_text(line.c_str(), x, y, 0, h);
    if (s.underlined[i - 1]) {
      const int uy = int(float(y) + 1.2f * float(h));
      plot_line(x - h / 2, uy, x + w + h / 2, uy);
    }
  }
}

void graf(float xa, float xe, float xor_, float xstep, float ya, float ye, float yor, float ystep) {
  if (check_level(1, 1, "graf")) return;
  define_axis_system(xa, xe, xor_, xstep, ya, ye, yor, ystep);
}

}  // extern "C"

namespace veltra {

int define_axis_system(float xa, float xe, float xor_, float xstep, float ya, float ye, float yor,
                       float ystep) {
  g().kernel.level = 2;
  if (check_axis_scaling(xa, xe, xor_, xstep, 2, 0, 0) ||
      check_axis_scaling(ya, ye, yor, ystep, 2, 0, 0)) {
    // A refused scaling returns to level 1, so that another axis system can be tried.
    g().kernel.level = 1;
    return 1;
  }
  set_axis_scaling(xa, xe, xor_, xstep, ya, ye, yor, ystep);
  AxisState& s = axes_state();
  // Centring has to wait for the scaling, which gives the label widths, and come before
  // set_axis_window, which uses the moved origin.
  if (s.centring == 1 && !pen_stage_active(kProjectionStage)) {
    center_axis_system();
    s.centring = 2;
  }
  set_axis_window();
  if (s.no_drawing) return 0;
  const AxisSettings& ax = s.axis[0];
  const AxisSettings& ay = s.axis[1];
  select_axis_parts(1, 0);
  // The name pointer is taken after select_axis_parts, which may have emptied the string, and is
  // used up before the restore call assigns to it.
  draw_axis(xa, xe, xor_, xstep, s.nx, ax.name.c_str(), 0, s.x0, s.y0, ax.log, 1);
  select_axis_parts(1, 1);
  select_axis_parts(4, 0);
  draw_axis(ya, ye, yor, ystep, s.ny, ay.name.c_str(), 1, s.x0, s.y0, ay.log, 2);
  select_axis_parts(4, 1);
  select_axis_parts(3, 0);
  draw_axis(xa, xe, xor_, xstep, s.nx, ax.name.c_str(), 1, s.x0, s.y0 - s.ny + 1, ax.log, 1);
  select_axis_parts(3, 1);
  select_axis_parts(2, 0);
  draw_axis(ya, ye, yor, ystep, s.ny, ay.name.c_str(), 0, s.x0 + s.nx - 1, s.y0, ay.log, 2);
  select_axis_parts(2, 1);
  if (s.frame != 0) draw_frame_rect(s.x0, s.y0 - s.ny + 1, s.nx, s.ny, s.frame, 0);
  return 0;
}

}  // namespace veltra

extern "C" {

// Grid lines are ticks as long as the axis system: 1 - ny reaches from the lower axis to the top,
// nx - 1 from the left axis to the right. Major and minor lengths are equal, so all lines match.
void grid(int ix, int iy) {
  if (check_level(2, 3, "grid")) return;
  const AxisState& s = axes_state();
  if (ix < 0)
    warning_int(2, ix);
  else
    draw_axis_ticks(s.sx.start, s.sx.end, s.sx.first, s.sx.step, s.nx, 1 - s.ny, 1 - s.ny, ix,
                    s.x0, s.y0, s.axis[0].log, 0, 1);
  if (iy < 0)
    warning_int(2, iy);
  else
    draw_axis_ticks(s.sy.start, s.sy.end, s.sy.first, s.sy.step, s.ny, s.nx - 1, s.nx - 1, iy,
                    s.x0, s.y0, s.axis[1].log, 0, 2);
}

void zero_line_x(void) {
  if (check_level(2, 3, "zero_line_x")) return;
  const AxisState& s = axes_state();
  // Zero has to lie strictly inside the y range. A logarithmic axis has a positive lower limit and
  // so gets no line.
  if (s.sy.user_min < -1e-35f && s.sy.user_max > 1e-35f) {
    const int y = user_to_plot_y_internal(0);
    plot_line(s.x0, y, s.x0 + s.nx - 1, y);
  }
}

int user_to_plot_x(float x) { return user_to_plot_x_internal(x); }
int user_to_plot_y(float y) { return user_to_plot_y_internal(y); }

void end_axis_system(void) {
  // Outside a plot run there is no axis system to end, and the level
  // must stay 0 so that the next velini is accepted.
  if (check_level(1, 3, "end_axis_system")) return;
  reset_curve_counters();
  axes_state().kind = 0;
  axes_state().transform = nullptr;  // it belongs to the axis system that ends
  g().kernel.level = 1;
  // Pending strokes are flushed before the device is updated, so that they are part of what it
  // shows.
  pen_flush();
  device_update();
}

}  // extern "C"
