// Bar graphs: filled vertical bars in a 2-D axis system, side by side in
// groups, with value labels, shielding and legend entries.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "charts/axes.h"
#include "charts/text_services.h"
#include "draw/fill.h"
#include "draw/pen.h"
#include "draw/shield.h"
#include "kernel/kernel.h"
#include "kernel/state.h"
#include "veltra.h"

namespace veltra {

namespace {

constexpr int kMaxBars = 32000;
constexpr int kNumberText = 200;  // a number with up to 100 decimals

// Label modes of labels(mode, "BAR").
enum BarLabelMode { kNoLabel, kSecond, kFirst, kMaximum, kMinimum, kDelta, kPosition };

// Width of a group W, of one bar B and of the gap between bars G.
struct BarWidths {
  float group = 0, single = 0, gap = 0;
};

// One call's data and the settings every bar of it uses.
struct BarCall {
  const float* x;
  const float* y1;
  const float* y2;
  BarWidths widths;
  int slot;  // position in the group, 1 = leftmost
  int h;     // character height
};

// A bar's corners on the page: left, right, and the ends of y1 and y2.
struct BarBox {
  int left, right, j, k;
  int top() const { return std::min(j, k); }
  int bottom() const { return std::max(j, k); }
};

struct LabelBox {
  int x, y, width, height;
  int code;  // tens digit vertical, units digit horizontal place
};

bool any_non_positive(const float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!(v[i] > 0)) return true;
  return false;
}

bool log_values_valid(const float* x, const float* y1, const float* y2, int n) {
  if (axes_state().axis[0].log && any_non_positive(x, n)) return false;
  if (axes_state().axis[1].log && (any_non_positive(y1, n) || any_non_positive(y2, n))) return false;
  return true;
}

// The group width spans the given fraction of the distance between the
// first two bars, or of one x step when there is a single bar.
BarWidths bar_widths(const float* x, const float* y1, int n) {
  const float w = curve_state().bar_width;
  BarWidths b;
  if (w > 0) {
    float distance;
    if (n >= 2) {
      float px[2] = {x[0], x[1]}, py[2] = {y1[0], y1[0]};
      user_to_plot_points(px, py, 2);
      distance = px[1] - px[0];
    } else {
      distance = axes_state().sx.step * axes_state().sx.factor;
    }
    b.group = std::fabs(distance * w);
  } else {
    b.group = std::fabs(w);
  }
  const int nb = bar_state().group_size;
  const float gap = bar_state().group_gap;
  if (gap <= 0) {
    b.gap = std::fabs(gap);
    b.single = (b.group - float(nb - 1) * b.gap) / float(nb);
  } else {
    b.single = b.group / (float(nb) + gap * float(nb - 1));
    b.gap = b.single * gap;
  }
  // Gaps wider than the group leave no room for bars, not bars turned
  // inside out.
  b.single = std::max(b.single, 0.0f);
  return b;
}

float label_value(int mode, float x, float y1, float y2) {
  switch (mode) {
    case kSecond: return y2;
    case kFirst: return y1;
    case kMaximum: return std::max(y1, y2);
    case kMinimum: return std::min(y1, y2);
    case kDelta: return y2 - y1;
    default: return x;
  }
}

// Box of a label of width v next to, above, below or inside the bar.
LabelBox label_box(const BarBox& bar, int v, int h, int code) {
  const float hf = float(h), vf = float(v);
  LabelBox box{0, 0, nint(vf + 0.5f * hf), nint(1.5f * hf), code};
  if (code == 0) {
    const bool fits = bar.right - bar.left > box.width && bar.bottom() - bar.top() > box.height;
    box.code = fits ? 22 : 12;
  }
  const int units = box.code % 10;
  int tens = box.code / 10;
  // Above and below count from the y2 end of the bar.
  if (bar.k > bar.j) tens = 6 - tens;
  const float l = float(bar.left), r = float(bar.right);
  const float t = float(bar.top()), bo = float(bar.bottom());
  switch (units) {
    case 1: box.x = nint(l - vf - 1.25f * hf); break;
    case 3: box.x = nint(r + 0.75f * hf); break;
    default: box.x = nint(l + (r - l - vf) / 2 - 0.25f * hf); break;
  }
  switch (tens) {
    case 1: box.y = nint(t - 2.25f * hf); break;
    case 2: box.y = nint(t + 1.25f * hf); break;
    case 4: box.y = nint(bo - 2.75f * hf); break;
    case 5: box.y = nint(bo + 0.75f * hf); break;
    default: box.y = nint(t + (bo - t - hf) / 2 - 0.25f * hf); break;
  }
  box.code = tens * 10 + units;
  return box;
}

bool inside_bar(const LabelBox& box) {
  const int tens = box.code / 10;
  return box.code % 10 == 2 && tens >= 2 && tens <= 4;
}

// The polygon filled as by areaf; a bar without width or height only outlined.
void fill_bar(const BarBox& bar) {
  const int xs[4] = {bar.left, bar.right, bar.right, bar.left};
  const int ys[4] = {bar.j, bar.j, bar.k, bar.k};
  if (bar.left != bar.right && bar.j != bar.k) {
    fill_area(xs, ys, 4);
    return;
  }
  const FillSettingsScope kept_fill;
  fill_settings().type = 0;
  fill_area(xs, ys, 4);
}

// Corners of bar i; false when its coordinates are not numbers.
bool bar_box(const BarCall& c, int i, BarBox* bar) {
  float px[2] = {c.x[i], c.x[i]}, py[2] = {c.y1[i], c.y2[i]};
  user_to_plot_points(px, py, 2);
  if (!std::isfinite(px[0]) || !std::isfinite(py[0]) || !std::isfinite(py[1])) return false;
  const BarWidths& w = c.widths;
  // Widths far beyond the page are limited so that the corners stay integers.
  bar->left = nint(bounded_plot_value(px[0] - w.group / 2 + float(c.slot - 1) * (w.gap + w.single)));
  bar->right = bar->left + nint(bounded_plot_value(w.single));
  bar->j = nint(py[0]);
  bar->k = nint(py[1]);
  return true;
}

void draw_bar(const BarCall& c, int i) {
  BarBox bar;
  if (!bar_box(c, i, &bar)) return;
  const LabelOptions& o = label_options();
  const bool labelled = o.bar_mode != kNoLabel;
  float value = 0;
  LabelBox box{};
  int shield = 0;
  if (labelled) {
    value = label_value(o.bar_mode, c.x[i], c.y1[i], c.y2[i]);
    char text[kNumberText + 1];
    format_number(value, o.bar_decimals, text, kNumberText);
    box = label_box(bar, text_width(text), c.h, o.bar_position);
    // The fill leaves the area of an inside label free.
    if (inside_bar(box)) shield = register_shield_rect(kShieldBars, box.x, box.y, box.width, box.height, 0);
  }
  fill_bar(bar);
  if (shield) remove_shield_region(shield);
  if (labelled) {
    const int inset = nint(0.25f * float(c.h));
    draw_number_at(value, o.bar_decimals, box.x + inset, box.y + inset);
  }
  if (shield_enabled(kShieldBars))
    register_shield_rect(kShieldBars, std::min(bar.left, bar.right), bar.top(),
                         std::abs(bar.right - bar.left) + 1, bar.bottom() - bar.top() + 1, 0);
}

// The shading pattern of call number n of the cycle (1 after 30).
int cycle_pattern(int n) {
  const int p = n % kPatternCycleLength;
  return bar_state().pattern_cycle[(p == 0 ? kPatternCycleLength : p) - 1];
}

}  // namespace

void bar_defaults() {
  // The group gap and position outlive plot runs.
  BarState& b = bar_state();
  const float gap = b.group_gap;
  const int position = b.group_position;
  b = BarState{};
  b.group_gap = gap;
  b.group_position = position;
}

void restore_bar_groups() { bar_state().group_size = BarState{}.group_size; }

void restore_pattern_cycle() {
  const BarState fresh;
  std::copy(std::begin(fresh.pattern_cycle), std::end(fresh.pattern_cycle), bar_state().pattern_cycle);
}

}  // namespace veltra

using namespace veltra;

extern "C" {

void bars(const float* x, const float* y1, const float* y2, int n) {
  if (check_level(2, 3, "bars")) return;
  if (n < 1 || n > kMaxBars || !x || !y1 || !y2) {
    warning_int(2, n);
    return;
  }
  g().kernel.current_routine = "vbars";
  // A call that draws nothing takes no place in the group.
  if (!log_values_valid(x, y1, y2, n)) {
    warning(27);
    return;
  }
  BarState& b = bar_state();
  CurveState& curve = curve_state();
  // Ending an axis system empties the legend table; the bars count with it.
  if (curve.entry_count == 0) b.calls = 0;
  ++b.calls;
  // A group made smaller in the middle starts again at its left.
  b.group_position = b.group_position % b.group_size + 1;
  curve.area_entries = true;
  record_curve_attributes(b.calls);
  report_out_of_axis(x, y1, n);
  report_out_of_axis(x, y2, n);
  const BarCall call{x, y1, y2, bar_widths(x, y1, n), b.group_position, text_state().height};
  clip_to_axis_system(0);
  for (int i = 0; i < n; ++i) draw_bar(call, i);
  clip_to_axis_system(1);
  select_valid_shading_pattern(cycle_pattern(b.calls + 1));
  if (b.group_position == b.group_size) b.group_position = 0;
}

void bargrp(int nb, float gap) {
  if (check_level(1, 3, "bargrp")) return;
  if (check_range(nb, 1, kMaxBarGroup)) return;
  bar_state().group_size = nb;
  bar_state().group_gap = gap;
}

void patcyc(int k, int pattern) {
  if (check_level(1, 3, "patcyc")) return;
  if (check_range(k, 1, kPatternCycleLength) || check_range(pattern, 0, 180000)) return;
  bar_state().pattern_cycle[k - 1] = pattern;
}

}  // extern "C"
